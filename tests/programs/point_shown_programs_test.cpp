// What the point-program editors show is what the program store holds: a read of a damaged
// memory empties the store and every open editor with it, so that Write All and Save As then
// take exactly what the editors show.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLineEdit>
#include <QPointer>

#include "platform/message_boxes.h"
#include "programs/point_transfer.h"
#include "programs/prgope2_frm.h"
#include "programs/prgope3_frm.h"
#include "programs/prgtest_frm.h"
#include "tests/programs/point_rig.h"

namespace tavrin {
namespace {

constexpr StepWord STOP = kStopWord;
constexpr StepWord SPN100 = 0x20000064, MOV10 = 0x2400000A;

enum class Reader { Monitor, ReadAll };
enum class Finish { WriteAll, SaveAs };

struct DamagedCase {
  std::string name;
  Reader reader;
  Finish finish;
};

class DamagedMemoryWithEditorsOpen : public ::testing::TestWithParam<DamagedCase> {
 protected:
  DamagedMemoryWithEditorsOpen() {
    rig.memory().statusWord = 0x00000006;  // the program test's pattern bit and devices
    rig.memory().selectedProgram = 0;
    data = rig.show<prgope2_frm>("prgope2_frm");
    // A set opened from a file: program 1 TIM(7), program 3 TIM(3).
    test::WriteFile(rig.file("set.pgf"), "TIM(7)\r\nSTOP\r\nSTOP\r\nTIM(3)\r\nSTOP\r\n");
    rig.app->core.CurrentFileName = rig.file("set.pgf");
    data->Panel3D2->setText(QString::fromStdString(rig.file("set.pgf")));
    data->openFileRoutine();
    rig.app->core.CurrentFileName.clear();
  }
  prgedit2_frm* edit(int n) {
    data->Combo1->setCurrentIndex(n);
    rig.click(data, "Command3D1(2)");
    for (prgedit2_frm* e : rig.area->findChildren<prgedit2_frm*>())
      if (e->EditorIndex == n && e->isOpen()) return e;
    return nullptr;
  }
  // What the user sees of program n: its open editor's text, else what an editor would open
  // with.
  std::string shown(int n) {
    return EditorIsOpen(*rig.app, n) ? EditorText(*rig.app, n) : rig.program(n).Text;
  }
  void readDamagedMemory(Reader reader) {
    if (reader == Reader::ReadAll) {
      rig.click(data, "Command3D1(0)");
      return;
    }
    QPointer<prgtest_frm> test = rig.show<prgtest_frm>("prgtest_frm");
    ASSERT_TRUE(test);
    ASSERT_EQ(rig.messages(), std::vector<std::string>{"0102"});  // the program test's warning
    rig.boxes.clear();
    test->Timer1->stop();
    rig.click(test, "Command3D1(1)");
    auto* monitor = dynamic_cast<prgope3_frm*>(rig.windows.findWindow("prgope3_frm"));
    ASSERT_TRUE(monitor);
    monitor->Timer1->stop();
    rig.click(test, "Command3D1(0)");  // the program test closes with its monitor
    ASSERT_FALSE(rig.isOpen("prgope3_frm"));
  }
  test::PointRig rig;
  QPointer<prgope2_frm> data;
};

TEST_P(DamagedMemoryWithEditorsOpen, WriteAllAndSaveAsTakeWhatTheEditorsShow) {
  const DamagedCase& c = GetParam();
  prgedit2_frm* one = edit(0);
  prgedit2_frm* three = edit(2);
  ASSERT_TRUE(one && three);
  ASSERT_EQ(one->text(), "TIM(7)\r\nSTOP\r\n");
  ASSERT_FALSE(one->applyEnabled());

  rig.memory().storePrograms({{SPN100, MOV10, STOP}});
  rig.memory().memory[63] ^= 1;
  readDamagedMemory(c.reader);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0086"});

  // The store is empty, and so is every open editor, with nothing to apply.
  for (prgedit2_frm* e : {one, three}) {
    EXPECT_EQ(e->text(), "STOP\r\n") << e->EditorIndex;
    EXPECT_FALSE(e->applyEnabled()) << e->EditorIndex;
  }
  for (int n = 0; n < kProgramCount; ++n) EXPECT_EQ(shown(n), "STOP\r\n") << n;
  EXPECT_FALSE(AnyProgramEdited(*rig.app));
  // The damaged memory stays on offer for reference.
  EXPECT_TRUE(EditorIsOpen(*rig.app, kCombinedListing));

  // The user types a program into editor 3 and does not apply it.
  three->Text1->setPlainText("TIM(3)\nSTOP\n");
  ASSERT_TRUE(three->applyEnabled());
  std::string expected;
  for (int n = 0; n < kProgramCount; ++n) expected += shown(n);
  rig.boxes.clear();

  if (c.finish == Finish::WriteAll) {
    rig.click(data, "Command3D1(1)");
    ASSERT_EQ(rig.messages(), (std::vector<std::string>{"0089", "0080"}));
    // Read back without touching the programs in memory: the amplifier holds what was shown,
    // under a checksum that matches.
    ProgramMemoryTransfer check(*rig.app, ProgramMemoryTransfer::Variant::ProgramData);
    check.commands = LoadProgramWindowCommands(*rig.app);
    check.CompareMode = -1;
    check.ReadAllPrograms();
    EXPECT_EQ(check.ChecksumMismatch, 0);
    std::string held;
    for (int n = 0; n < kProgramCount; ++n) held += rig.program(n).WorkText;
    EXPECT_EQ(held, expected);
  } else {
    rig.app->core.CurrentFileName = rig.file("saved.pgf");
    data->saveFileRoutine();
    rig.app->core.CurrentFileName.clear();
    EXPECT_TRUE(rig.messages().empty());
    EXPECT_EQ(test::ReadFile(rig.file("saved.pgf")), expected);
  }
  EXPECT_EQ(one->text(), "STOP\r\n");
  EXPECT_EQ(three->text(), "TIM(3)\r\nSTOP\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedMemoryWithEditorsOpen,
                         ::testing::Values(DamagedCase{"MonitorThenWriteAll", Reader::Monitor, Finish::WriteAll},
                                           DamagedCase{"MonitorThenSaveAs", Reader::Monitor, Finish::SaveAs},
                                           DamagedCase{"ReadAllThenWriteAll", Reader::ReadAll, Finish::WriteAll},
                                           DamagedCase{"ReadAllThenSaveAs", Reader::ReadAll, Finish::SaveAs}),
                         [](const auto& info) { return info.param.name; });

// Write All applies the compiled texts: an edit without its STOP line is shown with the STOP
// that the amplifier now holds, and Save As then saves that.
TEST(WriteAllWithEditorsOpen, TheEditorsShowTheProgramsAsWritten) {
  test::PointRig rig;
  QPointer<prgope2_frm> data = rig.show<prgope2_frm>("prgope2_frm");
  data->Combo1->setCurrentIndex(1);
  rig.click(data, "Command3D1(2)");
  prgedit2_frm* two = nullptr;
  for (prgedit2_frm* e : rig.area->findChildren<prgedit2_frm*>())
    if (e->EditorIndex == 1 && e->isOpen()) two = e;
  ASSERT_TRUE(two);
  two->Text1->setPlainText("TIM(7)");
  rig.click(data, "Command3D1(1)");
  ASSERT_EQ(rig.messages(), (std::vector<std::string>{"0089", "0080"}));
  EXPECT_EQ(rig.memory().memory[1], 0x02000007u);
  EXPECT_EQ(rig.memory().memory[2], STOP);
  EXPECT_EQ(two->text(), "TIM(7)\r\nSTOP\r\n");
  EXPECT_FALSE(two->applyEnabled());
  EXPECT_EQ(rig.program(1).Text, two->text());
}

}  // namespace
}  // namespace tavrin
