// The program test and the program monitor it opens.
#include "programs/prgtest_frm.h"

#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QTimer>

#include "core/helpers.h"
#include "platform/message_boxes.h"
#include "programs/prgope2_frm.h"
#include "programs/prgope3_frm.h"
#include "tests/programs/point_rig.h"
#include "tests/support/cases.h"
#include "tools/ampsim/test_operation_model.h"

namespace tavrin {
namespace {

constexpr std::uint32_t STOP = kStopWord;
// Step words; the monitor lists SPN100 and MOV10 as SPN(100) and MOV(10).
constexpr std::uint32_t SPN100 = 0x20000064, STC20 = 0x21000014, MOV10 = 0x2400000A;

// Fixture for the program test window; tests drive its timers by hand and read the amplifier
// requests sent after a mark.
class ProgramTestTest : public ::testing::Test {
 protected:
  ProgramTestTest() {
    // Pattern bit (bit 2 on kind 13) and the bits of devices 1 and 2.
    rig.memory().statusWord = 0x00000006;
  }
  // The mark is taken before showing, so rig.requests(mark) includes the entry's requests; Timer1
  // is stopped so polls run only through poll().
  prgtest_frm* open() {
    mark = rig.mark();
    test = rig.show<prgtest_frm>("prgtest_frm");
    if (test) test->Timer1->stop();
    return test;
  }
  void poll() { test->Timer1_Timer(); }
  // Null when the monitor window is not open.
  prgope3_frm* monitor() { return dynamic_cast<prgope3_frm*>(rig.windows.findWindow("prgope3_frm")); }
  // Command3D1(1) opens the monitor; its timer is stopped as well, so its polls also run only when
  // called.
  prgope3_frm* openMonitor() {
    rig.click(test, "Command3D1(1)");
    prgope3_frm* m = monitor();
    if (m) m->Timer1->stop();
    return m;
  }
  void close() { rig.click(test, "Command3D1(0)"); }
  ProgramTestState& state() { return rig.app->state<ProgramTestState>(); }
  test::PointRig rig;
  QPointer<prgtest_frm> test;
  std::size_t mark = 0;
};

TEST_F(ProgramTestTest, LoadingDisablesTheTestMenuAndShowsTheDevices) {
  open();
  ASSERT_NE(test, nullptr);
  // While the test is open, top menu 6 is off; closing turns it back on.
  EXPECT_FALSE(rig.menus.topMenuEnabled(6));
  EXPECT_EQ(test->Check3D1[9]->text(), "SON");
  EXPECT_EQ(test->Panel3D4[7]->text(), "MEND");
  EXPECT_EQ(state().InputDeviceBits[21], 21);
  for (OutputLamp* lamp : test->Shape1) EXPECT_FALSE(lamp->lit());
  EXPECT_EQ(test->windowTitle(), "Program Test");
  close();
  EXPECT_TRUE(rig.menus.topMenuEnabled(6));
}

TEST_F(ProgramTestTest, TheEntryPutsTheAmplifierIntoTestModeFive) {
  open();
  // The entry shows 0102 and sends a fixed sequence ending with the 8B request, after which the
  // amplifier is in test mode 5.
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0102"});
  EXPECT_EQ(rig.requests(mark), (std::vector<std::string>{"6A:0A", "02:70", "6A:09", "6A:0400000004", "6A:09",
                                                          "6A:1500010006", "90:041EA5", "6A:001EA5", "8B:000005"}));
  EXPECT_EQ(state().ProgramTestActive, 1);
  // The input words start as 0x00000001 and 0x00010006, shown as 8-digit hex, and devices 0, 1, 2
  // and 9 start checked.
  EXPECT_EQ(test->SimulatedInputText1, "00000001");
  EXPECT_EQ(test->SimulatedInputText2, "00010006");
  for (int d : {0, 1, 2, 9}) EXPECT_TRUE(test->Check3D1[d]->isChecked()) << d;
  EXPECT_FALSE(test->Check3D1[3]->isChecked());
  EXPECT_EQ(rig.memory().testMode, '5');
}

TEST_F(ProgramTestTest, AnotherTestModeIsReportedAndNothingIsSentOnClosing) {
  // Motor-less operation, which goes on after its window has closed.
  rig.amp->model<ampsim::TestOperationModel>().mode = 3;
  open();
  rig.flush();
  // With the amplifier already in mode 3, the entry stops after its first request with 0045,
  // closes the window and never marks the test active.
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0045"});
  EXPECT_FALSE(rig.isOpen("prgtest_frm"));
  EXPECT_EQ(rig.requests(mark), std::vector<std::string>{"6A:0A"});
  EXPECT_TRUE(rig.menus.topMenuEnabled(6));
  EXPECT_EQ(state().ProgramTestActive, 0);
}

struct VariantCase {
  std::string variant;
  // Whether the variant gets the 90 requests, one on entry and one on closing.
  bool sendsNinety;
};

class VariantTest : public ProgramTestTest, public ::testing::WithParamInterface<VariantCase> {};

TEST_P(VariantTest, OnlyTheOtherAmplifiersGetTheNinetyRequest) {
  rig.amp->setVariant(GetParam().variant);
  open();
  close();
  int ninety = 0;
  // rfind at position 0 matches only at the start, so this counts the requests whose command is
  // 90.
  for (const std::string& r : rig.requests(mark)) ninety += r.rfind("90:", 0) == 0;
  EXPECT_EQ(ninety, GetParam().sendsNinety ? 2 : 0);
  EXPECT_EQ(state().ProgramTestActive, 0);
  // Closing returns the amplifier to test mode 0.
  EXPECT_EQ(rig.memory().testMode, '0');
}

INSTANTIATE_TEST_SUITE_P(Variants, VariantTest,
                         ::testing::Values(VariantCase{"A1", false}, VariantCase{"A0", false}, VariantCase{"B2", true}),
                         test::CaseName());

TEST_F(ProgramTestTest, ThePollSendsBothWordsAndLightsTheLamps) {
  open();
  // A click before the first poll changes the box only.
  test->Check3D1[3]->setChecked(true);
  EXPECT_EQ(test->SimulatedInputText1, "00000001");
  // Output bits 7 and 14 light lamps 7 and 14 at the next poll.
  rig.memory().outputWord = (1u << 7) | (1u << 14);
  const std::size_t before = rig.mark();
  poll();
  // Each poll sends word 1 and word 2 and reads the outputs; word 1 still lacks device 3.
  EXPECT_EQ(rig.requests(before), (std::vector<std::string>{"6A:09", "6A:0400000001", "6A:1500010006", "6A:13"}));
  EXPECT_TRUE(test->Shape1[7]->lit());
  EXPECT_TRUE(test->Shape1[14]->lit());
  EXPECT_FALSE(test->Shape1[0]->lit());
  const std::size_t second = rig.mark();
  poll();
  // The 5005 request carries word 1, and the second poll still sends 0x00000001.
  EXPECT_EQ(rig.requestData("5005", second), std::vector<std::string>{"0400000001"});
  rig.memory().outputWord = 0;
  poll();
  EXPECT_FALSE(test->Shape1[7]->lit());
}

struct ClickCase {
  int device;
  bool check;
  std::uint32_t word1;
  std::uint32_t word2;
};

class DeviceClickTest : public ProgramTestTest, public ::testing::WithParamInterface<ClickCase> {};

TEST_P(DeviceClickTest, UpdatesTheWordsTheDeviceDrives) {
  const ClickCase& c = GetParam();
  open();
  poll();
  // Clicks after a poll change the words at once: device 3 sets bit 3 of word 1 (0x1 to 0x9),
  // unchecking device 1 clears bit 1 of word 2 (0x00010006 to 0x00010004), device 9 changes
  // neither, and device 16 sets bit 16 of word 1.
  test->Check3D1[c.device]->setChecked(c.check);
  EXPECT_EQ(test->SimulatedInputWord1, c.word1);
  EXPECT_EQ(test->SimulatedInputWord2, c.word2);
  // The text shows word 1 as 8 hex digits.
  EXPECT_EQ(test->SimulatedInputText1, ToHex(c.word1, 8));
}

// After the entry: word 1 = 0x00000001, word 2 = 0x00010006.
INSTANTIATE_TEST_SUITE_P(Clicks, DeviceClickTest,
                         ::testing::Values(ClickCase{3, true, 0x00000009, 0x00010006},
                                           ClickCase{1, false, 0x00000001, 0x00010004},
                                           ClickCase{9, false, 0x00000001, 0x00010006},
                                           ClickCase{16, true, 0x00010001, 0x00010006}),
                         test::CaseName());

TEST_F(ProgramTestTest, DeviceSixteenCheckedAgainSetsOnlyTheFirstWord) {
  open();
  poll();
  test->Check3D1[16]->setChecked(true);
  test->Check3D1[16]->setChecked(false);
  test->Check3D1[16]->setChecked(true);
  // Unchecking device 16 cleared bit 16 from word 2 as well, and checking it again set the bit
  // only in word 1, so word 2 goes from 0x00010006 to 0x00000006.
  EXPECT_EQ(test->SimulatedInputWord1, 0x00010001u);
  EXPECT_EQ(test->SimulatedInputWord2, 0x00000006u);
}

TEST_F(ProgramTestTest, ClosingReleasesDeviceTenThenWarnsThenLeaves) {
  open();
  poll();
  test->Check3D1[10]->setChecked(true);
  const std::size_t before = rig.mark();
  close();
  // With device 10 checked, closing starts with the 171EA5 request, then clears the words, ends
  // test mode and sends 90 again.
  EXPECT_EQ(rig.requests(before), (std::vector<std::string>{"6A:171EA5", "12:20", "6A:051EA5", "6A:0400000000",
                                                            "6A:061EA5", "8B:000000", "90:141EA5", "6A:1500000000"}));
  EXPECT_EQ(state().ProgramTestActive, 0);
  EXPECT_FALSE(rig.isOpen("prgtest_frm"));
}

TEST_F(ProgramTestTest, AnA0AmplifierGetsTheFirstWordWithoutDeviceTen) {
  rig.amp->setVariant("A0");
  open();
  poll();
  test->Check3D1[10]->setChecked(true);
  test->Check3D1[3]->setChecked(true);
  const std::size_t before = rig.mark();
  close();
  // An A0 amplifier gets word 1 with device 3 (0x9) as its first closing request, and no 90
  // requests.
  EXPECT_EQ(rig.requests(before), (std::vector<std::string>{"6A:0400000009", "12:20", "6A:051EA5", "6A:0400000000",
                                                            "6A:061EA5", "8B:000000"}));
}

TEST_F(ProgramTestTest, WithDeviceTenOffOnlyTheFirstPatternBitStays) {
  rig.memory().statusWord = 0;
  open();
  poll();
  test->Check3D1[3]->setChecked(true);
  const std::size_t before = rig.mark();
  close();
  // With status word 0, the first closing request sends word 1 as 0 although device 3 is checked.
  EXPECT_EQ(rig.requests(before).at(0), "6A:0400000000");
}

struct WarningCase {
  std::uint32_t inputs;
  // Message codes expected on closing, in order.
  std::vector<std::string> messages;
};

class WarningTest : public ProgramTestTest, public ::testing::WithParamInterface<WarningCase> {};

TEST_P(WarningTest, ExternalInputsStillOnAreReported) {
  open();
  rig.boxes.clear();
  // The inputs are set after opening, so only the closing sees them.
  rig.memory().externalInputs = GetParam().inputs;
  close();
  EXPECT_EQ(rig.messages(), GetParam().messages);
}

// Bits 0 and 11 give 0103 and bits 0 and 12 give 0104, each followed by 0106; adding bit 17 to the
// second set warns of nothing.
INSTANTIATE_TEST_SUITE_P(
    Inputs, WarningTest,
    ::testing::Values(WarningCase{0, {}}, WarningCase{(1u << 0) | (1u << 11), {"0103", "0106"}},
                      WarningCase{(1u << 0) | (1u << 12), {"0104", "0106"}},
                      WarningCase{(1u << 0) | (1u << 12) | (1u << 17), {}},
                      // Word 2 holds bit 16 after the entry: bit 16 alone warns of nothing.
                      WarningCase{(1u << 16), {}}),
    test::CaseName());

TEST_F(ProgramTestTest, BitSixteenWarnsWhenTheSecondWordLacksIt) {
  open();
  poll();
  test->Check3D1[16]->setChecked(true);
  test->Check3D1[16]->setChecked(false);
  rig.boxes.clear();
  // Word 2 no longer holds bit 16, so input bit 16 now warns 0105 ahead of the 0103 warning, each
  // followed by 0106.
  rig.memory().externalInputs = (1u << 16) | (1u << 0) | (1u << 11);
  close();
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0105", "0106", "0103", "0106"}));
}

TEST_F(ProgramTestTest, AFailedExitKeepsTheTestActiveAndTheNextOpeningPolls) {
  open();
  poll();
  test->Check3D1[3]->setChecked(true);
  // An 8B error on closing leaves the test marked active, though the window closes.
  rig.amp->onCommand("8B", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('C'); });
  close();
  EXPECT_EQ(state().ProgramTestActive, 1);
  EXPECT_FALSE(rig.isOpen("prgtest_frm"));

