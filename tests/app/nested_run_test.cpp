// A run started inside another window's wait: sampling a waveform of a program run is what the
// two windows are for. Whatever the user does to end one of them (File > Exit, Ctrl+F4 on either
// window, the stop button of either), its stop reaches the amplifier within a few seconds of
// simulated time, not when the other run happens to end; a window asked to close has closed by
// then, and the other window is left as it was. Once every window has closed, the amplifier is
// at rest.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <cstdint>
#include <functional>
#include <limits>
#include <string>
#include <tuple>
#include <vector>

#include "graphs/graph_frm.h"
#include "programs/prgope_frm.h"
#include "platform/message_boxes.h"
#include "programs/point_store.h"
#include "tests/app/busy_window_rig.h"
#include "tests/app/run_windows.h"
#include "tests/programs/step_rig.h"
#include "tests/support/user_input.h"
#include "window_kit/exchange_form.h"
#include "tools/ampsim/graphs_model.h"
#include "tools/ampsim/point_programs_model.h"
#include "tools/ampsim/step_programs_model.h"
#include "tools/ampsim/test_operation_model.h"

namespace tavrin {
namespace {

using test::BusyWindowRig;
using test::MenuItem;

// Simulated time that each request takes: a wait of the amplifier lasts as many requests as
// the simulated amplifier keeps it going.
constexpr int kRequestMs = 50;
// What the user waits at most for a stop or a close to take effect.
constexpr std::int64_t kBoundMs = 5'000;
// Past this, the simulated amplifier ends every wait by itself, so that a cell that does not
// end its runs still ends (and fails its bound).
constexpr std::int64_t kValveMs = 120'000;

enum class Action { Exit, CloseOuter, CloseInner, StopOuter, StopInner };

const char* ActionName(Action a) {
  switch (a) {
    case Action::Exit: return "Exit";
    case Action::CloseOuter: return "CloseOuter";
    case Action::CloseInner: return "CloseInner";
    case Action::StopOuter: return "StopOuter";
    case Action::StopInner: return "StopInner";
  }
  return "?";
}

// A window with a run, as the outer or the inner one.
struct RunWindow {
  const char* name;
  MenuItem item;
  const char* window;
  // "": the run is started by its preparation; "Timer1": a tick of the window's poll.
  const char* startButton;
  const char* stopButton;   // "": the window has no stop
  const char* stopKey;      // the request its stop sends
  // The run waits with the event loop turning, polling with this request; "": the amplifier
  // carries the run out while the window's timer polls.
  const char* waitKey;
  // Opens the window and makes it ready; the simulated amplifier keeps the run's wait going
  // for far longer than the bound.
  std::function<void(BusyWindowRig&)> prepare;
  // The simulated amplifier carries the run out.
  std::function<bool(BusyWindowRig&)> underWay;
  // The wait has sent its request this often when the user does the next thing.
  int waits = 3;
};

bool SamplingArmed(BusyWindowRig& rig) { return rig.amp->model<ampsim::GraphsModel>().armed; }
bool StepRunInTestMode(BusyWindowRig& rig) { return rig.amp->model<ampsim::StepProgramsModel>().testMode == '2'; }
bool MotorRunning(BusyWindowRig& rig) { return rig.amp->model<ampsim::TestOperationModel>().running(); }
bool ProgramUnderTest(BusyWindowRig& rig) { return rig.amp->model<ampsim::PointProgramsModel>().testMode == '5'; }

// Opens a window from its menu item.
QWidget* Open(BusyWindowRig& rig, MenuItem item, const char* window) {
  rig.window = window;
  return rig.open(item);
}

void OpenWaveform(BusyWindowRig& rig) {
  auto* w = dynamic_cast<graph_frm*>(Open(rig, {3, 2}, "graph_frm"));
  ASSERT_NE(w, nullptr);
  test::ChooseChannelsAndNoTrigger(rig, w);
  ASSERT_TRUE(rig.messages().empty());
}

void PrepareSampling(BusyWindowRig& rig) {
  OpenWaveform(rig);
  rig.amp->model<ampsim::GraphsModel>().statusesAfterStart.assign(2'000, 2);
}

void PrepareReadBack(BusyWindowRig& rig) {
  OpenWaveform(rig);
  rig.amp->model<ampsim::GraphsModel>().statusesAfterStart = {2};
}

void PrepareStepProgram(BusyWindowRig& rig, const std::string& program) {
  ASSERT_NE(test::OpenEditedStepProgram(rig, program), nullptr);
  ASSERT_TRUE(rig.messages().empty());
}

void PrepareStepMove(BusyWindowRig& rig) {
  PrepareStepProgram(rig, "MOV(5000)\r\n");
  rig.amp->model<ampsim::StepProgramsModel>().movePolls = 2'000;
}

void PrepareStepSync(BusyWindowRig& rig) {
  PrepareStepProgram(rig, "SYNC(30)\r\n");
  rig.amp->model<ampsim::StepProgramsModel>().statusWords = {0};
}

// A test window entered (its "0048" answered) and, with `start`, its run started.
void PrepareTestRun(BusyWindowRig& rig, MenuItem item, const char* window,
                    const std::function<void(QWidget*)>& start = {}) {
  QWidget* w = Open(rig, item, window);
  ASSERT_NE(w, nullptr);
  if (start) start(w);
  rig.flush();
}

const RunWindow kSampling{"Sampling", {3, 2}, "graph_frm", "Command3D2(1)", "Command3D2(2)", "0607", "0604",
                          PrepareSampling, SamplingArmed};
// The stop button is disabled while the samples are read back.
const RunWindow kReadBack{"ReadBack", {3, 2}, "graph_frm", "Command3D2(1)", "", "", "0606", PrepareReadBack,
                          SamplingArmed};
const RunWindow kStepMove{"StepMove", {7, 4}, "prgope_frm", "Command3D1(0)", "Command3D1(1)", "0408", "0415",
                          PrepareStepMove, StepRunInTestMode};
const RunWindow kStepSync{"StepSync", {7, 4}, "prgope_frm", "Command3D1(0)", "Command3D1(1)", "0408", "0407",
                          PrepareStepSync, StepRunInTestMode};
const RunWindow kFeed{"Feed", {7, 5}, "stepsend_frm", "", "", "", "",
                      [](BusyWindowRig& rig) {
                        PrepareTestRun(rig, {7, 5}, "stepsend_frm", [&rig](QWidget* w) {
                          w->findChild<QLineEdit*>("Text1")->setText("3");
                          rig.press(w, "Command3D1(0)");
                        });
                      },
                      MotorRunning};
const RunWindow kPositioning{"Positioning", {7, 1}, "posope_frm", "", "", "", "",
                             [](BusyWindowRig& rig) {
                               PrepareTestRun(rig, {7, 1}, "posope_frm",
                                              [&rig](QWidget* w) { rig.press(w, "Command3D1(0)"); });
                             },
                             MotorRunning};
// The program test's monitor: its poll shows the step the program under test has reached and
// lets the user interface work before it returns.
const RunWindow kProgramMonitor{"ProgramMonitor", {7, 6}, "prgope3_frm", "Timer1", "", "", "5023",
                                [](BusyWindowRig& rig) {
                                  // A program in the amplifier's memory: a monitor of none closes.
                                  auto& memory = rig.amp->model<ampsim::PointProgramsModel>();
                                  memory.storePrograms({{0x20000064, kStopWord}});  // SPN(100), STOP
                                  memory.selectedProgram = 0;
                                  PrepareTestRun(rig, {7, 6}, "prgtest_frm",
                                                 [&rig](QWidget* w) { rig.press(w, "Command3D1(1)"); });
                                },
                                ProgramUnderTest, 1};
// Entered, its move started inside the other window's wait.
const RunWindow kPositioningMove{"PositioningMove", {7, 1}, "posope_frm", "Command3D1(0)", "", "", "",
                                 [](BusyWindowRig& rig) { PrepareTestRun(rig, {7, 1}, "posope_frm"); }, MotorRunning};
const RunWindow kProgramTest{"ProgramTest", {7, 6}, "prgtest_frm", "", "", "", "",
                             [](BusyWindowRig& rig) {
                               PrepareTestRun(rig, {7, 6}, "prgtest_frm");
                             },
                             ProgramUnderTest};

struct Nesting {
  int kind;
  bool machineAdd;
  RunWindow outer, inner;
};

void PrintTo(const Nesting& n, std::ostream* out) { *out << n.outer.name << "_" << n.inner.name; }

const std::vector<Nesting>& Nestings() {
  static const std::vector<Nesting> all{
      {1, false, kSampling, kStepMove},  {1, false, kSampling, kStepSync},    {1, false, kReadBack, kStepMove},
      {1, false, kStepMove, kSampling},  {1, false, kStepSync, kSampling},    {1, false, kStepMove, kReadBack},
      {7, false, kFeed, kSampling},      {1, false, kPositioning, kSampling}, {13, true, kProgramTest, kSampling},
      {1, false, kSampling, kPositioningMove},  {13, true, kProgramMonitor, kSampling},
  };
  return all;
}

const std::vector<Action>& EveryAction() {
  static const std::vector<Action> all{Action::Exit, Action::CloseOuter, Action::CloseInner, Action::StopOuter,
                                       Action::StopInner};
  return all;
}

class NestedRun : public ::testing::TestWithParam<std::tuple<Nesting, Action, bool>> {
 protected:
  NestedRun() : rig(nesting().kind, nesting().machineAdd) {}
  const Nesting& nesting() const { return std::get<0>(GetParam()); }
  Action action() const { return std::get<1>(GetParam()); }
  // The inner run's window was opened first: File > Exit closes it first.
  bool innerFirst() const { return std::get<2>(GetParam()); }

  ChildForm* form(const char* name) const { return dynamic_cast<ChildForm*>(rig.main->windows().findWindow(name)); }
  // Starts a window's run as the user or its timer does: a click of its button, or a tick of
  // its poll, delivered as one of its handlers.
  void start(ChildForm* w, const char* button) {
    if (std::string(button) != "Timer1") return rig.press(w, button);
    ChildForm::HandlerScope scope(w);
    dynamic_cast<ExchangeForm&>(*w).Timer1_Timer();
  }
  std::int64_t now() const { return rig.clock.nowMs(); }
  bool after(std::int64_t since, std::int64_t span) const { return since >= 0 && now() - since > span; }
  // Requests of `key` the amplifier has received since the action.
  int sinceAction(const std::string& key) const {
    int n = 0;
    for (std::size_t i = actionLog; i < rig.amp->log.size(); ++i) n += rig.amp->log[i].key == key;
    return n;
  }

  // The simulated amplifier ends every wait by itself.
  void endEveryWait() {
    rig.amp->model<ampsim::GraphsModel>().statuses.clear();
    auto& steps = rig.amp->model<ampsim::StepProgramsModel>();
    steps.pollsLeft = 0;
    steps.movePolls = 0;
    steps.statusWords = {0xFFFFFFFFu};
  }

  void act() {
    // Both runs are under way: the inner one started inside the outer one's wait.
    EXPECT_TRUE(nesting().outer.underWay(rig)) << "the outer run has ended";
    EXPECT_TRUE(nesting().inner.underWay(rig)) << "the inner run is not under way";
    actionAt = now();
    actionLog = rig.amp->log.size();
    const RunWindow& target =
        action() == Action::CloseOuter || action() == Action::StopOuter ? nesting().outer : nesting().inner;
    target_ = form(target.window);
    other_ = form((target_ == outer_ ? nesting().inner : nesting().outer).window);
    ASSERT_NE(target_, nullptr);
    switch (action()) {
      case Action::Exit: rig.main->submenu(1, 3)->trigger(); break;
      case Action::CloseOuter:
      case Action::CloseInner: target_->frame()->close(); break;
      case Action::StopOuter:
      case Action::StopInner: rig.press(target_, target.stopButton); break;
    }
  }

  // What the action was for has come about: the program has ended, the window has closed, the
  // stop has reached the amplifier.
  bool reached() const {
    switch (action()) {
      case Action::Exit: return rig.exits > 0;
      case Action::CloseOuter:
      case Action::CloseInner: return !target_ || target_->closed();
      case Action::StopOuter: return sinceAction(nesting().outer.stopKey) > 0;
      case Action::StopInner: return sinceAction(nesting().inner.stopKey) > 0;
    }
    return false;
  }

  void note() {
    if (actionAt < 0 || reachedAt >= 0 || !reached()) return;
    reachedAt = now();
    otherOpenAtGoal = other_ && !other_->closed();
    // The user then closes what is left, one window after the other.
    QTimer::singleShot(0, rig.main.get(), [this] {
      for (ChildForm* w : {outer_.data(), inner_.data()})
        if (w && !w->closed()) w->frame()->close();
    });
  }

  BusyWindowRig rig;
  QPointer<ChildForm> outer_, inner_, target_, other_;
  std::int64_t actionAt = -1, reachedAt = -1, startAt = -1;
  std::size_t actionLog = 0;
  bool otherOpenAtGoal = false;
  // Halts the amplifier had received since the action when "0036" showed (-1: not shown).
  int haltsBeforeQuestion = -1;
};

TEST_P(NestedRun, EndsWithinItsBoundAndLeavesTheAmplifierAtRest) {
  const Nesting& n = nesting();
  rig.questionCode = "0036";
  rig.closingAnswer = kButtonCancel;
  for (const RunWindow* w : innerFirst() ? std::vector{&n.inner, &n.outer} : std::vector{&n.outer, &n.inner}) {
    w->prepare(rig);
    if (HasFatalFailure()) return;
    rig.boxes.clear();
  }
  outer_ = form(n.outer.window);
  inner_ = form(n.inner.window);
  ASSERT_NE(outer_, nullptr);
  ASSERT_NE(inner_, nullptr);
  rig.amp->log.clear();
  rig.boxes.clear();

  int outerWaits = 0, innerWaits = 0;
  bool innerStarted = false, acted = false;
  auto startInner = [this, &acted] {
    if (inner_) start(inner_, nesting().inner.startButton);
    // A run the amplifier carries out has begun once its button has returned.
    if (nesting().inner.waitKey[0] == '\0' && !acted) {
      acted = true;
      QTimer::singleShot(0, rig.main.get(), [this] { act(); });
    }
  };
  rig.onRequest = [&](const ampsim::Request& r) {
    rig.clock.advance(kRequestMs);
    if (after(startAt, kValveMs) || after(actionAt, kValveMs)) endEveryWait();
    if (!innerStarted && r.key == n.outer.waitKey && ++outerWaits == n.outer.waits) {
      innerStarted = true;
      QTimer::singleShot(0, rig.main.get(), startInner);
    }
    if (innerStarted && !acted && r.key == n.inner.waitKey && ++innerWaits == n.inner.waits) {
      acted = true;
      QTimer::singleShot(0, rig.main.get(), [this] { act(); });
    }
    note();
  };
  rig.onBox = [&](const MessageBoxRequest& box) {
    if (box.code == "0036" && actionAt >= 0 && haltsBeforeQuestion < 0) haltsBeforeQuestion = sinceAction("0408");
  };
  auto exitProgram = rig.main->exitProgram;
  rig.main->exitProgram = [&, exitProgram] {
    exitProgram();
    note();
  };
  for (ChildForm* w : {outer_.data(), inner_.data()})
    QObject::connect(w, &ChildForm::closeEnded, rig.main.get(), [this] { note(); });

  startAt = now();
  if (n.outer.startButton[0] != '\0') {
    start(outer_, n.outer.startButton);
  } else {
    // The amplifier carries the outer run out: the inner one starts while it moves.
    innerStarted = true;
    startInner();
  }
  rig.flush();

  ASSERT_TRUE(acted) << "the inner run never reached the moment of the action";
  ASSERT_GE(reachedAt, 0) << ActionName(action()) << " never took effect";
  EXPECT_LE(reachedAt - actionAt, kBoundMs) << ActionName(action()) << " took effect only after the other run";
  if (action() != Action::Exit) {
    EXPECT_TRUE(otherOpenAtGoal) << "the window the user left alone has gone";
  }
  if (action() == Action::Exit) {
    EXPECT_EQ(rig.exits, 1);
    EXPECT_EQ(rig.main->windows().loadedChildCount(), 0);
    EXPECT_EQ(rig.amp->unrest(), "") << "the tool ended with the amplifier still going";
  }
  // The step program's run, however it was ended, had been halted (halt, a second, halt)
  // before its window asked about the edited listing.
  if (haltsBeforeQuestion >= 0) {
    EXPECT_GE(haltsBeforeQuestion, 2) << "the question came before the run's halts";
  }
  rig.closeEverything();
}

std::string CellName(const ::testing::TestParamInfo<std::tuple<Nesting, Action, bool>>& info) {
  const Nesting& n = std::get<0>(info.param);
  return std::string(n.outer.name) + "_" + n.inner.name + "_" + ActionName(std::get<1>(info.param)) +
         (std::get<2>(info.param) ? "_InnerOpenedFirst" : "_OuterOpenedFirst");
}

// Every action on every nesting, with either window opened first, but the stop of a window
// that has none.
std::vector<std::tuple<Nesting, Action, bool>> Cells() {
  std::vector<std::tuple<Nesting, Action, bool>> cells;
  for (const Nesting& n : Nestings())
    for (Action a : EveryAction()) {
      const RunWindow& target = a == Action::StopOuter ? n.outer : n.inner;
      if ((a == Action::StopOuter || a == Action::StopInner) && target.stopButton[0] == '\0') continue;
      for (bool innerFirst : {false, true}) cells.emplace_back(n, a, innerFirst);
    }
  return cells;
}

INSTANTIATE_TEST_SUITE_P(Table, NestedRun, ::testing::ValuesIn(Cells()), CellName);

// ------------------------------------------------------------------ a new start after an end

// A step program's run that the user has ended stays ended when Start is pressed again while
// its handler is still on the stack: alone, Start comes back while the ended run still waits
// for its move's end; beneath the waveform's sampling, the ended run's handler waits there until
// the sampling and its read-back are over. The new run moves exactly as the program says, once,
// and the ended run sends nothing after its end.
enum class Ending { Stop, Shift, CloseOk, CloseCancel, ExitRefused };

const char* EndingName(Ending e) {
  switch (e) {
    case Ending::Stop: return "Stop";
    case Ending::Shift: return "Shift";
    case Ending::CloseOk: return "CloseOk";
    case Ending::CloseCancel: return "CloseCancel";
    case Ending::ExitRefused: return "ExitRefused";
  }
  return "?";
}

class RestartAfterEnd : public ::testing::TestWithParam<std::tuple<Ending, bool>> {
 protected:
  RestartAfterEnd() : rig(1) {}
  Ending ending() const { return std::get<0>(GetParam()); }
  bool beneathSampling() const { return std::get<1>(GetParam()); }
  prgope_frm* runWindow() const { return dynamic_cast<prgope_frm*>(rig.main->windows().findWindow("prgope_frm")); }
  ampsim::StepProgramsModel& steps() { return rig.amp->model<ampsim::StepProgramsModel>(); }

  void end(prgope_frm* w) {
    actionLog = rig.amp->log.size();
    actionAt = rig.clock.nowMs();
    // The moves of the new run end after two polls; the halts end the one under way.
    steps().movePolls = 2;
    switch (ending()) {
      case Ending::Stop: rig.press(w, "Command3D1(1)"); break;
      case Ending::Shift: {
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
        QApplication::sendEvent(w->List1, &press);
        break;
      }
      case Ending::CloseOk:
      case Ending::CloseCancel: w->frame()->close(); break;
      case Ending::ExitRefused: rig.main->submenu(1, 3)->trigger(); break;
    }
    // Where the window asks "0036", the user answers it first.
    if (!asks()) restarter.start();
  }
  bool asks() const { return ending() == Ending::CloseOk || ending() == Ending::ExitRefused; }

  // The user starts the program again at the first moment they can: the start button once it
  // is enabled, or, once the window has gone, its menu item, File > Open and the start button.
  void tryRestart() {
    prgope_frm* w = runWindow();
    if (!w || w->leaving()) {
      rig.main->submenu(7, 4)->trigger();
      return;
    }
    if (w->List1->count() == 0) {
      rig.fileDialog.next = rig.file("run.prg");
      rig.main->submenu(1, 0)->trigger();
      return;
    }
    auto* start = w->findChild<QPushButton*>("Command3D1(0)");
    if (!start->isEnabled()) return;
    restarter.stop();
    restarted = true;
    test::ClickAsUser(start);
  }

  // The step program's requests from `from` on, without the status poll (which is also the
  // entry's state read), each poll collapsed with the same poll just before it.
  std::vector<std::string> stepRequests(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < rig.amp->log.size(); ++i) {
      const ampsim::Request& r = rig.amp->log[i];
      if (r.key.compare(0, 2, "04") != 0 || r.key == "0414") continue;
      std::string s = r.key + (r.rest.empty() ? "" : " " + r.rest);
      const bool poll = r.key == "0413" || r.key == "0415";
      if (poll && !out.empty() && out.back() == s) continue;
      out.push_back(s);
    }
    return out;
  }

  BusyWindowRig rig;
  QTimer restarter;
  bool restarted = false;
  std::size_t actionLog = 0;
  std::int64_t actionAt = -1;
};

TEST_P(RestartAfterEnd, TheEndedRunSendsNothingMoreAndTheNewRunMovesOnce) {
  rig.questionCode = "0036";
  rig.closingAnswer = ending() == Ending::CloseCancel ? kButtonCancel : kButtonOk;
  if (beneathSampling()) {
    OpenWaveform(rig);
    if (HasFatalFailure()) return;
    // Some 20 s of sampling, then the read-back.
    rig.amp->model<ampsim::GraphsModel>().statusesAfterStart.assign(400, 2);
  }
  PrepareStepProgram(rig, "SPN(1)\r\nMOV(200)\r\nMOV(50)\r\n");
  if (HasFatalFailure()) return;
  QPointer<prgope_frm> first = runWindow();
  ASSERT_NE(first, nullptr);
  auto* waveform = dynamic_cast<graph_frm*>(rig.main->windows().findWindow("graph_frm"));
  steps().movePolls = 100'000;
  rig.amp->log.clear();
  rig.boxes.clear();

  restarter.setInterval(0);
  QObject::connect(&restarter, &QTimer::timeout, rig.main.get(), [this] { tryRestart(); });
  int movePolls = 0, samplingPolls = 0;
  const std::int64_t startAt = rig.clock.nowMs();
  rig.onRequest = [&](const ampsim::Request& r) {
    rig.clock.advance(kRequestMs);
    if (rig.clock.nowMs() - startAt > kValveMs) {
      rig.amp->model<ampsim::GraphsModel>().statuses.clear();
      steps().movePolls = 0;
      steps().pollsLeft = 0;
    }
    // The first run waits for its MOV(200): the user samples it, or ends the run.
    if (actionAt < 0 && r.key == "0415" && ++movePolls == 3) {
      if (waveform) QTimer::singleShot(0, rig.main.get(), [&] { rig.press(waveform, "Command3D2(1)"); });
      else QTimer::singleShot(0, rig.main.get(), [&] { end(first); });
    }
    if (actionAt < 0 && r.key == "0604" && ++samplingPolls == 3)
      QTimer::singleShot(0, rig.main.get(), [&] { end(first); });
  };
  rig.onBox = [&](const MessageBoxRequest& box) {
    if (box.code == "0036" && actionAt >= 0 && asks()) restarter.start();
  };
  rig.press(first, "Command3D1(0)");
  for (int i = 0; i < 20 && !(restarted && steps().moves.size() >= 3 && rig.amp->unrest().find("move") == std::string::npos); ++i)
    rig.flush();
  // The sampling ends; the handlers beneath it return.
  rig.amp->model<ampsim::GraphsModel>().statuses.clear();
  rig.flush();

  ASSERT_GE(actionAt, 0) << "the run was never ended";
  ASSERT_TRUE(restarted) << "Start never came back";
  EXPECT_EQ(steps().moves, (std::vector<std::int32_t>{200, 200, 50}))
      << "the ended run moved again, or the new run did not move as the program says";

  const std::vector<std::string> preamble = test::kOlderPreamble;
  const std::vector<std::string> moves = {"0413", "0404 0001", "0413", "0406 000000C8", "0415",
                                          "0413", "0406 00000032", "0415"};
  std::vector<std::string> expected;
  switch (ending()) {
    case Ending::Stop:
    case Ending::Shift: expected = test::Concat({test::kStopHalts, {"0415"}, preamble, moves}); break;
    case Ending::CloseOk:
    case Ending::ExitRefused: expected = test::Concat({test::kStopHalts, preamble, moves}); break;
    case Ending::CloseCancel:
      // The window closed and left test mode; the new window enters it again.
      expected = test::Concat({test::kStopHalts, test::kLeave, {"0407", "0405 00000000"}, preamble, moves});
      break;
  }
  EXPECT_EQ(stepRequests(actionLog), expected);
  if (ending() != Ending::CloseCancel) {
    EXPECT_EQ(runWindow(), first.data()) << "the window the user kept has gone";
  }
  EXPECT_EQ(rig.exits, 0);

  rig.closingAnswer = kButtonCancel;
  rig.closeEverything();
  EXPECT_EQ(rig.amp->unrest(), "");
}

INSTANTIATE_TEST_SUITE_P(
    Table, RestartAfterEnd,
    ::testing::Combine(::testing::Values(Ending::Stop, Ending::Shift, Ending::CloseOk, Ending::CloseCancel,
                                         Ending::ExitRefused),
                       ::testing::Bool()),
    [](const ::testing::TestParamInfo<std::tuple<Ending, bool>>& info) {
      return std::string(EndingName(std::get<0>(info.param))) +
             (std::get<1>(info.param) ? "_BeneathSampling" : "_Alone");
    });

}  // namespace
}  // namespace tavrin
