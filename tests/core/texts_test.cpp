/*
 * These tests cover the lookups of display text and messages in code page 932 files and the
 * helpers that show message boxes through the rig. Each fixture writes dispchr.dat or message.dat
 * from UTF-8 literals converted by Sj, so both the expected strings and the file bytes are code
 * page 932. CaptionReader looks up a four-digit key and then reads the following lines.
 * ShowMessage splits a message.dat line into title and text and returns the button pressed.
 * FailureOf catches the failure number that a read raises, and Trap turns that failure into a 0039
 * message with the number as its detail.
 */
#include "core/texts.h"

#include <gtest/gtest.h>

#include "platform/cp932.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "tests/support/cases.h"
#include "tests/support/failure_of.h"
#include "tests/support/rig.h"
#include "tests/support/window_rig.h"

namespace tavrin {
namespace {

using test::Rig;

// Code page 932 bytes of a UTF-8 literal.
std::string Sj(const char* utf8) { return ToCp932(QString::fromUtf8(utf8)); }

// Writes lines (UTF-8 literals) as a code page 932 text file with CR LF line ends.
void WriteSjisLines(const std::string& path, const std::vector<const char*>& lines) {
  std::string bytes;
  // Each line is converted on its own and ends in CR LF.
  for (const char* l : lines) bytes += Sj(l) + "\r\n";
  test::WriteFile(path, bytes);
}

using test::FailureOf;

class CaptionTest : public ::testing::Test {
 protected:
  CaptionTest() {
    // Each line is a four-digit key, a blank and the text. "2103 " is exactly five characters, so
    // its text is empty.
    WriteSjisLines(rig.file("dispchr.dat"), {"0001 OK", "0002 キャンセル", "0003 閉じる", "2101 パラメータ設定",
                                             "2102 読込み", "2103 ", "2104 書込み", "9901 最後の行"});
  }
  Rig rig;
};

TEST_F(CaptionTest, WindowKeyThenTheFollowingLinesInOrder) {
  CaptionReader r(*rig.app);
  // seek returns the text of the key's line, and next returns the text of each following line in
  // file order.
  EXPECT_EQ(r.seek("2101"), Sj("パラメータ設定"));
  EXPECT_EQ(r.next(), Sj("読込み"));
  EXPECT_EQ(r.next(), "");  // a line of exactly five characters
  EXPECT_EQ(r.next(), Sj("書込み"));
  // Back to the top for the buttons, whatever was read before.
  EXPECT_EQ(r.seek("0003"), Sj("閉じる"));
  EXPECT_EQ(r.seek("0001"), "OK");
  EXPECT_EQ(r.next(), Sj("キャンセル"));
  // DisplayText does a single key lookup with its own reader.
  EXPECT_EQ(DisplayText(*rig.app, "2104"), Sj("書込み"));
}

TEST_F(CaptionTest, MissingKeyTakesTheLastLineAndTheNextReadFailsTheLoad) {
  CaptionReader r(*rig.app);
  // A key that is not found leaves the reader on the last line and returns its text. The next read
  // then runs past the end.
  EXPECT_EQ(r.seek("7701"), Sj("最後の行"));
  EXPECT_EQ(FailureOf([&] { r.next(); }), kReadPastEnd);

  // Under Trap the same failure returns false and becomes a single 0039 box whose detail is the
  // failure number 62.
  EXPECT_FALSE(Trap(*rig.app, [&] {
    CaptionReader load(*rig.app);
    load.seek("7701");
    load.next();
  }));
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "62");
}

TEST_F(CaptionTest, MissingFileIsFileNotFound) {
  std::remove(rig.file("dispchr.dat").c_str());
  // The reader fails in its constructor when the file is missing, before any seek.
  EXPECT_EQ(FailureOf([&] { CaptionReader r(*rig.app); }), kFileNotFound);
}

// message.dat with titles and texts in code page 932, one title holding a full-width space
// (which does not end the title), a line without a title and one with an empty title.
class MessageTest : public ::testing::Test {
 protected:
  MessageTest() {
    WriteSjisLines(rig.file("message.dat"), {"0002 通信 通信エラーです。コード：", "0004 警報　発生 アラーム番号：",
                                             "0005 タイトルなし", "0006  空のタイトル", "0039 エラー 実行時エラー："});
  }
  Rig rig;
};

struct ShowCase {
  const char* code;
  const char* detail;
  int style;
  // 0 scripts no answer, and the box then returns its first button.
  int answer;  // 0: none scripted (the first button)
  const char* title;
  const char* text;
  int returned;
};

class ShowMessageTest : public MessageTest, public ::testing::WithParamInterface<ShowCase> {};

TEST_P(ShowMessageTest, TitleTextDetailStyleAndButton) {
  const ShowCase& c = GetParam();
  if (c.answer) rig.boxes.answer(c.answer);
  EXPECT_EQ(ShowMessage(*rig.app, c.code, c.detail, c.style), c.returned);
  ASSERT_EQ(rig.boxes.shown.size(), 1u);
  const MessageBoxRequest& box = rig.boxes.shown[0];
  EXPECT_EQ(box.code, c.code);
  EXPECT_EQ(box.title, Sj(c.title));
  EXPECT_EQ(box.text, Sj(c.text));
  EXPECT_EQ(box.detail, c.detail);
  EXPECT_EQ(box.style, c.style);
}

INSTANTIATE_TEST_SUITE_P(
    Styles, ShowMessageTest,
    ::testing::Values(ShowCase{"0002", "003", 48, 0, "通信", "通信エラーです。コード：", 1},
                      ShowCase{"0004", "37", 16, 0, "警報　発生", "アラーム番号：", 1},
                      ShowCase{"0039", "", 64, 0, "エラー", "実行時エラー：", 1},
                      ShowCase{"0002", "", 49, kButtonCancel, "通信", "通信エラーです。コード：", 2},
                      ShowCase{"0002", "", 49, kButtonOk, "通信", "通信エラーです。コード：", 1},
                      ShowCase{"0002", "", 35, kButtonNo, "通信", "通信エラーです。コード：", 7},
                      ShowCase{"0002", "", 35, kButtonCancel, "通信", "通信エラーです。コード：", 2},
                      ShowCase{"0002", "", 35, 0, "通信", "通信エラーです。コード：", 6},
                      ShowCase{"0006", "", 48, 0, "", "空のタイトル", 1}),
    test::CaseName());

TEST_F(MessageTest, MissingCodeAndLineWithoutTitleFailAndTheTrapShowsTheirNumbers) {
  struct Row {
    const char* code;
    int failure;
  };
  // A missing code runs past the end of message.dat and a line without a title is an invalid
  // argument. Neither shows a box until Trap reports its number under 0039.
  for (Row row : {Row{"0077", kReadPastEnd}, Row{"0005", kInvalidArgument}}) {
    rig.boxes.clear();
    EXPECT_EQ(FailureOf([&] { ShowMessage(*rig.app, row.code, "", 48); }), row.failure) << row.code;
    EXPECT_TRUE(rig.boxes.shown.empty());
    EXPECT_FALSE(Trap(*rig.app, [&] { ShowMessage(*rig.app, row.code, "", 48); }));
    ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
    EXPECT_EQ(rig.boxes.shown[0].detail, std::to_string(row.failure));
  }
}

TEST(ReportFailure, StillShowsTheNumberWhenMessageDatCannotGiveItsText) {
  Rig rig;
  std::remove(rig.file("message.dat").c_str());
  // The failure box is still shown with detail 53 when message.dat is missing, so a failure to
  // read the text does not hide the number.
  ReportFailure(*rig.app, 53);
  ASSERT_EQ(rig.boxes.shown.size(), 1u);
  EXPECT_EQ(rig.boxes.shown[0].code, "0039");
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
}

struct WrapperCase {
  int (*wrapper)(App&);
  const char* code;
  int answer;
};

class WrapperTest : public ::testing::TestWithParam<WrapperCase> {};

TEST_P(WrapperTest, AsksInOkCancelWithoutDetailAndReturnsTheButton) {
  const WrapperCase& c = GetParam();
  Rig rig;
  // Each wrapper shows its own code with the exclamation OK/Cancel style and no detail, and
  // returns whichever button the rig scripted.
  rig.boxes.answer(c.answer);
  EXPECT_EQ(c.wrapper(*rig.app), c.answer);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{c.code});
  EXPECT_EQ(rig.boxes.shown[0].style, kStyleExclamationOkCancel);
  EXPECT_EQ(rig.boxes.shown[0].detail, "");
}

