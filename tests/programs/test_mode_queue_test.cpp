// The step-program run and the program test enter test mode through the same gate as the
// test windows: asked for while another window's confirmation is open, their entry waits for
// that entry to end, and then finds the amplifier in the other window's mode or free.
#include <gtest/gtest.h>

#include <QPointer>
#include <QPushButton>
#include <string>
#include <vector>

#include "core/child_window.h"
#include "platform/message_boxes.h"
#include "programs/prgope_frm.h"
#include "programs/register_point_programs.h"
#include "test_operation/register_test_operation.h"
#include "tests/programs/step_rig.h"
#include "tests/support/cases.h"
#include "tests/support/user_input.h"
#include "window_kit/test_mode_gate.h"

namespace tavrin {
namespace {

using Requests = std::vector<std::string>;

class GateRig : public test::StepRig {
 public:
  explicit GateRig(int kind) : StepRig(kind) {
    RegisterTestOperationWindows(factories());
    RegisterPointProgramWindows(factories());
  }
  void flush() {
    for (int i = 0; i < 3; ++i) {
      settle();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  // The keys of the requests since a mark.
  Requests keys(std::size_t from = 0) const {
    Requests out;
    for (std::size_t i = from; i < amp->log.size(); ++i) out.push_back(amp->log[i].key);
    return out;
  }
};

struct BehindCase {
  const char* name;
  int kind;
  const char* first;        // the test window whose confirmation is open
  const char* second;       // the window that asks for its entry meanwhile
  int firstAnswer;          // to the first window's confirmation
  const char* secondState;  // the key of the second window's test-mode state read
  Requests messages;
  bool secondStays;  // the second window entered and is open at the end
};

class EntryBehindAnother : public ::testing::TestWithParam<BehindCase> {};

// The run window starts a run, as a user's click does.
void StartRun(GateRig& rig, ChildForm* run) {
  auto* w = dynamic_cast<prgope_frm*>(run);
  ASSERT_NE(w, nullptr);
  rig.openProgram(w, rig.programFile("run.prg", "SPN(1)\r\n"));
  test::ClickAsUser(rig.find<QPushButton>(w, "Command3D1(0)"));
}

TEST_P(EntryBehindAnother, WaitsForItsTurn) {
  const BehindCase& c = GetParam();
  GateRig rig(c.kind);
  const bool stepRun = std::string(c.second) == "prgope_frm";
  // The run window is open already; its start asks for the entry.
  QPointer<ChildForm> second = stepRun ? dynamic_cast<ChildForm*>(rig.windows.showWindow(c.second)) : nullptr;
  bool asked = false;
  rig.boxes.answer(c.firstAnswer);
  rig.boxes.whileShown = [&](const MessageBoxRequest& box) {
    if (box.code != "0048" || asked) return;
    asked = true;
    if (stepRun) StartRun(rig, second);
    else second = dynamic_cast<ChildForm*>(rig.windows.showWindow(c.second));
    ASSERT_TRUE(second);
    EXPECT_TRUE(TestModeGate::Pending(*second));
    EXPECT_EQ(rig.amp->log.size(), 1u) << "the second entry began inside the first one's confirmation";
  };
  QPointer<QWidget> first = rig.windows.showWindow(c.first);
  const std::size_t firstEntryEnd = rig.amp->log.size();
  rig.flush();
  ASSERT_TRUE(asked);
  // The second entry began with its state read once the first had ended.
  const Requests after = rig.keys(firstEntryEnd);
  ASSERT_FALSE(after.empty());
  EXPECT_EQ(after[0], c.secondState);
  EXPECT_EQ(rig.messages(), c.messages);
  EXPECT_EQ(bool(first), c.firstAnswer == kButtonOk);
  EXPECT_EQ(bool(second), c.secondStays);
  if (second) {
    EXPECT_TRUE(second->holdsAmplifier());
  }
  rig.windows.closeAll();
  rig.flush();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EntryBehindAnother,
    ::testing::Values(
        // The JOG window took the amplifier: the run finds JOG mode and its window closes.
        BehindCase{"StepRunBehindJog", 1, "jogope_frm", "prgope_frm", kButtonOk, "0414", {"0048", "0043"}, false},
        // The JOG window let it go: the run asks, enters and runs its program.
        BehindCase{"StepRunBehindCancelledJog", 1, "jogope_frm", "prgope_frm", kButtonCancel, "0414",
                   {"0048", "0048"}, true},
        // The DO forced output took it: the program test reports mode 4 and closes.
        BehindCase{"ProgramTestBehindForcedOutput", 13, "doout_frm", "prgtest_frm", kButtonOk, "5011",
                   {"0048", "0046"}, false},
        BehindCase{"ProgramTestBehindCancelledForcedOutput", 13, "doout_frm", "prgtest_frm", kButtonCancel, "5011",
                   {"0048", "0102"}, true}),
    test::CaseName());

}  // namespace
}  // namespace tavrin
