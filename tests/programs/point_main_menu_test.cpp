// The point-program windows reached through the main window: the Program menu, the File
// menu on the program-data window, and the program test in the Test-operation menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QLineEdit>
#include <memory>

#include "core/app.h"
#include "core/main_window.h"
#include "core/window_manager.h"
#include "programs/point_store.h"
#include "programs/prgedit2_frm.h"
#include "programs/prgope2_frm.h"
#include "programs/prgtest_frm.h"
#include "programs/register_point_programs.h"
#include "tests/support/main_window_rig.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

class MainMenuTest : public ::testing::Test {
 protected:
  MainMenuTest() : rig(13) {
    RegisterPointProgramWindows(rig.app->state<WindowFactories>());
    main = std::make_unique<mdimain_frm>(*rig.app);
    main->MDIForm_Load();
    main->show();
  }
  void flush() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  test::Rig rig;
  std::unique_ptr<mdimain_frm> main;
};

TEST_F(MainMenuTest, TheFileMenuOpensSavesAndPrintsTheProgramSet) {
  main->submenu_Click(9, 0);
  flush();
  auto* data = dynamic_cast<prgope2_frm*>(main->windows().findWindow("prgope2_frm"));
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(main->itemEnabled(1, 0));
  EXPECT_FALSE(main->topMenuEnabled(9));

  const std::string file = rig.file("set.pgf");
  test::WriteFile(file, "TIM(1)\r\nSTOP\r\nTIM(2)\r\nSTOP\r\n");
  rig.fileDialog.next = file;
  main->submenu_Click(1, 0);
  EXPECT_EQ(rig.app->core.ProgramFileLoaded, -1);
  EXPECT_EQ(rig.app->core.CurrentFileName, "");
  EXPECT_EQ(data->Panel3D2->text().toStdString(), file);
  EXPECT_EQ(PointPrograms(*rig.app).ProgramStore[1].Text, "TIM(2)\r\nSTOP\r\n");
  EXPECT_EQ(rig.fileDialog.requests.back().filter, "*.pgf|*.pgf|All File|*.*");

  const std::string copy = rig.file("copy.pgf");
  rig.fileDialog.next = copy;
  main->submenu_Click(1, 1);
  EXPECT_EQ(test::ReadFile(copy), "TIM(1)\r\nSTOP\r\nTIM(2)\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\n");

  main->submenu_Click(1, 2);
  EXPECT_EQ(rig.printer.files.size(), 1u);
  EXPECT_TRUE(rig.messages().empty());
}

struct FailedSetCase {
  std::string name;
  int item;  // File menu: 0 Open, 1 Save As
  std::string path;
  std::string content;  // of the file opened; none: no such file, or a save
  int failure;
  std::size_t editors;  // open afterwards
};

std::string Lines(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

class FailedSetFile : public MainMenuTest, public ::testing::WithParamInterface<FailedSetCase> {
 protected:
  void choose(int item, const std::string& path) {
    test::ChooseFileItem(rig, *main, item, path);
    flush();
  }
  // The window the File menu acts on is the active one.
  prgope2_frm* activateProgramData() {
    main->submenu_Click(9, 0);
    flush();
    return dynamic_cast<prgope2_frm*>(main->windows().findWindow("prgope2_frm"));
  }
  // The file name in every open program editor.
  std::vector<std::string> editorNames() {
    std::vector<std::string> names;
    for (prgedit2_frm* e : main->findChildren<prgedit2_frm*>())
      if (e->isOpen() && e->EditorIndex < kProgramCount) names.push_back(e->Panel3D3->text().toStdString());
    return names;
  }
};

// A load or save that fails keeps the programs: the program-data window, the open editors
// and the program test go on naming the set they hold.
TEST_P(FailedSetFile, LeavesEveryNameOfTheSetAtTheOldOne) {
  const FailedSetCase& c = GetParam();
  prgope2_frm* data = activateProgramData();
  ASSERT_NE(data, nullptr);
  const std::string held = rig.file("held.pgf");
  test::WriteFile(held, "TIM(1)\r\nSTOP\r\n");
  choose(0, held);
  data->Command3D1_Click(2);  // program 1's editor
  flush();
  ASSERT_EQ(editorNames(), std::vector<std::string>{held});
  ASSERT_EQ(activateProgramData(), data);
  rig.boxes.clear();

  const std::string path = rig.file(c.path);
  if (!c.content.empty()) test::WriteFile(path, c.content);
  choose(c.item, path);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0012"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "'" + path + "' (" + std::to_string(c.failure) + ")");
  EXPECT_EQ(data->Panel3D2->text().toStdString(), held);
  const std::vector<std::string> names = editorNames();
  EXPECT_EQ(names.size(), c.editors);
  for (const std::string& name : names) EXPECT_EQ(name, held);
  EXPECT_EQ(PointPrograms(*rig.app).ProgramSetFileName, held);
  EXPECT_EQ(PointPrograms(*rig.app).ProgramStore[0].Text, "TIM(1)\r\nSTOP\r\n");

  // A save that writes its file names that file everywhere.
  const std::string copy = rig.file("copy.pgf");
  ASSERT_EQ(activateProgramData(), data);
  choose(1, copy);
  EXPECT_EQ(data->Panel3D2->text().toStdString(), copy);
  for (const std::string& name : editorNames()) EXPECT_EQ(name, copy);
  EXPECT_EQ(PointPrograms(*rig.app).ProgramSetFileName, copy);
}
INSTANTIATE_TEST_SUITE_P(
    Choices, FailedSetFile,
    ::testing::Values(FailedSetCase{"OpenOfAMissingFile", 0, "gone.pgf", "", 53, 1},
                      // Program 2's errors open its editor before program 3 proves too long.
                      FailedSetCase{"OpenThatStopsPartWay", 0, "long.pgf",
                                    "STOP\r\nFOO\r\nSTOP\r\n" + Lines("TIM(1)\r\n", 61), 9, 2},
                      FailedSetCase{"SaveAsIntoAMissingFolder", 1, "nowhere/set.pgf", "", 75, 1}),
    [](const auto& info) { return info.param.name; });

TEST_F(MainMenuTest, TheProgramTestDisablesTheTestMenuWhileOpen) {
  main->submenu_Click(7, 6);
  flush();
  QWidget* test = main->windows().findWindow("prgtest_frm");
  ASSERT_NE(test, nullptr);
  EXPECT_FALSE(main->topMenuEnabled(6));
  main->submenu_Click(9, 1);
  flush();
  EXPECT_NE(main->windows().findWindow("indadr_frm"), nullptr);
  // Closing the main window runs every window's closing steps.
  main->close();
  flush();
  EXPECT_TRUE(main->topMenuEnabled(6));
  EXPECT_EQ(rig.app->state<ProgramTestState>().ProgramTestActive, 0);
}

}  // namespace
}  // namespace tavrin
