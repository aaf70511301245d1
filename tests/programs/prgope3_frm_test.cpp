// The program monitor over point programs that the user is editing: its memory read lists
// what the amplifier runs and leaves the user's programs, the editors and the edited state
// alone; with nothing edited, the store and the editors follow the amplifier.
#include "programs/prgope3_frm.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QPointer>

#include "platform/message_boxes.h"
#include "programs/prgope2_frm.h"
#include "programs/prgtest_frm.h"
#include "tests/programs/point_rig.h"

namespace tavrin {
namespace {

using Lines = std::vector<std::string>;

constexpr StepWord STOP = kStopWord;
constexpr StepWord SPN100 = 0x20000064, MOV10 = 0x2400000A, MOV20 = 0x24000014;
const std::string kRead = "SPN(100)\r\nMOV(10)\r\nSTOP\r\n";
const std::string kEdited = "TIM(9)\r\nSTOP\r\n";

class MonitorOverEdits : public ::testing::Test {
 protected:
  MonitorOverEdits() {
    rig.memory().statusWord = 0x00000006;  // the program test's pattern bit and devices
    rig.memory().storePrograms({{SPN100, MOV10, STOP}});
    rig.memory().selectedProgram = 0;
    data = rig.show<prgope2_frm>("prgope2_frm");
    rig.click(data, "Command3D1(0)");  // Read All
    rig.boxes.clear();
  }
  // Program 1's editor, opened from the program-data window.
  prgedit2_frm* editor() {
    data->Combo1->setCurrentIndex(0);
    rig.click(data, "Command3D1(2)");
    return openEditor(0);
  }
  prgedit2_frm* openEditor(int n) {
    for (prgedit2_frm* e : rig.area->findChildren<prgedit2_frm*>())
      if (e->EditorIndex == n && e->isOpen()) return e;
    return nullptr;
  }
  // Opens the program test and its monitor; the polls are left to the test.
  void openMonitor() {
    test = rig.show<prgtest_frm>("prgtest_frm");
    ASSERT_TRUE(test);
    test->Timer1->stop();
    rig.click(test, "Command3D1(1)");
    monitor = dynamic_cast<prgope3_frm*>(rig.windows.findWindow("prgope3_frm"));
    ASSERT_TRUE(monitor);
    monitor->Timer1->stop();
  }
  // The user clicks into the program test and back into the monitor.
  void activateMonitorAgain() {
    rig.windows.focusWindow("prgtest_frm");
    rig.flush();
    rig.windows.focusWindow("prgope3_frm");
    rig.flush();
    monitor->Timer1->stop();
    test->Timer1->stop();
  }
  Lines listing() {
    Lines lines;
    for (int i = 0; i < monitor->List1->count(); ++i) lines.push_back(monitor->List1->item(i)->text().toStdString());
    return lines;
  }
  Lines messagesBesidesTheTest() {
    Lines codes;
    for (const std::string& c : rig.messages())
      if (c != "0102") codes.push_back(c);
    return codes;
  }
  PointProgramState& s() { return rig.store(); }
  test::PointRig rig;
  QPointer<prgope2_frm> data;
  QPointer<prgtest_frm> test;
  QPointer<prgope3_frm> monitor;
};

struct EditCase {
  std::string name;
  bool applied;  // OK pressed: the edit is applied and in no file
  bool damaged;  // the memory's checksum does not match
};
class EditedPrograms : public MonitorOverEdits, public ::testing::WithParamInterface<EditCase> {};

TEST_P(EditedPrograms, SurviveTwoActivationsWhileTheListingShowsTheAmplifiersProgram) {
  const EditCase& c = GetParam();
  prgedit2_frm* e = editor();
  ASSERT_NE(e, nullptr);
  e->Text1->setPlainText(QString::fromStdString(kEdited).replace("\r\n", "\n"));
  if (c.applied) {
    rig.click(e, "Command3D1(3)");
    ASSERT_EQ(openEditor(0), nullptr);
  }
  const ProgramRecord before = s().ProgramStore[0];
  const int editedFlag = s().ProgramsEdited;
  ASSERT_EQ(editedFlag, c.applied ? -1 : 0);

  // The amplifier now runs another program 1.
  rig.memory().storePrograms({{MOV20, STOP}});
  if (c.damaged) rig.memory().memory[63] ^= 1;
  openMonitor();
  activateMonitorAgain();

  EXPECT_EQ(listing(), (Lines{"MOV(20)", "STOP"}));
  EXPECT_EQ(s().ProgramStore[0].Text, before.Text);
  EXPECT_EQ(s().ProgramStore[0].Words, before.Words);
  EXPECT_EQ(s().ProgramsEdited, editedFlag);
  EXPECT_EQ(messagesBesidesTheTest(), c.damaged ? (Lines{"0086", "0086"}) : Lines{});
  if (c.damaged) {
    // The damaged memory is offered for reference, once.
    EXPECT_EQ(data->Combo1->count(), 9);
    EXPECT_TRUE(EditorIsOpen(*rig.app, kCombinedListing));
  }
  if (!c.applied) {
    ASSERT_EQ(openEditor(0), e);
    EXPECT_EQ(e->text(), kEdited);
    EXPECT_TRUE(e->applyEnabled());
  }
  e = editor();
  ASSERT_NE(e, nullptr);
  EXPECT_EQ(e->text(), kEdited);

  // Closing the program-data window still offers to save the edits; Cancel keeps them.
  rig.boxes.clear();
  rig.boxes.answer(kButtonCancel);
  rig.click(data, "Command3D1(4)");
  EXPECT_EQ(rig.messages(), Lines{"0075"});
  EXPECT_TRUE(data);
  EXPECT_EQ(e->text(), kEdited);
}
INSTANTIATE_TEST_SUITE_P(Cases, EditedPrograms,
                         ::testing::Values(EditCase{"UnappliedEdit", false, false},
                                           EditCase{"AppliedEdit", true, false},
                                           EditCase{"UnappliedEditOverADamagedMemory", false, true},
                                           EditCase{"AppliedEditOverADamagedMemory", true, true}),
                         [](const auto& info) { return info.param.name; });

TEST_F(MonitorOverEdits, WithNothingEditedTheStoreAndTheEditorsFollowTheMemory) {
  prgedit2_frm* e = editor();
  ASSERT_NE(e, nullptr);
  rig.memory().storePrograms({{MOV20, STOP}});
  openMonitor();
  EXPECT_EQ(listing(), (Lines{"MOV(20)", "STOP"}));
  EXPECT_EQ(s().ProgramStore[0].Text, "MOV(20)\r\nSTOP\r\n");
  EXPECT_EQ(e->text(), "MOV(20)\r\nSTOP\r\n");
  EXPECT_FALSE(e->applyEnabled());
  EXPECT_EQ(s().ProgramsEdited, 0);
  EXPECT_TRUE(messagesBesidesTheTest().empty());

  // An edit typed meanwhile holds the programs from the next activation on.
  e->Text1->setPlainText("TIM(8)\nSTOP\n");
  rig.memory().storePrograms({{SPN100, STOP}});
  activateMonitorAgain();
  EXPECT_EQ(listing(), (Lines{"SPN(100)", "STOP"}));
  EXPECT_EQ(e->text(), "TIM(8)\r\nSTOP\r\n");
  EXPECT_TRUE(e->applyEnabled());
  EXPECT_EQ(s().ProgramStore[0].Text, "MOV(20)\r\nSTOP\r\n");
}

TEST_F(MonitorOverEdits, AFailedReadOverEditsListsNothingAndKeepsThem) {
  prgedit2_frm* e = editor();
  e->Text1->setPlainText("TIM(8)\nSTOP\n");
  rig.amp->on("5601", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('B'); });
  openMonitor();
  EXPECT_EQ(messagesBesidesTheTest(), (Lines{"0002", "0083"}));
  EXPECT_TRUE(listing().empty());
  EXPECT_TRUE(monitor);
  EXPECT_EQ(e->text(), "TIM(8)\r\nSTOP\r\n");
  EXPECT_EQ(s().ProgramStore[0].Text, kRead);
}

}  // namespace
}  // namespace tavrin
