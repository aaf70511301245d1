#include <gtest/gtest.h>

#include <algorithm>

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMouseEvent>
#include <QTimer>

#include "core/app.h"
#include "platform/message_boxes.h"
#include "tests/programs/step_rig.h"
#include "tests/support/cases.h"
#include "tests/support/user_input.h"

namespace tavrin {
namespace {

using test::Concat;
using test::kLeave;
using test::kOlderEntry;
using test::kOlderPreamble;
using test::kStopHalts;
using test::StepRig;

class RunTest : public ::testing::Test {
 protected:
  explicit RunTest(int kind = 1) : rig(kind) {}
  // Opens the run window with a program and clears the amplifier's log.
  prgope_frm* openWith(const std::string& program) {
    form = rig.open();
    EXPECT_NE(form, nullptr);
    rig.openProgram(form, rig.programFile("test.prg", program));
    rig.amp->log.clear();
    return form;
  }
  void start() { rig.click(form, "Command3D1(0)"); }
  bool enabled(const char* button) { return rig.find<QPushButton>(form, button)->isEnabled(); }
  void pressKey(int key, Qt::KeyboardModifiers modifiers) {
    QKeyEvent press(QEvent::KeyPress, key, modifiers);
    QApplication::sendEvent(form->List1, &press);
  }

