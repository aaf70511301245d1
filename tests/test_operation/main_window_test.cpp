// The test windows under the real main window: opened from the Test-operation menu, and left
// when the main window closes, by its close button or by File > Exit.
#include <gtest/gtest.h>

#include <QAction>
#include <QPointer>

#include "core/main_window.h"
#include "core/window_manager.h"
#include "test_operation/jogope_frm.h"
#include "test_operation/register_test_operation.h"
#include "tests/support/rig.h"
#include "tests/test_operation/test_op_rig.h"
#include "tools/ampsim/test_operation_model.h"

namespace tavrin {
namespace {

using Requests = std::vector<std::string>;

// Fixture that runs the real main window over a rig of the given kind. It registers the
// test-operation window factories on the app state first, then creates, loads and shows the main
// window.
class UnderMainWindow : public ::testing::Test {
 protected:
  explicit UnderMainWindow(int kind = 1) : rig(kind) {
    RegisterTestOperationWindows(rig.app->state<WindowFactories>());
    main = std::make_unique<mdimain_frm>(*rig.app);
    // The exit hook only counts its calls, so a test can check that File > Exit ran it exactly
    // once.
    main->exitProgram = [this] { ++exits; };
    main->MDIForm_Load();
    main->show();
  }
  // Joins command and data of each logged request from index from on. A test takes the log size as
  // a mark before an action and compares only what that action sent.
  Requests requestsSince(std::size_t from) {
    Requests out;
    for (std::size_t i = from; i < rig.amp->log.size(); ++i)
      out.push_back(rig.amp->log[i].command + rig.amp->log[i].data);
    return out;
  }
  // Triggers an item of top menu 7 and finds the window by its object name, which is null when no
  // such window opened. Test-mode forms get both timers stopped at once, so that only the test's
  // own calls drive them.
  QWidget* open(int item, const char* name) {
    main->submenu(7, item)->trigger();
    QWidget* w = main->windows().findWindow(name);
    if (auto* form = dynamic_cast<TestModeForm*>(w)) {
      form->Timer1->stop();
      form->Timer2->stop();
    }
    return w;
  }
  test::Rig rig;
  std::unique_ptr<mdimain_frm> main;
  int exits = 0;
};

// Opening the jog window puts the model in mode 1. File > Exit, item 3 of menu 1, must call the
// exit hook once, send exactly the leave requests, bring the mode back to 0 and hide the main
// window.
TEST_F(UnderMainWindow, FileExitLeavesTestModeAsClosingTheMainWindowDoes) {
  QPointer<QWidget> jog = open(0, "jogope_frm");
  ASSERT_TRUE(jog);
  auto& model = rig.amp->model<ampsim::TestOperationModel>();
  EXPECT_EQ(model.mode, 1);
  const std::size_t mark = rig.amp->log.size();
  main->submenu(1, 3)->trigger();
  QApplication::processEvents();
  EXPECT_EQ(exits, 1);
  EXPECT_EQ(requestsSince(mark), test::LeaveRequests());
  EXPECT_EQ(model.mode, 0);
  EXPECT_FALSE(main->isVisible());
}

// After Command3D2 the model is in mode 3. Closing the main window destroys the window, so the
// QPointer goes null, yet it sends nothing and the mode stays 3.
TEST_F(UnderMainWindow, MotorlessWindowSendsNothingWhenTheMainWindowCloses) {
  QPointer<QWidget> motor = open(2, "motor_frm");
  ASSERT_TRUE(motor);
  motor->findChild<QPushButton*>("Command3D2")->click();
  auto& model = rig.amp->model<ampsim::TestOperationModel>();
  EXPECT_EQ(model.mode, 3);
  const std::size_t mark = rig.amp->log.size();
  EXPECT_TRUE(main->close());
  QApplication::processEvents();
  EXPECT_FALSE(motor);
  EXPECT_TRUE(requestsSince(mark).empty());
  EXPECT_EQ(model.mode, 3);
}

class UnderMainWindow13 : public UnderMainWindow {
 protected:
  UnderMainWindow13() : UnderMainWindow(13) {}
};

// Kind 13 maps the jog item to jogope2_frm, so no jogope_frm exists. Top menu 6 stays disabled
// while that window is open and comes back once the main window closes, with mode 0.
TEST_F(UnderMainWindow13, JogItemOpensTheKind13WindowWhichDisablesTheMenuWhileOpen) {
  QPointer<QWidget> jog = open(0, "jogope2_frm");
  ASSERT_TRUE(jog);
  EXPECT_FALSE(main->topMenuEnabled(6));
  EXPECT_EQ(main->windows().findWindow("jogope_frm"), nullptr);
  EXPECT_TRUE(main->close());
  QApplication::processEvents();
  EXPECT_TRUE(main->topMenuEnabled(6));
  EXPECT_EQ(rig.amp->model<ampsim::TestOperationModel>().mode, 0);
}

}  // namespace
}  // namespace tavrin
