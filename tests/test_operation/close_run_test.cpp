// However a window that holds the amplifier is closed, and whatever it is doing then, the
// amplifier gets what the window's own stop and close send: first the stop of a run still
// going on, then the leave of test mode with its write-back, in order, at the station the
// window works with. The rig then checks that the amplifier is at rest.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "core/child_window.h"
#include "platform/message_boxes.h"
#include "programs/prgope_frm.h"
#include "programs/prgtest_frm.h"
#include "programs/register_point_programs.h"
#include "test_operation/register_test_operation.h"
#include "test_operation/test_mode_form.h"
#include "tests/programs/step_rig.h"
#include "tests/support/user_input.h"
#include "tests/test_operation/test_op_rig.h"
#include "tools/ampsim/step_programs_model.h"
#include "tools/ampsim/test_operation_model.h"
#include "window_kit/exchange_form.h"

namespace tavrin {
namespace {

using Requests = std::vector<std::string>;

// Every window that enters test mode, on a station kind at station 3.
class CloseRig : public test::StepRig {
 public:
  explicit CloseRig(int kind) : StepRig(kind, 3) {
    RegisterTestOperationWindows(factories());
    RegisterPointProgramWindows(factories());
  }
  // The requests since a mark, as command code and data.
  Requests since(std::size_t from) const {
    Requests out;
    for (std::size_t i = from; i < amp->log.size(); ++i) out.push_back(amp->log[i].command + amp->log[i].data);
    return out;
  }
  void flush() {
    for (int i = 0; i < 3; ++i) {
      settle();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // Presses a button of the window as a user does: as one of the window's handlers.
  void press(QWidget* w, const char* name) {
    auto* b = find<QPushButton>(w, name);
    ASSERT_NE(b, nullptr) << name;
    test::ClickAsUser(b);
  }
  // A tick of Timer1 or Timer2, delivered as the event loop delivers it: as a handler of the
  // window.
  void tick(ChildForm* w, int timer) {
    ChildForm::HandlerScope scope(w);
    if (timer == 2) dynamic_cast<TestModeForm*>(w)->Timer2_Timer();
    else dynamic_cast<ExchangeForm*>(w)->Timer1_Timer();
  }
};

// How the window is closed.
enum class By { CloseKey, CloseKeyTwice, CloseButton, Exit };
// What it is doing then.
enum class At {
  Idle,   // in test mode, nothing under way
  Run,    // its run goes on (a motor turns, outputs are forced, a program runs or is tested)
  InBox,  // inside the message box of a failed exchange of its run
};

struct Row {
  const char* name;
  const char* window;
  int kind;
  const char* closeButton;
  // Makes the opened window ready: in test mode, idle.
  std::function<void(CloseRig&, ChildForm*)> ready;
  // Brings the opened window into its run.
  std::function<void(CloseRig&, ChildForm*)> start;
  // Runs the window's run and closes it while it goes on (calls close at that moment); by
  // default: start, then close.
  std::function<void(CloseRig&, ChildForm*, const std::function<void()>&)> during;
  // Starts a run and makes its next exchange fail, so that its box opens.
  std::function<void(CloseRig&, ChildForm*)> failInRun;
  Requests stop;   // what a close sends first while a run goes on
  Requests leave;  // then, and alone when idle
};

void PrintTo(const Row& r, std::ostream* out) { *out << r.name; }

// The window's poll fails once: the link repeats the request three times, then its reply
// check shows "0002".
void FailNextPoll(CloseRig& rig, ChildForm* w, int timer) {
  rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');
  rig.tick(w, timer);
}

void Press(CloseRig&, ChildForm* w) {
  test::Mouse(w->findChild<QPushButton*>("Command3D2(0)"), QEvent::MouseButtonPress, Qt::LeftButton);
}

// The step-program run: a move that takes a few polls to end.
constexpr const char* kStepProgram = "SPN(1)\r\nMOV(5)\r\n";

void OpenProgram(CloseRig& rig, ChildForm* w) {
  auto* run = dynamic_cast<prgope_frm*>(w);
  ASSERT_NE(run, nullptr);
  rig.openProgram(run, rig.programFile("run.prg", kStepProgram));
  ASSERT_GT(run->List1->count(), 0);
}

// The run window of a step program, which has run once: in test mode, idle.
void RunProgramOnce(CloseRig& rig, ChildForm* w) {
  OpenProgram(rig, w);
  if (::testing::Test::HasFatalFailure()) return;
  rig.press(w, "Command3D1(0)");
  rig.flush();
  ASSERT_EQ(rig.amp->model<ampsim::StepProgramsModel>().testMode, '2');
}

// The requests of a station-kind window, as command code and data.
const Requests kLeave = {"9A051EA5", "9A0400000000", "9A061EA5", "9A071EA5", "9A010000"};
// The stop of a turning JOG motor on kinds 7 and 13: the stop pattern, then speed 0.
const Requests kJogStop = {"9A0400000302", "9A030000"};
const Requests kJogStop13 = {"9A0400003004", "9A030000"};
// The step-program run's stop (halt, a second later halt again), and its leave, which halts
// first.
const Requests kStepStop = {"E0021EA5", "E0021EA5"};
const Requests kStepLeave = {"E0021EA5", "E0031EA5", "E20000000000", "E0041EA5", "E0051EA5", "E0010000"};

const std::vector<Row>& Rows() {
  static const std::vector<Row> rows = {
      {"Jog", "jogope_frm", 7, "Command3D1(1)", nullptr, Press, nullptr,
       [](CloseRig& rig, ChildForm* w) {
         Press(rig, w);
         FailNextPoll(rig, w, 2);
       },
       kJogStop,
       // The JOG speed and the two acceleration parameters found at the entry go back.
       test::Concat(kLeave, {"9A030064", "9C20", "9D20100001F4", "9C21", "9D21100001F4"})},
      {"JogKind13", "jogope2_frm", 13, "Command3D1(1)", nullptr, Press, nullptr,
       [](CloseRig& rig, ChildForm* w) {
         Press(rig, w);
         FailNextPoll(rig, w, 2);
       },
       kJogStop13,
       // The inputs read for the warnings, the leave, the speed and acceleration parameters.
       test::Concat({"9B01"}, test::Concat(kLeave, {"9D0D300000C8", "9D28300003E8"}))},
      // A move ends by itself; closing leaves test mode, which ends a move under way.
      {"Positioning", "posope_frm", 7, "Command3D1(3)", nullptr,
       [](CloseRig& rig, ChildForm* w) { rig.press(w, "Command3D1(0)"); }, nullptr,
       [](CloseRig& rig, ChildForm* w) {
         rig.press(w, "Command3D1(0)");
         FailNextPoll(rig, w, 2);
       },
       {},
       // The first pattern bit, the leave, and the five move parameters found at the entry.
       test::Concat(test::Concat({"9A0400000000"}, kLeave),
                    {"9C30", "9D30100003E8", "9C31", "9D3110000064", "9C32", "9D3210000064", "9C33", "9D33140186A0",
                     "9C34", "9D3410000000"})},
      {"StepFeed", "stepsend_frm", 7, "Command3D1(2)", nullptr,
       [](CloseRig& rig, ChildForm* w) { rig.press(w, "Command3D1(0)"); }, nullptr,
       [](CloseRig& rig, ChildForm* w) {
         rig.press(w, "Command3D1(0)");
         FailNextPoll(rig, w, 2);
       },
       {}, test::Concat({"9A0400000000"}, kLeave)},
      // Outputs forced on: closing switches every output word off, then leaves.
      {"ForcedOutput", "doout_frm", 7, "Command3D1", nullptr,
       [](CloseRig& rig, ChildForm* w) {
         rig.tick(w, 1);
         rig.press(w, "Command3D2(0)");
         rig.tick(w, 1);
       },
       nullptr,
       [](CloseRig& rig, ChildForm* w) {
         rig.tick(w, 1);
         rig.press(w, "Command3D2(0)");
         FailNextPoll(rig, w, 1);
       },
       {}, {"9F1000000000", "9A051EA5", "9A061EA5", "9A071EA5", "9A010000"}},
      // Motor-less operation goes on after its window has closed: closing sends nothing.
      {"MotorLess", "motor_frm", 7, "Command3D1", nullptr,
       [](CloseRig& rig, ChildForm* w) { rig.press(w, "Command3D2"); }, nullptr,
       [](CloseRig& rig, ChildForm* w) {
         rig.press(w, "Command3D2");
         FailNextPoll(rig, w, 1);
       },
       {}, {}},
      // A close during a run ends the run at its next check; the closing then halts as the
      // stop button does, and leaves.
      {"StepProgram", "prgope_frm", 9, "Command3D1(3)", RunProgramOnce, nullptr,
       [](CloseRig& rig, ChildForm* w, const std::function<void()>& close) {
         // Inside the wait for the end of the move.
         rig.amp->model<ampsim::StepProgramsModel>().movePolls = 6;
         rig.onRequest("0415", [&rig, w, close](int n) {
           if (n == 2) QTimer::singleShot(0, w, close);
         });
         rig.press(w, "Command3D1(0)");
       },
       [](CloseRig& rig, ChildForm* w) {
         // The first step's exchange fails.
         rig.onRequest("0413", [&rig](int n) {
           if (n == 1) rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');
         });
         rig.press(w, "Command3D1(0)");
       },
       kStepStop, kStepLeave},
      // The poll of the program test: closing gives the first input word back its first
      // pattern bit alone, reads the inputs for its warnings and leaves.
      {"ProgramTest", "prgtest_frm", 13, "Command3D1(0)", nullptr, [](CloseRig& rig, ChildForm* w) { rig.tick(w, 1); },
       nullptr, [](CloseRig& rig, ChildForm* w) { FailNextPoll(rig, w, 1); }, {},
       {"6A0400000000", "1220", "6A051EA5", "6A0400000000", "6A061EA5", "8B000000"}},
  };
  return rows;
}

class CloseDuringRun : public ::testing::TestWithParam<std::tuple<Row, At, By>> {};

TEST_P(CloseDuringRun, SendsTheStopThenTheLeaveInOrder) {
  const auto& [row, at, by] = GetParam();
  CloseRig rig(row.kind);
  QPointer<ChildForm> w = dynamic_cast<ChildForm*>(rig.windows.showWindow(row.window));
  rig.flush();
  ASSERT_TRUE(w);
  if (row.ready) row.ready(rig, w);
  if (::testing::Test::HasFatalFailure()) return;
  // Motor-less operation holds it once started.
  EXPECT_EQ(w->holdsAmplifier(), std::string(row.window) != "motor_frm");
  QPointer<QMdiSubWindow> frame = w->frame();
  std::size_t mark = 0;
  bool closed = false;
  auto close = [&] {
    ASSERT_FALSE(closed) << "closed twice";
    closed = true;
    mark = rig.amp->log.size();
    switch (by) {
      case By::CloseKey: frame->close(); break;
      case By::CloseKeyTwice:
        frame->close();
        QTimer::singleShot(0, [frame] {
          if (frame) frame->close();
        });
        break;
      case By::CloseButton: rig.press(w, row.closeButton); break;
      case By::Exit: rig.windows.closeAll(); break;
    }
  };
  switch (at) {
    case At::Idle: close(); break;
    case At::Run:
      if (row.during) {
        row.during(rig, w, close);
      } else {
        row.start(rig, w);
        close();
      }
      break;
    case At::InBox:
      rig.boxes.whileShown = [&](const MessageBoxRequest& box) {
        if (box.code == "0002" && !closed) close();
      };
      row.failInRun(rig, w);
      break;
  }
  rig.flush();
  ASSERT_TRUE(closed);
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.windows.loadedChildCount(), 0);
  EXPECT_EQ(rig.since(mark), at == At::Idle ? row.leave : test::Concat(row.stop, row.leave));
}

std::string Name(const ::testing::TestParamInfo<std::tuple<Row, At, By>>& info) {
  static const char* const at[] = {"Idle", "Run", "InBox"};
  static const char* const by[] = {"CloseKey", "CloseKeyTwice", "CloseButton", "Exit"};
  return std::string(std::get<0>(info.param).name) + "_" + at[static_cast<int>(std::get<1>(info.param))] + "_" +
         by[static_cast<int>(std::get<2>(info.param))];
}

INSTANTIATE_TEST_SUITE_P(Table, CloseDuringRun,
                         ::testing::Combine(::testing::ValuesIn(Rows()),
                                            ::testing::Values(At::Idle, At::Run, At::InBox),
                                            ::testing::Values(By::CloseKey, By::CloseKeyTwice, By::CloseButton,
                                                              By::Exit)),
                         Name);

}  // namespace
}  // namespace tavrin
