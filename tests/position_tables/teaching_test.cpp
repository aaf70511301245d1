// Teaching: opening only during a test operation, choosing a block, the position poll, and
// the teach that writes the current position into the block and reads it back.
#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "position_tables/teaching_frm.h"
#include "tests/position_tables/table_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

class TeachRig : public test::PositionWindowRig {
 public:
  explicit TeachRig(char testMode = '1') : PositionWindowRig(3) {
    model().testMode = testMode;
    model().currentPosition = -12345;  // shown as -12.345
  }
  teaching_frm* open() {
    form = show<teaching_frm>("teaching_frm");
    if (form) form->Timer1->stop();  // the test runs the poll itself
    return form;
  }
  QLineEdit* text1() { return find<QLineEdit>(form, "Text1"); }
  std::string panel(const char* name) { return find<QLabel>(form, name)->text().toStdString(); }
  void enter(const std::string& text) {
    text1()->setText(QString::fromStdString(text));
    form->Text1_KeyPress();
  }
  void teach() {
    find<QPushButton>(form, "Command3D1(0)")->click();
    settle();
  }
  teaching_frm* form = nullptr;
};

TEST(Teaching, OpensOnlyDuringATestOperation) {
  {
    TeachRig rig('0');
    rig.open();
    rig.flush();
    EXPECT_EQ(rig.messages(), std::vector<std::string>{"0032"});
    EXPECT_EQ(rig.windows.findWindow("teaching_frm"), nullptr);
    EXPECT_EQ(rig.requests(), std::vector<std::string>{"3101 00"});
  }
  {
    TeachRig rig('1');  // JOG
    ASSERT_NE(rig.open(), nullptr);
    EXPECT_EQ(rig.requests(), (std::vector<std::string>{"3101 00", "2801 00"}));
    EXPECT_EQ(rig.form->EntryCount, 16);
    EXPECT_EQ(rig.text1()->text(), "0");
    EXPECT_EQ(rig.form->windowTitle(), "Teaching");
    EXPECT_EQ(rig.panel("Panel3D1(8)"), rig.panel("Panel3D1(0)"));
    EXPECT_EQ(rig.find<QPushButton>(rig.form, "Command3D1(1)")->text(), "Close");
    EXPECT_FALSE(rig.form->Timer1->isActive());  // no poll before a block is chosen
    EXPECT_TRUE(rig.messages().empty());
    // Closing sends nothing and leaves the test mode alone.
    const std::size_t before = rig.amp->log.size();
    rig.find<QPushButton>(rig.form, "Command3D1(1)")->click();
    rig.flush();
    EXPECT_EQ(rig.windows.findWindow("teaching_frm"), nullptr);
    EXPECT_EQ(rig.amp->log.size(), before);
  }
}

TEST(Teaching, EnterShowsTheBlockAndStartsThePoll) {
  TeachRig rig;
  rig.open();
  rig.amp->log.clear();
  rig.enter("5");
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"2808 00", "2802 05", "2803 05", "2804 05"}));
  EXPECT_EQ(rig.panel("Panel3D3"), "(mm)");
  EXPECT_EQ(rig.panel("Panel3D2(0)"), "6.250");
  EXPECT_EQ(rig.panel("Panel3D2(1)"), "1");
  EXPECT_EQ(rig.panel("Panel3D2(2)"), "6");
  EXPECT_TRUE(rig.form->Timer1->isActive());
  rig.form->Timer1->stop();
  rig.form->Timer1_Timer();
  EXPECT_EQ(rig.panel("Panel3D2(3)"), "-12.345");
  rig.model().currentType = '1';  // shown as hex digits, with the point all the same
  rig.model().currentPosition = 0x1234;
  rig.form->Timer1_Timer();
  EXPECT_EQ(rig.panel("Panel3D2(3)"), "00001.234");
}

struct NumberCase {
  std::string text;
  int count;
  bool valid;
};

class TeachingNumberTest : public ::testing::TestWithParam<NumberCase> {};

TEST_P(TeachingNumberTest, EntryNumberIsDigitsWithinTheCount) {
  const NumberCase& c = GetParam();
  TeachRig rig;
  rig.model().blocks.rows.resize(c.count, {0, 0, 0});
  rig.open();
  rig.amp->log.clear();
  rig.enter(c.text);
  EXPECT_EQ(rig.messages().empty(), c.valid) << c.text;
  if (c.valid) {
    EXPECT_FALSE(rig.requests().empty());
  } else {
    EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
    EXPECT_TRUE(rig.requests().empty());
    EXPECT_EQ(rig.text1()->text().toStdString(), c.text);  // kept and selected
    EXPECT_EQ(rig.text1()->selectedText().toStdString(), c.text);
  }
}