  rig.boxes.clear();
  open();
  ASSERT_NE(test, nullptr);
  EXPECT_TRUE(rig.messages().empty());
  // Reopening while still active sends no entry requests and shows no 0102; the first poll sends
  // word 1 as 0x9, and device 3 is checked again.
  EXPECT_TRUE(rig.requests(mark).empty());
  poll();
  EXPECT_EQ(rig.requestData("5005", mark), std::vector<std::string>{"0400000009"});
  EXPECT_TRUE(test->Check3D1[3]->isChecked());
}

TEST_F(ProgramTestTest, AFailedPollClosesTheWindowAndLeavesTestMode) {
  open();
  // A failed 5020 reply during a poll closes the window and ends the test.
  rig.amp->on("5020", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('B'); });
  poll();
  rig.flush();
  EXPECT_FALSE(rig.isOpen("prgtest_frm"));
  EXPECT_EQ(state().ProgramTestActive, 0);
}

class MonitorTest : public ProgramTestTest {
 protected:
  MonitorTest() {
    // Program 6 = SPN(100), MOV(10), STOP behind five other programs.
    rig.memory().storePrograms({{STC20, STOP}, {STOP}, {STOP}, {STOP}, {STOP}, {SPN100, MOV10, STOP}});
    // selectedProgram is 0-based: 5 selects program 6.
    rig.memory().selectedProgram = 5;
  }
  std::vector<std::string> listing(prgope3_frm* m) {
    std::vector<std::string> lines;
    for (int i = 0; i < m->List1->count(); ++i) lines.push_back(m->List1->item(i)->text().toStdString());
    return lines;
  }
};

