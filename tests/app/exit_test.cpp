// File > Exit under the real main window, against the simulated amplifier: the program ends
// only after every window's closing steps have run, and a window that keeps its unsaved work
// open keeps the program running.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiSubWindow>
#include <QPointer>

#include "core/main_window.h"
#include "core/window_manager.h"
#include "platform/message_boxes.h"
#include "programs/point_store.h"
#include "programs/prgtest_frm.h"
#include "programs/step_program.h"
#include "tests/app/every_window.h"
#include "tests/support/rig.h"
#include "tools/ampsim/test_operation_model.h"

namespace tavrin {
namespace {

using Requests = std::vector<std::string>;

class UnderMainWindow {
 protected:
  explicit UnderMainWindow(int kind) : rig(kind) {
    if (KindProfile(kind).isStation()) rig.app->core.StationNumber = 0;
    test::RegisterEveryWindow(rig.app->state<WindowFactories>());
    test::FillUnitTables(*rig.app);
    main = std::make_unique<mdimain_frm>(*rig.app);
    main->exitProgram = [this] { ++exits; };
    main->MDIForm_Load();
    main->show();
  }
  int mode() { return rig.amp->model<ampsim::TestOperationModel>().mode; }
  // Whether a window holds the amplifier in a test mode or the program test.
  bool held() { return mode() != 0 || rig.app->state<ProgramTestState>().ProgramTestActive == 1; }
  std::size_t mark() const { return rig.amp->log.size(); }
  Requests requestsSince(std::size_t from) const {
    Requests out;
    for (std::size_t i = from; i < rig.amp->log.size(); ++i) out.push_back(rig.amp->log[i].command + rig.amp->log[i].data);
    return out;
  }
  void flush() {
    for (int i = 0; i < 3; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  QWidget* open(int menu, int item, const char* name) {
    main->submenu(menu, item)->trigger();
    flush();
    return main->windows().findWindow(name);
  }
  void exit() {
    main->submenu(1, 3)->trigger();
    flush();
  }
  test::Rig rig;
  std::unique_ptr<mdimain_frm> main;
  int exits = 0;
};

struct TestWindowCase {
  const char* name;
  int kind;
  int item;  // of the Test-operation menu
};

class ExitFromTestWindow : public UnderMainWindow, public ::testing::TestWithParam<TestWindowCase> {
 protected:
  ExitFromTestWindow() : UnderMainWindow(GetParam().kind) {}
};

// Exit sends exactly what closing the window sends, and the amplifier is out of test mode.
TEST_P(ExitFromTestWindow, LeavesTestModeBeforeTheProgramEnds) {
  const auto& c = GetParam();
  QPointer<QWidget> window = open(7, c.item, c.name);
  ASSERT_TRUE(window);
  ASSERT_TRUE(held());
  std::size_t from = mark();
  static_cast<ChildForm*>(window.data())->frame()->close();
  flush();
  const Requests closing = requestsSince(from);
  ASSERT_FALSE(closing.empty());
  ASSERT_FALSE(held());

  window = open(7, c.item, c.name);
  ASSERT_TRUE(window);
  ASSERT_TRUE(held());
  rig.boxes.clear();
  from = mark();
  exit();
  EXPECT_EQ(requestsSince(from), closing);
  EXPECT_FALSE(held());
  EXPECT_FALSE(window);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(main->isVisible());
  EXPECT_TRUE(rig.messages().empty());
}
INSTANTIATE_TEST_SUITE_P(Windows, ExitFromTestWindow,
                         ::testing::Values(TestWindowCase{"jogope_frm", 1, 0}, TestWindowCase{"posope_frm", 1, 1},
                                           TestWindowCase{"doout_frm", 1, 3}, TestWindowCase{"stepsend_frm", 3, 5},
                                           TestWindowCase{"jogope2_frm", 13, 0}, TestWindowCase{"prgtest_frm", 13, 6}),
                         [](const auto& info) { return std::string(info.param.name); });

// Exit chosen while a window's handler still runs (inside the JOG window's confirmation box):
// the window closes once its entry has returned, with its closing steps, and then the program
// ends.
class ExitDuringAHandler : public UnderMainWindow, public ::testing::Test {
 protected:
  ExitDuringAHandler() : UnderMainWindow(1) {}
};

TEST_F(ExitDuringAHandler, EndsOnceTheWindowHasClosed) {
  rig.boxes.whileShown = [this](const MessageBoxRequest& box) {
    if (box.code == "0048") main->submenu(1, 3)->trigger();
  };
  QPointer<QWidget> jog = open(7, 0, "jogope_frm");
  flush();
  EXPECT_FALSE(jog);
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(main->isVisible());
  EXPECT_EQ(mode(), 0);
  const Requests sent = requestsSince(0);
  ASSERT_GE(sent.size(), 5u);
  EXPECT_EQ(Requests(sent.end() - 5, sent.end()),
            (Requests{"9A051EA5", "9A0400000000", "9A061EA5", "9A071EA5", "9A010000"}));
}

struct UnsavedCase {
  const char* name;
  int kind;
  int menu, item;        // opens the program window
  const char* testName;  // a test window opened after it
  const char* message;   // asks about the unsaved work
  int keep;              // the answer that keeps the window open
  int drop;              // the answer that lets it close
};

class ExitWithUnsavedWork : public UnderMainWindow, public ::testing::TestWithParam<UnsavedCase> {
 protected:
  ExitWithUnsavedWork() : UnderMainWindow(GetParam().kind) {}
  void markEdited() {
    if (std::string(GetParam().name) == "prgope_frm") rig.app->state<StepProgramState>().edited = 1;
    else PointPrograms(*rig.app).ProgramsEdited = 1;
  }
};

TEST_P(ExitWithUnsavedWork, KeepingTheWorkCancelsTheExit) {
  const auto& c = GetParam();
  QPointer<QWidget> program = open(c.menu, c.item, c.name);
  QPointer<QWidget> test = open(7, 0, c.testName);
  ASSERT_TRUE(program && test);
  ASSERT_NE(mode(), 0);
  markEdited();
  rig.boxes.clear();
  std::size_t from = mark();
  rig.boxes.answer(c.keep);
  exit();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{c.message});
  EXPECT_EQ(exits, 0);
  EXPECT_TRUE(main->isVisible());
  EXPECT_TRUE(program);
  EXPECT_TRUE(test);
  EXPECT_NE(mode(), 0);  // the test window still holds the amplifier
  EXPECT_TRUE(requestsSince(from).empty());

  rig.boxes.clear();
  from = mark();
  rig.boxes.answer(c.drop);
  exit();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{c.message});
  EXPECT_EQ(exits, 1);
  EXPECT_FALSE(program);
  EXPECT_FALSE(test);
  EXPECT_EQ(mode(), 0);
  EXPECT_FALSE(requestsSince(from).empty());
}
INSTANTIATE_TEST_SUITE_P(
    Windows, ExitWithUnsavedWork,
    ::testing::Values(UnsavedCase{"prgope_frm", 1, 7, 4, "jogope_frm", "0036", kButtonOk, kButtonCancel},
                      UnsavedCase{"prgope2_frm", 13, 9, 0, "jogope2_frm", "0075", kButtonCancel, kButtonNo}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrin
