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
#include "graphs/graph_data.h"
#include "tests/app/busy_window_rig.h"
#include "tests/app/every_window.h"
#include "tests/support/rig.h"
#include "tools/ampsim/step_programs_model.h"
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

namespace tavrin {
namespace {

using test::BusyWindowRig;

struct ReadBackExit {
  const char* name;
  int answer;  // to the run window's question
  bool ends;
};

class ExitTwiceDuringTheReadBack : public ::testing::TestWithParam<ReadBackExit> {};

// File > Exit typed twice while the waveform window reads its samples back, with the
// step-program run window's listing edited: one request. The waveform window closes once its
// read-back has stopped, then the run window asks once, and its answer decides.
TEST_P(ExitTwiceDuringTheReadBack, AsksTheEditedWindowOnceAndItsAnswerDecides) {
  BusyWindowRig rig(1);
  rig.window = "graph_frm";
  rig.item = {3, 2};
  rig.questionCode = "0036";
  rig.closingAnswer = GetParam().answer;
  rig.second = test::Second::ExitTwice;
  QPointer<QWidget> graph = rig.open(rig.item);
  ASSERT_TRUE(graph);
  rig.app->state<GraphData>().GraphDigitalCodes[0] = "00";
  rig.app->state<GraphData>().GraphAnalogCodes[0] = "80";
  rig.app->state<GraphData>().TriggerCode = "FF";
  rig.open({7, 4});
  QPointer<QWidget> run = rig.main->windows().findWindow("prgope_frm");
  ASSERT_TRUE(run);
  rig.press(run, "Command3D1(2)");  // Edit: the listing now counts as edited
  rig.flush();
  rig.open(rig.item);  // the waveform window comes to the front
  rig.fireAtRequest("0606", 10);
  rig.press(graph, "Command3D2(1)");
  rig.flush();

  ASSERT_TRUE(rig.fired());
  EXPECT_FALSE(graph);
  EXPECT_EQ(rig.asked["0036"], 1);
  EXPECT_FALSE(rig.exitInsideQuestion);
  EXPECT_EQ(rig.exits, GetParam().ends ? 1 : 0);
  EXPECT_EQ(bool(run), !GetParam().ends);
  // Nothing left over ends the program later.
  rig.flush();
  EXPECT_EQ(rig.exits, GetParam().ends ? 1 : 0);
}
INSTANTIATE_TEST_SUITE_P(Answers, ExitTwiceDuringTheReadBack,
                         ::testing::Values(ReadBackExit{"Close", kButtonCancel, true},
                                           ReadBackExit{"KeepOpen", kButtonOk, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// An Exit that waits for a window's held close ends when that window keeps its work: no later
// retry ends the program, and a new Exit asks again.
TEST(HeldExit, ARefusalEndsTheRequest) {
  BusyWindowRig rig(1);
  rig.window = "prgope_frm";
  rig.item = {7, 4};
  rig.questionCode = "0036";
  rig.closingAnswer = kButtonOk;  // keeps the window open
  rig.second = test::Second::Exit;
  QPointer<QWidget> run = rig.open(rig.item);
  ASSERT_TRUE(run);
  test::WriteFile(rig.file("run.prg"), "MOV(5)\r\nSPN(1)\r\n");
  rig.fileDialog.next = rig.file("run.prg");
  rig.main->submenu(1, 0)->trigger();
  rig.app->state<StepProgramState>().edited = 1;
  rig.amp->model<ampsim::StepProgramsModel>().movePolls = 6;
  rig.fireAtRequest("0415", 2);
  rig.press(run, "Command3D1(0)");
  rig.flush();
  ASSERT_TRUE(rig.fired());
  EXPECT_EQ(rig.asked["0036"], 1);
  EXPECT_TRUE(run);
  rig.flush();
  EXPECT_EQ(rig.exits, 0);

  rig.closingAnswer = kButtonCancel;
  rig.main->submenu(1, 3)->trigger();
  rig.flush();
  EXPECT_EQ(rig.asked["0036"], 2);
  EXPECT_FALSE(run);
  EXPECT_EQ(rig.exits, 1);
}

// Exit chosen inside a box that no window's handler shows (the main window's own "0052"):
// every window closes at once, but the program ends only once the box has its answer.
TEST(HeldExit, WaitsForAnOpenBox) {
  BusyWindowRig rig(4);
  rig.window = "monidsp_frm";
  QPointer<QWidget> monitor = rig.open({3, 0});
  ASSERT_TRUE(monitor);
  int exitsInBox = -1;
  rig.onBox = [&](const MessageBoxRequest& box) {
    if (box.code != "0052") return;
    rig.main->submenu(1, 3)->trigger();
    exitsInBox = rig.exits;
  };
  rig.main->submenu(3, 2)->trigger();
  rig.flush();
  EXPECT_EQ(exitsInBox, 0);
  EXPECT_FALSE(monitor);
  EXPECT_EQ(rig.exits, 1);
}

}  // namespace
}  // namespace tavrin