  StepRig rig;
  QPointer<prgope_frm> form;
};

// ------------------------------------------------------------------ the exchanges of a run

struct KindCase {
  int kind;
  std::vector<std::string> steps;  // after entry and preamble
  int settleMs;                    // each of the two settle delays of a move
};
class RunByKindTest : public ::testing::TestWithParam<KindCase> {};

TEST_P(RunByKindTest, EntersTestModeSendsThePreambleAndRunsTheSteps) {
  const KindCase& c = GetParam();
  StepRig rig(c.kind);
  prgope_frm* form = rig.open();
  ASSERT_NE(form, nullptr);
  rig.openProgram(form, rig.programFile("k.prg", "SPN(100)\r\nMOV(-2)\r\n"));
  rig.amp->log.clear();
  rig.boxes.clear();
  const auto t0 = rig.clock.nowMs();
  rig.click(form, "Command3D1(0)");
  EXPECT_EQ(rig.sent(), Concat({kOlderEntry, kOlderPreamble, c.steps}));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0048"});
  EXPECT_EQ(rig.clock.nowMs() - t0, 2 * c.settleMs);
  EXPECT_EQ(rig.sim().moves, std::vector<std::int32_t>{-2});
  EXPECT_EQ(rig.sim().speed, 100u);
  EXPECT_TRUE(form->Timer1->isActive());
  EXPECT_TRUE(rig.find<QPushButton>(form, "Command3D1(0)")->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, RunByKindTest,
    ::testing::Values(
        // The older kinds wait for bit 1 of the ready word before each step and for a zero
        // distance at the end of a move.
        KindCase{1, {"0413", "0404 0064", "0413", "0406 FFFFFFFE", "0415", "0415"}, 450},
        // Kind 2 has no ready wait.
        KindCase{2, {"0404 0064", "0406 FFFFFFFE", "0415", "0415"}, 450},
        // Kinds 3 and 8 ask for the end of a move with the data number "0A" sent as "A".
        KindCase{3, {"0413", "0404 0064", "0413", "0406 FFFFFFFE", "0416", "0416"}, 50},
        KindCase{8, {"0413", "0404 0064", "0413", "0406 FFFFFFFE", "0416", "0416"}, 50}),
    test::CaseName());

struct ShortEndCase {
  int kind;
  const char* dataNumber;  // of the end-of-move entry of kinds 3 and 8
  const char* sent;
};
class ShortEndOfMoveTest : public ::testing::TestWithParam<ShortEndCase> {};

// Only a leading zero of the data number is dropped; a number of two digits goes out whole.
TEST_P(ShortEndOfMoveTest, SendsTheDataNumberWithoutItsLeadingZero) {
  const ShortEndCase& c = GetParam();
  StepRig rig(c.kind);
  rig.patchCommandTable("0416 E3 0A", std::string("0416 E3 ") + c.dataNumber);
  prgope_frm* form = rig.open();
  ASSERT_NE(form, nullptr);
  rig.openProgram(form, rig.programFile("m.prg", "MOV(5)\r\n"));
  rig.amp->log.clear();
  rig.click(form, "Command3D1(0)");
  std::vector<std::string> endOfMove;
  for (const ampsim::Request& r : rig.amp->log)
    if (r.key == "0416") endOfMove.push_back(r.data);
  EXPECT_EQ(endOfMove, (std::vector<std::string>{c.sent, c.sent}));
  EXPECT_EQ(rig.sim().moves, std::vector<std::int32_t>{5});
}

INSTANTIATE_TEST_SUITE_P(Cases, ShortEndOfMoveTest,
                         ::testing::Values(ShortEndCase{3, "0A", "A"}, ShortEndCase{8, "1A", "1A"},
                                           ShortEndCase{3, "F0", "F0"}),
                         test::CaseName());

TEST(RunNewerKind, PatternAndReadyBitsComeFromTheBitPositions) {
  StepRig rig(5);
  // Kind 5 with status bit 2, stop-pattern bits 2, 8 and 9, and the second read bit 6.
  std::string bitpos = test::ReadFile(rig.file("bitpos.dat"));
  bitpos.replace(4 * 20, 18, "2  8  9  1  2  6  ");
  test::WriteFile(rig.file("bitpos.dat"), bitpos);
  rig.sim().statusWords = {0x4};
  rig.sim().readyWord = 0x40;
  rig.sim().notReadyPolls = 1;
  prgope_frm* form = rig.open();
  rig.openProgram(form, rig.programFile("k.prg", "SPN(7)\r\n"));
  rig.amp->log.clear();
  rig.click(form, "Command3D1(0)");
  EXPECT_EQ(rig.sent(), (std::vector<std::string>{"0414", "0407", "0405 00000004", "0408 1EA5", "0401 1EA5",
                                                  "0402 0002", "0405 00000304", "0413", "0413", "0404 0007"}));
}

TEST_F(RunTest, EveryPassRunsTheStepsAndSelectsTheirLines) {
  openWith("TIMES(2)\r\nSPN(100)\r\nMOV(1000)\r\n");
  start();
  const std::vector<std::string> pass = {"0413", "0404 0064", "0413", "0406 000003E8", "0415", "0415"};
  EXPECT_EQ(rig.sent(), Concat({kOlderEntry, kOlderPreamble, pass, pass}));
  EXPECT_EQ(rig.selected, (std::vector<int>{0, 1, 2, 0, 1, 2}));
  EXPECT_EQ(rig.sim().moves, (std::vector<std::int32_t>{1000, 1000}));
}

TEST_F(RunTest, TimesAloneRunsItsPassesWithoutSteps) {
  openWith("TIMES(3)");
  start();
  EXPECT_EQ(rig.sent(), Concat({kOlderEntry, kOlderPreamble}));
  EXPECT_EQ(rig.selected, (std::vector<int>{0, 0, 0}));
}

TEST_F(RunTest, StopEndsThePassAndTheNextPassBegins) {
  openWith("TIMES(2)\r\nSPN(1)\r\nSTOP\r\nSPN(2)\r\n");
  start();
  const std::vector<std::string> pass = {"0413", "0404 0001", "0413"};
  EXPECT_EQ(rig.sent(), Concat({kOlderEntry, kOlderPreamble, pass, pass}));
  EXPECT_EQ(rig.selected, (std::vector<int>{0, 1, 2, 0, 1, 2}));
}

TEST_F(RunTest, SyncWaitsForItsBitAnd99WaitsForNothing) {
  openWith("SYNC(99)\r\nSYNC(31)\r\n");
  // The entry reads the first word; then bit 31 is clear once and set next.
  rig.sim().statusWords = {0, 0x7FFFFFFF, 0x80000000};
  start();
  EXPECT_EQ(rig.sent(), Concat({kOlderEntry, kOlderPreamble, {"0413", "0413", "0407", "0407"}}));
}

TEST_F(RunTest, TimPollsUntilItsSecondsHavePassed) {
  openWith("TIM(2)\r\n");
  rig.onRequest("0412", [this](int) { rig.clock.advance(700); });
  start();
  EXPECT_EQ(rig.sent(), Concat({kOlderEntry, kOlderPreamble, {"0413", "0412", "0412", "0412"}}));
}

TEST_F(RunTest, ASecondStartBeginsWithThePreamble) {
  openWith("SPN(1)\r\n");
  start();
  rig.amp->log.clear();
  start();
  EXPECT_EQ(rig.sent(), Concat({kOlderPreamble, {"0413", "0404 0001"}}));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0048"});
}

TEST_F(RunTest, AnEmptyListingStartsNothing) {
  form = rig.open();
  start();
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_TRUE(rig.messages().empty());
}

// ------------------------------------------------------------------ refusals and failures

struct RefusedEntry {
  char testMode;
  int confirmAnswer;
  const char* message;
};
class RefusedRunEntryTest : public ::testing::TestWithParam<RefusedEntry> {};

TEST_P(RefusedRunEntryTest, ClosesTheWindowWithoutEnteringTestMode) {
  StepRig rig;
  prgope_frm* form = rig.open();
  rig.openProgram(form, rig.programFile("p.prg", "SPN(1)\r\n"));
  rig.amp->log.clear();
  rig.sim().testMode = GetParam().testMode;
  rig.boxes.answer(GetParam().confirmAnswer);
  rig.click(form, "Command3D1(0)");
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{GetParam().message});
  // Nothing beyond the state read: no preamble, and no leaving on the way out.
  EXPECT_EQ(rig.sent(), std::vector<std::string>{"0414"});
  // The other test mode was set up here, for a window that is not there: it is not the run's
  // to end.
  rig.sim().testMode = '0';
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedRunEntryTest,
                         ::testing::Values(RefusedEntry{'1', kButtonOk, "0043"},
                                           RefusedEntry{'5', kButtonOk, "0047"},
                                           RefusedEntry{'0', kButtonCancel, "0048"}),
                         test::CaseName());

TEST_F(RunTest, AFailedExchangeEndsTheRunAndTheWindowStays) {
  openWith("SPN(1)\r\nSPN(2)\r\n");
  rig.onRequest("0413", [this](int n) {
    if (n == 1) rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');
  });
  start();
  // The link sends the request three times before it gives up.
  EXPECT_EQ(rig.sent(), Concat({kOlderEntry, kOlderPreamble, {"0413", "0404 0001", "0404 0001", "0404 0001"}}));
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0048", "0002"}));
  EXPECT_TRUE(rig.isOpen("prgope_frm"));
  EXPECT_TRUE(enabled("Command3D1(0)"));
  EXPECT_TRUE(enabled("Command3D1(2)"));
  // Still in test mode: the window holds the amplifier until it closes.
  EXPECT_TRUE(form->holdsAmplifier());
}

TEST_F(RunTest, AnEntryThatFailsLetsTheAmplifierGo) {
  openWith("SPN(1)\r\n");
  rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');  // the state read
  start();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  EXPECT_TRUE(rig.isOpen("prgope_frm"));
  EXPECT_FALSE(form->holdsAmplifier());
  EXPECT_TRUE(enabled("Command3D1(0)"));
}

TEST_F(RunTest, AnAlarmOnsetDuringARunEndsTheRun) {
  openWith("SPN(1)\r\nSPN(2)\r\n");
  rig.onRequest("0413", [this](int n) {
    if (n == 1) rig.amp->raiseAlarm("16");
  });
  start();
  // The speed is answered with the alarm letter: the notice reads the alarm, the run ends.
  EXPECT_EQ(rig.sent(), Concat({kOlderEntry, kOlderPreamble, {"0413", "0404 0001", "1001"}}));
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0048", "0004"}));
  EXPECT_TRUE(rig.isOpen("prgope_frm"));
  EXPECT_TRUE(enabled("Command3D1(0)"));
}

TEST_F(RunTest, TheStatusPollStopsAtAnAlarmAndClosesTheWindowWhenItFails) {
  openWith("SPN(1)\r\n");
  start();
  ASSERT_TRUE(form->Timer1->isActive());
  rig.amp->log.clear();
  form->Timer1_Timer();
  EXPECT_EQ(rig.sent(), std::vector<std::string>{"0414"});
  EXPECT_TRUE(form->Timer1->isActive());

  rig.amp->raiseAlarm("16");
  form->Timer1_Timer();
  EXPECT_FALSE(form->Timer1->isActive());
  EXPECT_TRUE(rig.isOpen("prgope_frm"));

  // A poll that gets no answer closes the window; leaving test mode fails at its first step.
  // The line is silent on purpose, so the amplifier stays in test mode.
  rig.restExpected = false;
  rig.amp->clearAlarm();
  rig.amp->injectFault(ampsim::Fault::Silence, 1000);
  rig.boxes.clear();
  form->Timer1_Timer();
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0001", "0001"}));
}

TEST_F(RunTest, ReplacingTheProgramEndsARun) {
  openWith("SPN(1)\r\n");
  const std::string other = rig.programFile("other.prg", "SPN(2)\r\n");
  rig.sim().notReadyPolls = 1000;
  rig.onRequest("0413", [this, other](int n) {
    if (n == 2) QTimer::singleShot(0, [this, other] { rig.openProgram(form, other); });
  });
  start();
  EXPECT_EQ(rig.sent(), Concat({kOlderEntry, kOlderPreamble, {"0413", "0413"}}));
  EXPECT_EQ(rig.listing(form), std::vector<std::string>{"SPN(2)"});
  EXPECT_TRUE(enabled("Command3D1(0)"));
}

// ------------------------------------------------------------------ stopping

TEST_F(RunTest, TheStopButtonHaltsTwiceAndEndsTheRun) {
  openWith("SPN(1)\r\n");
  rig.sim().notReadyPolls = 1000;
  rig.onRequest("0413", [this](int n) {
    if (n == 2) rig.postClick(form, "Command3D1(1)");
  });
  std::int64_t t0 = rig.clock.nowMs();
  start();
  // Halt, a second's wait, halt, and the end-of-move wait with its settle delay.
  EXPECT_EQ(rig.sent(), Concat({kOlderEntry, kOlderPreamble, {"0413", "0413", "0408 1EA5", "0408 1EA5", "0415"}}));
  EXPECT_EQ(rig.clock.nowMs() - t0, 1000 + 450);
  EXPECT_EQ(rig.selected, (std::vector<int>{0, 0}));
  EXPECT_EQ(rig.sim().halts, 3);  // with the preamble's
  EXPECT_TRUE(enabled("Command3D1(0)"));
  EXPECT_TRUE(enabled("Command3D1(2)"));
}

TEST_F(RunTest, ShiftStopsOncePerPressAndFocusesTheStopButton) {
  openWith("SPN(1)\r\n");
  start();
  rig.amp->log.clear();
  const std::vector<std::string> stop = {"0408 1EA5", "0408 1EA5", "0415"};

  pressKey(Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(rig.sent(), stop);
  EXPECT_EQ(form->focusWidget(), rig.find<QPushButton>(form, "Command3D1(1)"));

  rig.amp->log.clear();
  pressKey(Qt::Key_A, Qt::ShiftModifier);
  EXPECT_EQ(rig.sent(), stop);

  rig.amp->log.clear();
  pressKey(Qt::Key_A, Qt::ShiftModifier | Qt::ControlModifier);
  pressKey(Qt::Key_A, Qt::NoModifier);
  EXPECT_TRUE(rig.sent().empty());
}

TEST_F(RunTest, StopBeforeAnyRunSendsNoHalt) {
  openWith("SPN(1)\r\n");
  rig.click(form, "Command3D1(1)");
  EXPECT_EQ(rig.sent(), std::vector<std::string>{"0415"});
}

// ------------------------------------------------------------------ closing

TEST_F(RunTest, ClosingLeavesTestModeOnlyWhenItWasEntered) {
  openWith("SPN(1)\r\n");
  rig.click(form, "Command3D1(3)");
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
  EXPECT_TRUE(rig.amp->log.empty());

  openWith("SPN(1)\r\n");
  start();
  rig.amp->log.clear();
  rig.click(form, "Command3D1(3)");
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
  EXPECT_EQ(rig.sent(), kLeave);
  EXPECT_EQ(rig.sim().testMode, '0');
  EXPECT_FALSE(rig.menus.itemEnabled(1, 0));
}

TEST_F(RunTest, AnEditedListingAsksBeforeClosingAndOkKeepsTheWindow) {
  openWith("SPN(1)\r\n");
  rig.shared().edited = 1;
  rig.boxes.answer(kButtonOk);
  rig.click(form, "Command3D1(3)");
  EXPECT_TRUE(rig.isOpen("prgope_frm"));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0036"});
  EXPECT_EQ(rig.boxes.shown[0].style, kStyleExclamationOkCancel);

  rig.boxes.answer(kButtonCancel);
  form->frame()->close();
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
}

TEST_F(RunTest, ClosingDuringARunLeavesTestModeAndTheRunEnds) {
  openWith("SPN(1)\r\n");
  rig.sim().notReadyPolls = 1000;
  rig.onRequest("0413", [this](int n) {
    if (n == 2) QTimer::singleShot(0, [this] { form->frame()->close(); });
  });
  start();
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
  // The run ended at its next check; the close halted as the stop button does, then left.
  EXPECT_EQ(rig.sent(), Concat({kOlderEntry, kOlderPreamble, {"0413", "0413"}, kStopHalts, kLeave}));
}

TEST_F(RunTest, AMoveThatNeverEndsStopsBeingAwaitedOnceTheWindowHasClosed) {
  openWith("MOV(5)\r\n");
  rig.amp->on("0415", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Data("000000000001"); });
  rig.onRequest("0415", [this](int n) {
    if (n == 2) QTimer::singleShot(0, [this] { form->frame()->close(); });
  });
  start();
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
  EXPECT_EQ(rig.sent(),
            Concat({kOlderEntry, kOlderPreamble, {"0413", "0406 00000005", "0415", "0415"}, kStopHalts, kLeave}));
}

// A close that arrives while a handler of the window waits (in its confirmation box, or for
// the amplifier) takes effect once the handler has returned. Clicks and keys here arrive as
// the window system delivers them, so that they run as the window's handlers.
class CloseInHandlerTest : public RunTest {
 protected:
  void clickAsUser(const char* name) { test::ClickAsUser(rig.find<QPushButton>(form, name)); }
  // A close of the window's frame, as Ctrl+F4 or the close box asks for it.
  void closeFrame() { EXPECT_FALSE(form->frame()->close()); }
  void postClose() {
    QTimer::singleShot(0, form, [this] { closeFrame(); });
  }
  bool closed() {
    for (int i = 0; i < 3; ++i) {
      test::WindowRig::settle();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
    return !form && !rig.windows.findWindow("prgope_frm");
  }
};

// A close during a move of an edited program halts the motor as the stop button does before it
// asks "0036", whether the run is a handler of the window or not: OK keeps the window with the
// run ended, the motor halted and the start and edit buttons back; Cancel closes it.
struct MoveCloseCase {
  const char* name;
  bool asUser;  // the start is clicked as the window system delivers it
  int answer;
};

class CloseDuringAMove : public CloseInHandlerTest, public ::testing::WithParamInterface<MoveCloseCase> {};

TEST_P(CloseDuringAMove, HaltsBeforeItAsks) {
  const MoveCloseCase& c = GetParam();
  openWith("MOV(5000)\r\n");
  rig.shared().edited = 1;
  rig.sim().movePolls = 1'000;
  rig.onRequest("0415", [this](int n) {
    if (n == 2) QTimer::singleShot(0, [this] { form->frame()->close(); });
  });
  std::vector<std::string> sentWhenAsked;
  rig.boxes.whileShown = [&](const MessageBoxRequest& box) {
    if (box.code != "0036") return;
    sentWhenAsked = rig.sent();
    rig.boxes.answer(c.answer);
  };
  if (c.asUser) clickAsUser("Command3D1(0)");
  else start();
  const bool gone = closed();

  const std::vector<std::string> moving = {"0413", "0406 00001388", "0415", "0415"};
  EXPECT_EQ(sentWhenAsked, Concat({kOlderEntry, kOlderPreamble, moving, kStopHalts}));
  EXPECT_EQ(rig.sim().pollsLeft, 0) << "the move went on";
  const auto& log = rig.amp->log;
  EXPECT_EQ(std::count_if(log.begin(), log.end(), [](const ampsim::Request& r) { return r.key == "0415"; }), 2)
      << "the run went on waiting for the move";
  if (c.answer == kButtonOk) {
    ASSERT_FALSE(gone);
    EXPECT_EQ(rig.sent(), sentWhenAsked);
    EXPECT_EQ(rig.sim().testMode, '2');
    EXPECT_TRUE(enabled("Command3D1(0)"));
    EXPECT_TRUE(enabled("Command3D1(2)"));
    rig.boxes.answer(kButtonCancel);
    form->frame()->close();
    EXPECT_TRUE(closed());
  } else {
    EXPECT_TRUE(gone);
    EXPECT_EQ(rig.sent(), Concat({sentWhenAsked, kLeave}));
  }
  EXPECT_EQ(rig.sim().testMode, '0');
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseDuringAMove,
                         ::testing::Values(MoveCloseCase{"OkKeepsTheWindow", false, kButtonOk},
                                           MoveCloseCase{"CancelCloses", false, kButtonCancel},
                                           MoveCloseCase{"OkKeepsTheWindowAsUser", true, kButtonOk},
                                           MoveCloseCase{"CancelClosesAsUser", true, kButtonCancel}),
                         [](const ::testing::TestParamInfo<MoveCloseCase>& info) { return info.param.name; });

TEST_F(CloseInHandlerTest, ACloseWhileShiftStopsWaitsForTheKeyHandler) {
  form = rig.open();
  rig.amp->log.clear();
  // A capital letter typed into the file box, then the close key: the Shift stop waits for
  // the end of the move, and the close arrives inside that wait.
  QCoreApplication::postEvent(form->Panel3D4, new QKeyEvent(QEvent::KeyPress, Qt::Key_J, Qt::ShiftModifier, "J"));
  postClose();
  EXPECT_TRUE(closed());
  EXPECT_TRUE(rig.amp->log.empty());
}

// The run has ended before the user confirmed its entry: nothing more is sent, so there is
// nothing to halt or leave.
TEST_F(CloseInHandlerTest, ACloseInTheConfirmationBoxEndsTheRunBeforeItEntersTestMode) {
  openWith("SPN(1)\r\n");
  rig.boxes.whileShown = [this](const MessageBoxRequest& box) {
    if (box.code == "0048") closeFrame();
  };
  clickAsUser("Command3D1(0)");
  EXPECT_TRUE(closed());
  EXPECT_EQ(rig.sent(), std::vector<std::string>{"0414"});
  EXPECT_EQ(rig.sim().testMode, '0');
  EXPECT_EQ(rig.sim().pattern, 0u);
}

TEST_F(CloseInHandlerTest, ACloseWhileAMoveIsAwaitedEndsTheRunAndLeavesTestMode) {
  openWith("MOV(5)\r\n");
  rig.amp->on("0415", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Data("000000000001"); });
  rig.onRequest("0415", [this](int n) {
    if (n == 2) postClose();
  });
  clickAsUser("Command3D1(0)");
  EXPECT_TRUE(closed());
  EXPECT_EQ(rig.sent(),
            Concat({kOlderEntry, kOlderPreamble, {"0413", "0406 00000005", "0415", "0415"}, kStopHalts, kLeave}));
  EXPECT_EQ(rig.sim().testMode, '0');
}

// ------------------------------------------------------------------ menus and notices

TEST_F(RunTest, FileItemsFollowActivationAndHelpStaysWithoutAutomaticStart) {
  form = rig.open();
  EXPECT_TRUE(rig.menus.itemEnabled(1, 0));
  EXPECT_TRUE(rig.menus.topMenuEnabled(9));
  rig.click(form, "Command3D1(2)");  // the editor becomes the active window
  rig.settle();
  EXPECT_FALSE(rig.menus.itemEnabled(1, 1));
  EXPECT_TRUE(rig.menus.topMenuEnabled(9));
}

TEST(RunNotice, KindsThreeAndEightHearTheirNoticeAtEveryActivation) {
  StepRig rig(8);
  prgope_frm* form = rig.open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0110"});
  rig.click(form, "Command3D1(2)");
  rig.settle();
  auto* editor = rig.windows.findWindow("prgedit_frm");
  ASSERT_NE(editor, nullptr);
  rig.click(editor, "Command3D1(4)");
  rig.settle();
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0110", "0110"}));
}

}  // namespace
}  // namespace tavrin