TEST_F(MonitorTest, ListsTheSelectedProgramAndFollowsItsStep) {
  open();
  prgope3_frm* m = openMonitor();
  ASSERT_NE(m, nullptr);
  // Opening the monitor disables the test's monitor button, lists program 6 one step per line and
  // stores its text.
  EXPECT_FALSE(test->Command3D1[1]->isEnabled());
  EXPECT_EQ(m->windowTitle(), "Program");
  EXPECT_EQ(m->Panel3D1[0]->text(), "Program No.");
  EXPECT_EQ(m->Panel3D1[1]->text(), "6");
  EXPECT_EQ(listing(m), (std::vector<std::string>{"SPN(100)", "MOV(10)", "STOP"}));
  EXPECT_EQ(rig.program(5).Text, "SPN(100)\r\nMOV(10)\r\nSTOP\r\n");
  EXPECT_TRUE(rig.messages() == std::vector<std::string>{"0102"});
  rig.memory().step = 1;
  const std::size_t before = rig.mark();
  m->Timer1_Timer();
  // A monitor poll sends the 0A and 16 requests and selects the line of the current step.
  EXPECT_EQ(rig.requests(before), (std::vector<std::string>{"6A:0A", "6A:16"}));
  EXPECT_EQ(m->CurrentStepLine, 1);
  EXPECT_TRUE(m->List1->item(1)->isSelected());
  m->Timer1_Timer();
  EXPECT_FALSE(m->List1->item(1)->isSelected());
  EXPECT_TRUE(m->List1->item(2)->isSelected());
}