INSTANTIATE_TEST_SUITE_P(Wrappers, WrapperTest,
                         ::testing::Values(WrapperCase{WarnParameterAndFocus, "0064", kButtonCancel},
                                           WrapperCase{ConfirmParameterCommand, "0063", kButtonOk},
                                           WrapperCase{ConfirmParameterCommand, "0063", kButtonCancel},
                                           WrapperCase{ConfirmTestOperation, "0048", kButtonCancel},
                                           WrapperCase{ConfirmProgramCommand, "0089", kButtonOk}),
                         test::CaseName());

TEST(ShowTestModeBusy, EachModeHasItsMessage) {
  Rig rig;
  // Modes 1 to 5 map to 0043 to 0047, each in the exclamation OK style without detail.
  for (const char* mode : {"1", "2", "3", "4", "5"}) ShowTestModeBusy(*rig.app, mode);
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0043", "0044", "0045", "0046", "0047"}));
  for (const auto& box : rig.boxes.shown) {
    EXPECT_EQ(box.style, kStyleExclamationOk);
    EXPECT_EQ(box.detail, "");
  }
  // A mode without a message of its own is still reported, with the mode the amplifier gave.
  rig.boxes.clear();
  // Mode 7 has no code of its own, so a box is still shown with "7" as its detail.
  ShowTestModeBusy(*rig.app, "7");
  ASSERT_EQ(rig.boxes.shown.size(), 1u);
  EXPECT_EQ(rig.boxes.shown[0].detail, "7");
}

