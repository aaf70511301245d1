// The single-step feed window.
#include <gtest/gtest.h>

#include <QPointer>

#include "test_operation/stepsend_frm.h"
#include "tests/support/cases.h"
#include "tests/test_operation/test_op_rig.h"

namespace tavrin {
namespace {

using Requests = std::vector<std::string>;
using test::TestOpRig;

// Each test calls open() first; an ASSERT inside the void helper only returns from the helper, so
// a failed open still lets the test body run on.
class Step : public test::WindowSession<stepsend_frm> {
 protected:
  explicit Step(int kind) : WindowSession(kind) {}
  void open() {
    openWindow("stepsend_frm");
    ASSERT_TRUE(w);
  }
  // Shift in Text1 sends the stop request without the point check that the stop button makes, as
  // StopChecksThePointButShiftDoesNot shows.
  void shift() { test::Key(w->findChild<QLineEdit*>("Text1"), QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier); }
};

class StepByCommand : public Step {
 protected:
  StepByCommand() : Step(3) {}
};

// Kind 3 counts points from 0, so with 8 points Text1 starts at "0" and Timer1 polls the load with
// "9B00".
TEST_F(StepByCommand, EntryCountsPointsFromZeroAndShowsTheLoad) {
  open();
  EXPECT_EQ(rig.requests(), (Requests{"9B02", "9B01", "9A0400000000", "9A001EA5", "9A010005", "9B09"}));
  EXPECT_EQ(w->PointCount, 8);
  EXPECT_EQ(rig.text(w, "Text1"), "0");
  EXPECT_TRUE(rig.timer1Started);
  EXPECT_EQ(rig.text(w, "Panel3D1(0)"), "Point table No.");
  EXPECT_FALSE(rig.find<QWidget>(w, "Panel3D4")->isVisibleTo(w));
  rig.model().load = 40;
  w->Timer1_Timer();
  // sent() holds only the poll here, not the entry requests that rig.requests() listed above.
  EXPECT_EQ(sent(), Requests{"9B00"});
  EXPECT_EQ(rig.text(w, "Panel3D2"), "40");
}

TEST_F(StepByCommand, StartNamesThePointAndStartsTheStep) {
  open();
  rig.setText(w, "Text1", "5");
  click(0);
  // The point goes out first, then a pattern word, then the start request.
  EXPECT_EQ(sent(), (Requests{"9A0A00000005", "9A0400000031", "9A0B1EA5"}));
  // Ten ticks let the model's move finish, so the position reaches 5000 for point 5.
  for (int i = 0; i < 10; ++i) w->Timer1_Timer();
  EXPECT_EQ(rig.model().position, 5000);
  // The stop button interrupts the next step.
  rig.setText(w, "Text1", "2");
  click(0);
  // Drops the second start's requests so the check below sees only the tick and the stop.
  sent();
  w->Timer1_Timer();
  EXPECT_EQ(rig.model().position, 4500);
  click(1);
  // The "9B00" comes from the tick before the click, so the stop follows one poll and the move is
  // left at 4500.
  EXPECT_EQ(sent(), (Requests{"9B00", "9A0C1EA5"}));
  EXPECT_FALSE(rig.model().running());
}

TEST_F(StepByCommand, StopChecksThePointButShiftDoesNot) {
  open();
  // An empty point sends nothing and raises no message; an out-of-range "9" (8 points, 0 to 7)
  // gives "0014" and also sends nothing.
  rig.setText(w, "Text1", "");
  click(1);
  EXPECT_TRUE(sent().empty());
  rig.setText(w, "Text1", "9");
  click(1);
  EXPECT_EQ(rig.messages(), Requests{"0014"});
  EXPECT_TRUE(sent().empty());
  shift();
  EXPECT_EQ(sent(), Requests{"9A0C1EA5"});
  rig.setText(w, "Text1", "");
  shift();
  EXPECT_EQ(sent(), Requests{"9A0C1EA5"});
}

// click(2) closes the window; flush lets the close take effect so the QPointer w goes null, and
// the leave requests return the model to mode 0.
TEST_F(StepByCommand, ClosingLeavesTestMode) {
  open();
  click(2);
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(sent(), (Requests{"9A051EA5", "9A0400000000", "9A061EA5", "9A071EA5", "9A010000"}));
  EXPECT_EQ(rig.model().mode, 0);
}

class StepByPattern : public Step {
 protected:
  StepByPattern() : Step(11) {}
};

// Kind 11 writes extra pattern words at entry, counts points from 1, and watches the step status
// with Timer2 instead of showing the load.
TEST_F(StepByPattern, EntryCountsPointsFromOneAndWatchesTheStatus) {
  open();
  EXPECT_EQ(rig.requests(), (Requests{"9B02", "9B01", "9A0400000000", "9A0400000000", "9A0400000001", "9A001EA5",
                                      "9A010005", "9B09"}));
  EXPECT_EQ(rig.text(w, "Text1"), "1");
  EXPECT_TRUE(rig.timer2Started);
  EXPECT_EQ(rig.text(w, "Panel3D1(0)"), "Point table No. (from 1)");
  EXPECT_FALSE(rig.find<QWidget>(w, "Picture1")->isEnabled());
}

TEST_F(StepByPattern, StartCarriesThePointInThePatternWord) {
  open();
  rig.setText(w, "Text1", "3");
  click(0);
  // Point 3 travels inside the two pattern words rather than as a separate point write.
  EXPECT_EQ(sent(), (Requests{"9B08", "9A04001A0003", "9A04001A0803"}));
  EXPECT_EQ(rig.model().remaining, 3000);
  click(1);  // not paused: pause
  EXPECT_EQ(sent(), (Requests{"9B08", "9A0401020001"}));
  click(0);  // paused: only the resume words
  // A start while paused sends only the resume words, so movesStarted stays at 1.
  EXPECT_EQ(sent(), (Requests{"9B08", "9A0400020001", "9A0401020001", "9A0400020001"}));
  EXPECT_TRUE(rig.model().running());
  EXPECT_EQ(rig.model().movesStarted, 1);
}

TEST_F(StepByPattern, NoticeFollowsTheStepStatus) {
  open();
  auto* notice = rig.find<QWidget>(w, "Panel3D4");
  // Each row sets the status word and value and then runs one Timer2 tick. In the rows, a non-zero
  // value shows the notice, and so does a word that has bit 0 set while 0x10000 is clear.
  const struct {
    std::uint32_t word;
    std::int32_t value;
    bool shown;
  } ticks[] = {{0x10000, 0, false}, {0x00001, 0, true}, {0x10001, 0, false}, {0x10000, 3, true}, {0x10000, 0, false}};
  for (const auto& t : ticks) {
    rig.model().stepStatusWord = t.word;
    rig.model().stepStatusValue = t.value;
    w->Timer2_Timer();
    EXPECT_EQ(notice->isVisibleTo(w), t.shown) << t.word << " " << t.value;
  }
  EXPECT_EQ(rig.text(w, "Panel3D4"), "The step cannot run: check the point data and the input signals.");
  Requests polls;
  // Each of the five ticks reads the status word ("9B0A") and then the value ("9B0B").
  for (int i = 0; i < 5; ++i) polls = test::Concat(polls, {"9B0A", "9B0B"});
  EXPECT_EQ(sent(), polls);
}

// Unlike the kinds in StateWatch, kind 11 leaving test mode by itself neither closes the window
// nor raises a message.
TEST_F(StepByPattern, AmplifierLeavingTestModeLeavesTheWindowOpen) {
  open();
  rig.model().leaveByItself();
  w->Timer2_Timer();
  rig.flush();
  EXPECT_TRUE(w);
  EXPECT_TRUE(rig.messages().empty());
}

TEST_F(StepByPattern, FailedStatusValueClosesTheWindow) {
  open();
  rig.model().refused = {"9B0B"};
  // Started by hand so the test can see the failed tick stop it.
  w->Timer2->start();
  w->Timer2_Timer();
  EXPECT_FALSE(w->Timer2->isActive());
  rig.flush();
  EXPECT_FALSE(w);
  // After the refused read, the pattern word is cleared before the leave sequence.
  EXPECT_EQ(test::After(sent(), "9B0B"), test::Concat({"9A0400000000"}, test::LeaveRequests()));
}

// Only the kinds 4 to 7 and 9 to 13 have no load display.
TEST(StepLoadDisplay, DisabledOnlyForTheKindsWithoutOne) {
  // Kind 2 has the load display and kinds 4 and 9 do not, so only kind 2 enables both widgets.
  for (int kind : {2, 4, 9}) {
    TestOpRig rig(kind);
    QPointer<stepsend_frm> w = rig.open<stepsend_frm>("stepsend_frm");
    ASSERT_TRUE(w) << kind;
    EXPECT_EQ(rig.find<QWidget>(w, "Picture1")->isEnabled(), kind == 2) << kind;
    EXPECT_EQ(rig.find<QWidget>(w, "Panel3D2")->isEnabled(), kind == 2) << kind;
  }
}

// The point-number check by kind.
struct PointCase {
  int kind;
  // The model's point count, which the entry reads.
  std::int16_t count;
  const char* point;
  bool accepted;
};

class PointNumber : public ::testing::TestWithParam<PointCase> {};

TEST_P(PointNumber, RangeByKind) {
  const PointCase& c = GetParam();
  TestOpRig rig(c.kind);
  rig.model().pointCount = c.count;
  QPointer<stepsend_frm> w = rig.open<stepsend_frm>("stepsend_frm");
  ASSERT_TRUE(w);
  // Drops the boxes of the entry so that only the check made on Enter is compared.
  rig.boxes.clear();
  auto* box = w->findChild<QLineEdit*>("Text1");
  box->setText(c.point);
  test::Enter(box);
  EXPECT_EQ(rig.messages(), c.accepted ? Requests{} : Requests{"0014"});
}

// Kind 3 accepts 0 to count-1, kind 7 accepts 1 to count, a zero count (kind 8) rejects even 0,
// and kind 11 stops at 4095 although 5000 points exist.
INSTANTIATE_TEST_SUITE_P(Cases, PointNumber,
                         ::testing::Values(PointCase{3, 8, "0", true}, PointCase{3, 8, "7", true},
                                           PointCase{3, 8, "8", false}, PointCase{7, 8, "1", true},
                                           PointCase{7, 8, "8", true}, PointCase{7, 8, "0", false},
                                           PointCase{8, 0, "0", false}, PointCase{3, 8, "-1", false},
                                           // The pattern word holds points up to 4095.
                                           PointCase{11, 5000, "4095", true}, PointCase{11, 5000, "4096", false}),
                         test::CaseName());

struct NoticeCase {
  const char* text;
  // '0' is read as a decimal status value and '1' as a hexadecimal one.
  char displayType;
  std::uint32_t word;
  bool wanted;
};

class Notice : public ::testing::TestWithParam<NoticeCase> {};

// NoticeWanted is called without a window, so these cases reach it without going through a rig.
TEST_P(Notice, WantedByStatusValueOrWord) {
  EXPECT_EQ(stepsend_frm::NoticeWanted(GetParam().text, GetParam().displayType, GetParam().word), GetParam().wanted);
}

// 0.5 rounds to 0 and hides the notice, while 1.5 rounds to 2 and shows it. The hex "000000.00"
// has only zero digits, so it shows nothing.
INSTANTIATE_TEST_SUITE_P(Cases, Notice,
                         ::testing::Values(NoticeCase{"0", '0', 0x10000, false}, NoticeCase{"3", '0', 0x10000, true},
                                           NoticeCase{"-2", '0', 0x10000, true},
                                           // Rounded, halves to the even neighbour.
                                           NoticeCase{"0.5", '0', 0x10000, false},
                                           NoticeCase{"1.5", '0', 0x10000, true},
                                           NoticeCase{"0", '0', 0x00001, true}, NoticeCase{"0", '0', 0x10001, false},
                                           NoticeCase{"0", '0', 0x00000, false},
                                           // A hexadecimal status counts by its digits.
                                           NoticeCase{"0000000A", '1', 0x10000, true},
                                           NoticeCase{"000000.00", '1', 0x10000, false}),
                         test::CaseName());

}  // namespace
}  // namespace tavrin