INSTANTIATE_TEST_SUITE_P(Teaching, TeachingNumberTest,
                         ::testing::Values(NumberCase{"0", 1, true}, NumberCase{"00", 1, true},
                                           NumberCase{"0", 0, false},  // an empty table
                                           NumberCase{"1", 1, false}, NumberCase{"15", 16, true},
                                           NumberCase{"16", 16, false}, NumberCase{"-0", 16, false},
                                           NumberCase{"0.0", 16, false}, NumberCase{" 0", 16, false},
                                           NumberCase{"+1", 16, false}, NumberCase{"99999", 16, false},
                                           NumberCase{"0000000000001", 16, true},
                                           NumberCase{"255", 300, true},
                                           NumberCase{"256", 300, false}),  // beyond two hex digits
                         test::CaseName());

TEST(Teaching, TeachWritesTheCurrentPositionAndReadsItBack) {
  TeachRig rig;
  rig.open();
  rig.enter("5");
  rig.form->Timer1_Timer();
  rig.amp->log.clear();
  rig.teach();
  // The status word, the pre-read for the attribute, the write and the read-back. The
  // position -12.345 goes as decimal code 4 and the low 24 bits of -12345.
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"3103 00", "2802 05", "2805 0504FFCFC7", "2802 05"}));
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.model().blocks.rows[5][0], -12345);
  EXPECT_EQ(rig.panel("Panel3D2(0)"), "-12.345");
  EXPECT_NE(rig.windows.findWindow("teaching_frm"), nullptr);
}

TEST(Teaching, TeachUsesTheNumberTypedSinceTheLastEnter) {
  TeachRig rig;
  rig.open();
  rig.enter("5");
  rig.form->Timer1_Timer();
  rig.text1()->setText("7");
  rig.teach();
  EXPECT_EQ(rig.form->EntryNumber, 7);
  EXPECT_EQ(rig.model().blocks.rows[7][0], -12345);
  EXPECT_EQ(rig.model().blocks.rows[5][0], 6250);
  EXPECT_EQ(rig.panel("Panel3D2(1)"), "1");  // still block 5's M code
  EXPECT_EQ(rig.panel("Panel3D2(0)"), "-12.345");
}

TEST(Teaching, TeachRefusals) {
  TeachRig rig;
  rig.open();
  // No position shown yet.
  rig.teach();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0009"});
  // A bad number empties the box.
  rig.boxes.clear();
  rig.text1()->setText("x");
  rig.teach();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
  EXPECT_EQ(rig.text1()->text(), "");
  // Nothing typed: nothing happens.
  rig.boxes.clear();
  rig.teach();
  EXPECT_TRUE(rig.messages().empty());
  // The axis is not ready: nothing is written.
  rig.enter("2");
  rig.form->Timer1_Timer();
  rig.model().teachStatus = 0x20;
  rig.amp->log.clear();
  rig.teach();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0033"});
  EXPECT_EQ(rig.requests(), std::vector<std::string>{"3103 00"});
  // A position the block cannot hold is not sent.
  rig.boxes.clear();
  rig.model().teachStatus = 0x30;
  rig.model().currentPosition = 9000000;
  rig.form->Timer1_Timer();
  rig.amp->log.clear();
  rig.teach();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"3103 00", "2802 02"}));
  EXPECT_NE(rig.windows.findWindow("teaching_frm"), nullptr);
  // Nor is one shown as hex digits, which hold no decimal number: the block keeps its own.
  rig.boxes.clear();
  rig.model().currentType = '1';
  rig.model().currentPosition = static_cast<std::int32_t>(0xABCDEF12);
  rig.form->Timer1_Timer();
  rig.amp->log.clear();
  rig.teach();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"3103 00", "2802 02"}));
  EXPECT_EQ(rig.model().blocks.rows[2][0], 2500);
  rig.model().currentType = '0';
  // A position the amplifier stores otherwise: "0008", the block's panel unchanged.
  rig.boxes.clear();
  rig.model().currentPosition = 12;
  rig.model().currentDecimals = '1';  // "12." with decimal code 1: stored as 12 in 3 decimals
  rig.form->Timer1_Timer();
  rig.teach();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0008"});
  EXPECT_EQ(rig.panel("Panel3D2(0)"), "2.500");
}

TEST(Teaching, FailedExchangesCloseTheWindow) {
  {
    TeachRig rig;
    rig.open();
    rig.enter("1");
    rig.amp->injectFault(ampsim::Fault::Silence, 3);
    rig.form->Timer1_Timer();
    rig.flush();
    EXPECT_EQ(rig.windows.findWindow("teaching_frm"), nullptr);
    EXPECT_EQ(rig.messages(), std::vector<std::string>{"0001"});
  }
  {
    TeachRig rig;
    rig.open();
    rig.enter("1");
    rig.form->Timer1_Timer();
    rig.amp->on("2805", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('C'); });
    rig.teach();
    rig.flush();
    EXPECT_EQ(rig.windows.findWindow("teaching_frm"), nullptr);
    EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  }
}

}  // namespace
}  // namespace tavrin
