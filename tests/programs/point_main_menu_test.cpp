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
#include "programs/prgope2_frm.h"
#include "programs/prgtest_frm.h"
#include "programs/register_point_programs.h"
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