TEST_F(MonitorTest, EveryWordKeepsItsLine) {
  rig.memory().storePrograms({{0x7E000001, 0x24FFFFFB, 0x82000003, STOP}});
  rig.memory().selectedProgram = 0;
  open();
  prgope3_frm* m = openMonitor();
  // Each word keeps its own line, with Damaged! for one that is no instruction, so step numbers
  // index the list directly.
  EXPECT_EQ(listing(m), (std::vector<std::string>{"Damaged!", "MOV(-5)", "TIM(R3)", "STOP"}));
  rig.memory().step = 3;
  m->Timer1_Timer();
  EXPECT_EQ(m->List1->currentItem()->text(), "STOP");
  // A step beyond the listing selects nothing and the poll goes on.
  rig.memory().step = 9;
  m->Timer1_Timer();
  EXPECT_TRUE(m->List1->selectedItems().isEmpty());
  // CurrentStepLine is -1 when no line is selected.
  EXPECT_EQ(m->CurrentStepLine, -1);
}

TEST_F(MonitorTest, AnAmplifierWithoutProgramsClosesBothWindows) {
  // With memory all zero, opening the monitor reports 0092 and closes both windows, ending the
  // test.
  rig.memory().memory.fill(0);
  open();
  openMonitor();
  rig.flush();
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0102", "0092"}));
  EXPECT_FALSE(rig.isOpen("prgope3_frm"));
  EXPECT_FALSE(rig.isOpen("prgtest_frm"));
  EXPECT_EQ(state().ProgramTestActive, 0);
}