TEST(WarnParameterAndFocus, GivesTheFocusBackToTheParameterWindow) {
  test::WindowRig rig;
  rig.factories().add("paramet_frm", [](App& app) { return new ChildForm(app, "paramet_frm"); });
  rig.factories().add("other_frm", [](App& app) { return new ChildForm(app, "other_frm"); });
  rig.show<ChildForm>("paramet_frm");
  rig.show<ChildForm>("other_frm");
  ASSERT_EQ(rig.windows.activeForm()->formName(), "other_frm");

  // After the answer, focus goes back to paramet_frm. That activation is checked only after
  // settle() has run the pending events.
  rig.boxes.answer(kButtonCancel);
  EXPECT_EQ(WarnParameterAndFocus(*rig.app), kButtonCancel);
  rig.settle();
  ASSERT_NE(rig.windows.activeForm(), nullptr);
  EXPECT_EQ(rig.windows.activeForm()->formName(), "paramet_frm");
}

TEST(WarnParameterAndFocus, OpensNothingWhenTheParameterWindowIsClosed) {
  test::WindowRig rig;
  rig.factories().add("paramet_frm", [](App& app) { return new ChildForm(app, "paramet_frm"); });
  // With no scripted answer the first button, OK, is returned, and no parameter window is created.
  // The same holds with no main window at all.
  EXPECT_EQ(WarnParameterAndFocus(*rig.app), kButtonOk);
  EXPECT_EQ(rig.windows.loadedChildCount(), 0);
  Rig bare;  // no main window at all
  EXPECT_EQ(WarnParameterAndFocus(*bare.app), kButtonOk);
}

}  // namespace
}  // namespace tavrin