TEST_F(MonitorTest, EachActivationReadsAgain) {
  open();
  prgope3_frm* m = openMonitor();
  rig.memory().storePrograms({{STOP}, {STOP}, {STOP}, {STOP}, {STOP}, {MOV10, STOP}});
  // Leaving and re-entering the monitor reads memory again and lists the new program 6.
  rig.windows.focusWindow("prgtest_frm");
  rig.flush();
  const std::size_t before = rig.mark();
  rig.windows.focusWindow("prgope3_frm");
  rig.flush();
  m->Timer1->stop();
  test->Timer1->stop();
  EXPECT_FALSE(rig.requestData("5601", before).empty());
  EXPECT_EQ(listing(m), (std::vector<std::string>{"MOV(10)", "STOP"}));
}

TEST_F(MonitorTest, OnlyTheCloseButtonGivesTheMonitorButtonBack) {
  open();
  prgope3_frm* m = openMonitor();
  // The monitor's Close button gives the test's monitor button back; a failed 5011 poll closes the
  // monitor but leaves that button disabled.
  rig.click(m, "Command3D1");
  EXPECT_FALSE(rig.isOpen("prgope3_frm"));
  EXPECT_TRUE(test->Command3D1[1]->isEnabled());

  m = openMonitor();
  rig.amp->on("5011", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('B'); });
  m->Timer1_Timer();
  rig.flush();
  EXPECT_FALSE(rig.isOpen("prgope3_frm"));
  EXPECT_TRUE(rig.isOpen("prgtest_frm"));
  EXPECT_FALSE(test->Command3D1[1]->isEnabled());
}

TEST_F(MonitorTest, AFailedStepReadStopsThePollButKeepsTheListing) {
  open();
  prgope3_frm* m = openMonitor();
  m->Timer1->start();
  // A failed 5023 step read stops the monitor's timer but keeps the window and its three lines.
  rig.amp->on("5023", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('B'); });
  m->Timer1_Timer();
  rig.flush();
  EXPECT_TRUE(rig.isOpen("prgope3_frm"));
  EXPECT_FALSE(m->Timer1->isActive());
  EXPECT_EQ(m->List1->count(), 3);
}

TEST_F(MonitorTest, ANewAlarmClosesTheMonitorAndTheTest) {
  open();
  prgope3_frm* m = openMonitor();
  m->Timer1_Timer();
  // An alarm raised between polls makes the next monitor poll report 0004 and close both windows.
  rig.amp->raiseAlarm("32");
  m->Timer1_Timer();
  rig.flush();
  EXPECT_FALSE(rig.isOpen("prgope3_frm"));
  EXPECT_FALSE(rig.isOpen("prgtest_frm"));
  // The reply check announced the alarm first.
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0102", "0004"}));
}

TEST_F(MonitorTest, ANewAlarmSeenByTheTestClosesBoth) {
  open();
  openMonitor();
  poll();
  // The same alarm seen by the test's own poll also closes both.
  rig.amp->raiseAlarm("32");
  poll();
  rig.flush();
  EXPECT_FALSE(rig.isOpen("prgope3_frm"));
  EXPECT_FALSE(rig.isOpen("prgtest_frm"));
}

TEST_F(MonitorTest, TheCloseButtonOfTheTestClosesTheMonitorFirst) {
  open();
  openMonitor();
  // Closing the test closes the monitor as well.
  close();
  EXPECT_FALSE(rig.isOpen("prgope3_frm"));
  EXPECT_FALSE(rig.isOpen("prgtest_frm"));
}

TEST_F(MonitorTest, ADamagedMemoryOpensTheDataWindowsListing) {
  // Flipping bit 0 of word 63 damages the memory: the monitor reports 0086 and opens the
  // program-data window with its ref. entry and listing, while the monitor itself lists one STOP
  // line.
  rig.memory().memory[63] ^= 1;
  open();
  prgope3_frm* m = openMonitor();
  rig.flush();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0102", "0086"}));
  auto* data = dynamic_cast<prgope2_frm*>(rig.windows.findWindow("prgope2_frm"));
  ASSERT_NE(data, nullptr);
  EXPECT_EQ(data->Combo1->itemText(8), "ref.");
  EXPECT_TRUE(EditorIsOpen(*rig.app, kCombinedListing));
  EXPECT_EQ(listing(m), std::vector<std::string>{"STOP"});
}

}  // namespace
}  // namespace tavrin
