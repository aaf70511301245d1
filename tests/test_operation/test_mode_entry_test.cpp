// Entering test mode, polling and leaving it, told on the JOG window, with the variants of
// the other test windows where they differ.
#include <gtest/gtest.h>

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

#include "core/reply_check.h"
#include "platform/message_boxes.h"
#include "platform/metafile.h"
#include "test_operation/jogope_frm.h"
#include "test_operation/posope_frm.h"
#include "test_operation/stepsend_frm.h"
#include "test_operation/test_mode_form.h"
#include "tests/support/cases.h"
#include "tests/test_operation/test_op_rig.h"
#include "window_kit/test_mode_gate.h"

namespace tavrin {
namespace {

using Requests = std::vector<std::string>;
using test::TestOpRig;

struct EntryCase {
  int kind;
  std::uint32_t inputWord;
  Requests requests;
  std::int32_t speedLimit;
  std::int32_t accelerationLimit;
  bool loadDisplay;  // Timer1 polls the load; else Timer2 watches the state
  const char* speedRange;
  const char* accelerationRange;
};

class JogEntry : public ::testing::TestWithParam<EntryCase> {};

TEST_P(JogEntry, EntersJogModeByKind) {
  const EntryCase& c = GetParam();
  TestOpRig rig(c.kind);
  rig.model().inputWord = c.inputWord;
  QPointer<jogope_frm> w = rig.open<jogope_frm>("jogope_frm");
  ASSERT_TRUE(w);
  EXPECT_EQ(rig.requests(), c.requests);
  EXPECT_EQ(rig.messages(), Requests{"0048"});
  EXPECT_EQ(w->SpeedLimit, c.speedLimit);
  EXPECT_EQ(w->AccelerationLimit, c.accelerationLimit);
  EXPECT_EQ(rig.timer1Started, c.loadDisplay);
  EXPECT_EQ(rig.timer2Started, !c.loadDisplay);
  EXPECT_EQ(rig.text(w, "Panel3D1(1)"), c.speedRange);
  EXPECT_EQ(rig.text(w, "Panel3D1(4)"), c.accelerationRange);
  EXPECT_EQ(rig.text(w, "Text1"), "200");
  EXPECT_EQ(rig.text(w, "Text2"), "1000");
  EXPECT_EQ(w->TestModeEntered, 1);
  EXPECT_EQ(w->Activated, 1);
  EXPECT_EQ(rig.find<QWidget>(w, "Picture1")->isEnabled(), c.loadDisplay);
  EXPECT_EQ(rig.model().mode, 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JogEntry,
    ::testing::Values(
        // Classic kinds: fixed pattern words, fixed speed limit, the load display.
        EntryCase{1, 0, {"9B02", "9B01", "9A0400000000", "9A001EA5", "9A010001"}, 5175, 50000, true,
                  "( 0-5175 )", "( 0-50000 )"},
        EntryCase{1, 1, {"9B02", "9B01", "9A0400000001", "9A001EA5", "9A010001"}, 5175, 50000, true,
                  "( 0-5175 )", "( 0-50000 )"},
        EntryCase{3, 0, {"9B02", "9B01", "9A0400000000", "9A001EA5", "9A010001"}, 5175, 20000, true,
                  "( 0-5175 )", "( 0-20000 )"},
        // Kind 4: fixed words, but both limits read and the state watched.
        EntryCase{4, 0, {"9B02", "9B01", "9A0400000000", "9A001EA5", "9B03", "9B04", "9A010001"}, 6000, 50000,
                  false, "( 0-6000 )", "( 0-50000 )"},
        // Kind 5: the first pattern bit through the bit table.
        EntryCase{5, 1, {"9B02", "9B01", "9A0400000001", "9A001EA5", "9B03", "9B04", "9A010001"}, 6000, 50000,
                  false, "( 0-6000 )", "( 0-50000 )"},
        // Kind 7: its pattern bit is bit 1, bit 17 permits, and the JOG settings are saved.
        EntryCase{7,
                  2,
                  {"9B02", "9B01", "9A0400000002", "9A0400020001", "9A001EA5", "9B03", "9B04", "9A010001", "9B05",
                   "9C20", "9C21"},
                  6000,
                  50000,
                  false,
                  "( 0-6000 )",
                  "( 0-50000 )"}),
    test::CaseName());

// A window opened while the amplifier holds another test mode says which and closes,
// having sent nothing but the state read, and sends nothing when it closes.
struct BusyCase {
  const char* window;
  int kind;
  int mode;
  const char* message;
};

class BusyTestMode : public ::testing::TestWithParam<BusyCase> {};

TEST_P(BusyTestMode, ShowsTheActiveModeAndClosesWithoutLeaving) {
  const BusyCase& c = GetParam();
  TestOpRig rig(c.kind);
  rig.model().mode = c.mode;
  QPointer<QWidget> w = rig.windows.showWindow(c.window);
  rig.flush();
  EXPECT_FALSE(w);
  ASSERT_EQ(rig.requests().size(), 1u);
  EXPECT_EQ(rig.requests()[0].substr(0, 4), "9B02");
  EXPECT_EQ(rig.messages(), Requests{c.message});
  EXPECT_EQ(rig.model().mode, c.mode);
  // The other test mode was set up here, for a window that is not there: it is not this
  // window's to end.
  rig.model().leaveByItself();
}

INSTANTIATE_TEST_SUITE_P(Cases, BusyTestMode,
                         ::testing::Values(BusyCase{"jogope_frm", 1, 3, "0045"}, BusyCase{"posope_frm", 5, 1, "0043"},
                                           BusyCase{"stepsend_frm", 3, 2, "0044"},
                                           BusyCase{"jogope2_frm", 13, 5, "0047"},
                                           BusyCase{"posope_frm", 7, 4, "0046"},
                                           BusyCase{"doout_frm", 5, 3, "0045"}),
                         test::CaseName());

// A window whose texts cannot be loaded reports the failure and closes at its first
// activation without an exchange; the kind-13 JOG window gives the menu back.
struct LoadFailureCase {
  const char* window;
  int kind;
  const char* keys;  // the display keys removed
};

class LoadFailure : public ::testing::TestWithParam<LoadFailureCase> {};

TEST_P(LoadFailure, ReportsAndClosesWithoutSending) {
  const LoadFailureCase& c = GetParam();
  TestOpRig rig(c.kind);
  test::RemoveLines(rig.file("dispchr.dat"), c.keys);
  QPointer<QWidget> w = rig.windows.showWindow(c.window);
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_TRUE(rig.requests().empty());
  ASSERT_EQ(rig.messages(), Requests{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "62");
  EXPECT_TRUE(rig.menus.topMenuEnabled(6));
}

INSTANTIATE_TEST_SUITE_P(Cases, LoadFailure,
                         ::testing::Values(LoadFailureCase{"jogope_frm", 1, "23"},
                                           LoadFailureCase{"jogope2_frm", 13, "23"},
                                           LoadFailureCase{"posope_frm", 7, "24"},
                                           LoadFailureCase{"stepsend_frm", 11, "27"},
                                           LoadFailureCase{"motor_frm", 1, "25"},
                                           LoadFailureCase{"doout_frm", 5, "26"}),
                         test::CaseName());

class CancelAtConfirmation : public ::testing::TestWithParam<const char*> {};

TEST_P(CancelAtConfirmation, ClosesAfterTheStateRead) {
  TestOpRig rig(7);
  rig.boxes.answer(kButtonCancel);
  QPointer<QWidget> w = rig.windows.showWindow(GetParam());
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.requests(), Requests{"9B02"});
  EXPECT_EQ(rig.messages(), Requests{"0048"});
}

INSTANTIATE_TEST_SUITE_P(Cases, CancelAtConfirmation, ::testing::Values("jogope_frm", "posope_frm", "stepsend_frm", "doout_frm"),
                         test::CaseName());

// A close that arrives while the window's entry is under way (inside its confirmation box, or
// while one of its exchanges waits for the amplifier) waits for the entry to return: the
// window is never used after it has gone, and the amplifier is left out of test mode.
enum class CloseAt { BoxThenOk, BoxThenCancel, Exchange };

struct CloseDuringEntryCase {
  const char* window;
  CloseAt at;
  Requests entry;  // what the amplifier received before the window closed
};

class CloseDuringEntry : public ::testing::TestWithParam<CloseDuringEntryCase> {};

TEST_P(CloseDuringEntry, TakesEffectOnceTheEntryHasReturned) {
  const CloseDuringEntryCase& c = GetParam();
  TestOpRig rig(1);
  auto closeFrame = [&] {
    ASSERT_EQ(rig.area->subWindowList().size(), 1);
    EXPECT_FALSE(rig.area->subWindowList().front()->close());  // held, not refused
  };
  if (c.at == CloseAt::Exchange) {
    // The write enable of the entry: its frame is "9A", STX, "001EA5".
    auto feed = rig.port.peer;
    rig.port.peer = [&, feed](const std::string& bytes) {
      if (bytes.find(std::string("9A\x02") + "001EA5") != std::string::npos) closeFrame();
      feed(bytes);
    };
  } else {
    rig.boxes.answer(c.at == CloseAt::BoxThenOk ? kButtonOk : kButtonCancel);
    rig.boxes.whileShown = [&](const MessageBoxRequest& box) {
      if (box.code == "0048") closeFrame();
    };
  }
  QPointer<QWidget> w = rig.windows.showWindow(c.window);
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_TRUE(rig.area->subWindowList().isEmpty());
  EXPECT_EQ(rig.messages(), Requests{"0048"});
  EXPECT_EQ(rig.requests(), c.at == CloseAt::BoxThenCancel ? c.entry : test::Concat(c.entry, test::LeaveRequests()));
  EXPECT_EQ(rig.model().mode, 0);
}

const Requests kJogEntry = {"9B02", "9B01", "9A0400000000", "9A001EA5", "9A010001"};
const Requests kPositioningEntry = {"9B02", "9B01", "9A0400000000", "9A001EA5", "9A010002"};

INSTANTIATE_TEST_SUITE_P(
    Cases, CloseDuringEntry,
    ::testing::Values(CloseDuringEntryCase{"jogope_frm", CloseAt::BoxThenOk, kJogEntry},
                      CloseDuringEntryCase{"jogope_frm", CloseAt::BoxThenCancel, {"9B02"}},
                      CloseDuringEntryCase{"jogope_frm", CloseAt::Exchange, kJogEntry},
                      CloseDuringEntryCase{"posope_frm", CloseAt::BoxThenOk, kPositioningEntry},
                      CloseDuringEntryCase{"posope_frm", CloseAt::BoxThenCancel, {"9B02"}},
                      CloseDuringEntryCase{"posope_frm", CloseAt::Exchange, kPositioningEntry}),
    test::CaseName());

// One window's entry at a time: a test window opened while the JOG window's confirmation is
// open waits its turn. Its turn finds the amplifier in the JOG window's mode or free; a
// window closed by then enters nothing.
struct QueuedCase {
  const char* name;
  int jogAnswer;    // to the JOG window's confirmation
  bool closeFirst;  // the positioning window is closed before its turn
  Requests requests;
  Requests messages;
  int mode;  // the amplifier's test mode once both entries have had their turn
};

class QueuedEntry : public ::testing::TestWithParam<QueuedCase> {};

TEST_P(QueuedEntry, RunsInItsTurnUnlessItsWindowHasClosed) {
  const QueuedCase& c = GetParam();
  TestOpRig rig(1);
  QPointer<ChildForm> positioning;
  rig.boxes.answer(c.jogAnswer);
  rig.boxes.whileShown = [&](const MessageBoxRequest& box) {
    if (box.code != "0048" || positioning) return;
    positioning = dynamic_cast<ChildForm*>(rig.windows.showWindow("posope_frm"));
    ASSERT_TRUE(positioning);
    EXPECT_TRUE(TestModeGate::Pending(*positioning));
    EXPECT_EQ(rig.requests(), Requests{"9B02"});  // nothing of the positioning window's yet
    if (c.closeFirst) positioning->frame()->close();
  };
  QPointer<QWidget> jog = rig.windows.showWindow("jogope_frm");
  rig.flush();
  EXPECT_EQ(rig.requests(), c.requests);
  EXPECT_EQ(rig.messages(), c.messages);
  EXPECT_EQ(rig.model().mode, c.mode);
  EXPECT_EQ(bool(jog), c.jogAnswer == kButtonOk);
  EXPECT_EQ(bool(positioning), c.mode == 2);
  // Whatever is still open leaves its mode as it closes.
  rig.windows.closeAll();
  rig.flush();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, QueuedEntry,
    ::testing::Values(
        // The window was closed before its turn: nothing is asked or entered a second time.
        QueuedCase{"ClosedThenCancel", kButtonCancel, true, {"9B02"}, {"0048"}, 0},
        QueuedCase{"ClosedThenOk", kButtonOk, true, kJogEntry, {"0048"}, 1},
        // Still open: its turn comes once the JOG window's entry has ended.
        QueuedCase{"OpenThenCancel", kButtonCancel, false, test::Concat({"9B02"}, kPositioningEntry), {"0048", "0048"}, 2},
        QueuedCase{"OpenThenOk", kButtonOk, false, test::Concat(kJogEntry, {"9B02"}), {"0048", "0043"}, 1}),
    test::CaseName());

// A turn that comes while another exchange is under way (inside its reply check's box, whose
// event loop runs) waits until that exchange has ended: no exchange starts inside another.
TEST(QueuedEntry, WaitsForTheLinkToBeIdle) {
  TestOpRig rig(1);
  QPointer<ChildForm> positioning;
  rig.boxes.whileShown = [&](const MessageBoxRequest& box) {
    if (box.code == "0048" && !positioning)
      positioning = dynamic_cast<ChildForm*>(rig.windows.showWindow("posope_frm"));
  };
  QPointer<jogope_frm> jog = dynamic_cast<jogope_frm*>(rig.windows.showWindow("jogope_frm"));
  ASSERT_TRUE(jog && positioning);
  ASSERT_EQ(rig.model().mode, 1);
  ASSERT_TRUE(TestModeGate::Pending(*positioning));
  // Before the positioning window's turn, a poll of the JOG window fails; its box is open while
  // the turn falls due.
  std::size_t inBox = 0;
  rig.boxes.whileShown = [&](const MessageBoxRequest& box) {
    if (box.code != "0002") return;
    inBox = rig.mark();
    QApplication::processEvents();
    EXPECT_EQ(rig.mark(), inBox) << "an exchange started inside the reply check";
    EXPECT_TRUE(TestModeGate::Pending(*positioning));
  };
  rig.model().refused = {"9B00"};
  {
    ChildForm::HandlerScope scope(jog);
    jog->Timer1_Timer();
  }
  ASSERT_NE(inBox, 0u);
  rig.flush();
  // Then the positioning window had its turn and found the amplifier still in JOG mode.
  EXPECT_EQ(rig.requestsSince(inBox).at(0), "9B02");
  EXPECT_EQ(rig.messages(), (Requests{"0048", "0002", "0043"}));
  EXPECT_FALSE(positioning);
  EXPECT_FALSE(jog);
  EXPECT_EQ(rig.model().mode, 0);
}

// A failed exchange of the entry closes the window; the leave sequence runs only when the
// mode select had been accepted.
struct EntryFailureCase {
  int kind;
  const char* refused;
  bool leaves;
};

class JogEntryFailure : public ::testing::TestWithParam<EntryFailureCase> {};

TEST_P(JogEntryFailure, ClosesAndLeavesOnlyAfterTheModeSelect) {
  const EntryFailureCase& c = GetParam();
  TestOpRig rig(c.kind);
  rig.model().refused = {c.refused};
  QPointer<jogope_frm> w = rig.open<jogope_frm>("jogope_frm");
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.messages(), (Requests{"0048", "0002"}));
  const Requests sent = rig.requests();
  ASSERT_NE(std::find(sent.begin(), sent.end(), c.refused), sent.end());
  const Requests after = test::After(sent, c.refused);
  if (c.leaves) {
    ASSERT_GE(after.size(), 5u);
    EXPECT_EQ(Requests(after.begin(), after.begin() + 5), test::LeaveRequests());
  } else {
    EXPECT_TRUE(after.empty());
  }
  EXPECT_FALSE(rig.timer1Started || rig.timer2Started);
}

INSTANTIATE_TEST_SUITE_P(Cases, JogEntryFailure,
                         ::testing::Values(EntryFailureCase{1, "9B01", false},          // input word
                                           EntryFailureCase{5, "9A0400000000", false},  // pattern bit write
                                           EntryFailureCase{7, "9A0400020000", false},  // permit word
                                           EntryFailureCase{4, "9B04", false},          // acceleration limit
                                           EntryFailureCase{1, "9A010001", false},      // mode select
                                           EntryFailureCase{7, "9C21", true}),          // saved parameter
                         test::CaseName());

TEST(JogExit, ClosingLeavesTestModeAndStopsAtTheFirstFailure) {
  TestOpRig rig(1);
  QPointer<jogope_frm> w = rig.open<jogope_frm>("jogope_frm");
  ASSERT_TRUE(w);
  std::size_t mark = rig.mark();
  rig.button(w, "Command3D1(1)")->click();
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.requestsSince(mark), test::LeaveRequests());
  EXPECT_EQ(rig.model().mode, 0);
  EXPECT_EQ(rig.model().leaveSteps, 3);

  // A failed second step: the rest is not sent, and its own message is the only one. The
  // amplifier stays in test mode.
  rig.restExpected = false;
  rig.boxes.clear();
  w = rig.open<jogope_frm>("jogope_frm");
  rig.model().refused = {"9A0400000000"};
  rig.boxes.clear();
  mark = rig.mark();
  rig.button(w, "Command3D1(1)")->click();
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.requestsSince(mark), test::Concat({"9A051EA5"}, test::Refused("9A0400000000")));
  EXPECT_EQ(rig.messages(), Requests{"0002"});
}

TEST(JogExit, KindSevenWritesBackWhatItSavedAtTheEntry) {
  TestOpRig rig(7);
  rig.model().jogSpeedSetting = -5;
  rig.model().parameters[0x20] = {'1', '3', 1234};  // 12.34
  QPointer<jogope_frm> w = rig.open<jogope_frm>("jogope_frm");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->SavedJogSpeed, -5);
  EXPECT_EQ(w->SavedParameters[0], "12.34");
  EXPECT_EQ(w->SavedParameters[1], "500");
  // A press writes the acceleration time to both parameters.
  test::Mouse(rig.button(w, "Command3D2(0)"), QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_EQ(rig.model().parameters[0x20].value, 1000);
  test::Mouse(rig.button(w, "Command3D2(0)"), QEvent::MouseButtonRelease, Qt::LeftButton);
  const std::size_t mark = rig.mark();
  rig.button(w, "Command3D1(1)")->click();
  rig.flush();
  EXPECT_EQ(rig.requestsSince(mark),
            test::Concat(test::LeaveRequests(), {"9A03FFFB", "9C20", "9D2013000" "4D2", "9C21", "9D21100001F4"}));
  EXPECT_EQ(rig.model().parameters[0x20].value, 1234);
  EXPECT_EQ(rig.model().parameters[0x20].decimals, '3');
}

// The load display of the classic kinds.
TEST(LoadDisplay, ShowsTheValueAndThePictureOfItsBand) {
  TestOpRig rig(2);
  QPointer<jogope_frm> w = rig.open<jogope_frm>("jogope_frm");
  ASSERT_TRUE(w);
  auto* picture = w->findChild<MetafileView*>("Picture1");
  const struct {
    std::int16_t load;
    const char* text;
    const char* picture;
  } cases[] = {{0, "0", "over1.wmf"},  {5, "5", "over1.wmf"},  {6, "6", "over2.wmf"}, {-1, "--", ""},
               {30, "30", "over2.wmf"}, {31, "31", "over3.wmf"}, {-32768, "--", ""}};
  for (const auto& c : cases) {
    rig.model().load = c.load;
    w->Timer1_Timer();
    EXPECT_EQ(rig.text(w, "Panel3D2"), c.text) << c.load;
    EXPECT_EQ(picture->file(), *c.picture ? rig.file(c.picture) : "") << c.load;
    EXPECT_EQ(picture->hasPicture(), *c.picture != 0) << c.load;
  }
  EXPECT_EQ(rig.requestsSince(rig.mark() - 7), Requests(7, "9B00"));
  EXPECT_TRUE(rig.messages().size() == 1);
}

// The state watch of the other kinds: the amplifier leaving test mode by itself closes the
// window, with "0054" on most kinds; the leave sequence still runs.
struct WatchCase {
  int kind;
  bool message;
};

class StateWatch : public ::testing::TestWithParam<WatchCase> {};

TEST_P(StateWatch, AmplifierLeavingTestModeClosesTheWindow) {
  TestOpRig rig(GetParam().kind);
  QPointer<jogope_frm> w = rig.open<jogope_frm>("jogope_frm");
  ASSERT_TRUE(w);
  w->Timer2_Timer();
  EXPECT_TRUE(w);
  rig.boxes.clear();
  rig.model().leaveByItself();
  w->Timer2->start();
  bool timerStoppedBeforeMessage = false;
  rig.boxes.whileShown = [&](const MessageBoxRequest&) { timerStoppedBeforeMessage = !w->Timer2->isActive(); };
  const std::size_t mark = rig.mark();
  w->Timer2_Timer();
  EXPECT_FALSE(w->Timer2->isActive());
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.messages(), GetParam().message ? Requests{"0054"} : Requests{});
  if (GetParam().message) {
    EXPECT_TRUE(timerStoppedBeforeMessage);
  }
  EXPECT_EQ(rig.requestsSince(mark), test::Concat({"9B02"}, test::LeaveRequests()));
}

INSTANTIATE_TEST_SUITE_P(Cases, StateWatch,
                         ::testing::Values(WatchCase{4, true}, WatchCase{5, true}, WatchCase{6, false},
                                           WatchCase{10, false}, WatchCase{12, true}),
                         test::CaseName());

TEST(PositioningStateWatch, ClosesWithoutAMessageAndLeaves) {
  TestOpRig rig(9);
  QPointer<posope_frm> w = rig.open<posope_frm>("posope_frm");
  ASSERT_TRUE(w);
  EXPECT_TRUE(rig.timer2Started);
  rig.boxes.clear();
  rig.model().leaveByItself();
  const std::size_t mark = rig.mark();
  w->Timer2_Timer();
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.requestsSince(mark), test::Concat({"9B02"}, test::LeaveRequests()));
}

// A new alarm seen by a poll closes the window (after the alarm notice), and the leave
// sequence runs.
TEST(AlarmOnset, PollThatSeesANewAlarmClosesTheWindow) {
  TestOpRig rig(1);
  QPointer<jogope_frm> w = rig.open<jogope_frm>("jogope_frm");
  ASSERT_TRUE(w);
  w->Timer1_Timer();  // "A": the watch now knows the amplifier was free of alarms
  ASSERT_TRUE(w);
  rig.amp->raiseAlarm("16");
  rig.boxes.clear();
  w->Timer1->start();
  const std::size_t mark = rig.mark();
  w->Timer1_Timer();
  EXPECT_FALSE(w->Timer1->isActive());
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.messages(), Requests{"0004"});  // the alarm notice, nothing of the window's own
  const Requests sent = rig.requestsSince(mark);
  EXPECT_EQ(Requests(sent.end() - 5, sent.end()), test::LeaveRequests());
}

// The JOG, positioning and motor-less windows start the onset watch afresh; the single-step
// feed window goes on from the letter the previous test exchange left.
struct FreshWatchCase {
  const char* window;
  int kind;
  bool closesAtFirstAlarmReply;
};

class AlarmWatchOnLoad : public ::testing::TestWithParam<FreshWatchCase> {};

TEST_P(AlarmWatchOnLoad, StartsAfreshExceptForTheSingleStepFeed) {
  const FreshWatchCase& c = GetParam();
  TestOpRig rig(c.kind);
  rig.app->alarm.LastStatusLetter = "A";
  rig.amp->raiseAlarm("16");
  rig.app->alarm.AlarmSeen = 1;  // the notice has been given already
  QPointer<TestModeForm> w = rig.open<TestModeForm>(c.window);
  ASSERT_TRUE(w);
  // The first exchange that tests for an onset: the point count at the entry of the
  // single-step feed, the first poll otherwise.
  if (w->Activated == 1) {
    if (rig.timer1Started) w->Timer1_Timer();
    else w->Timer2_Timer();
  }
  rig.flush();
  EXPECT_EQ(!w, c.closesAtFirstAlarmReply);
}

INSTANTIATE_TEST_SUITE_P(Cases, AlarmWatchOnLoad,
                         ::testing::Values(FreshWatchCase{"jogope_frm", 1, false},
                                           FreshWatchCase{"posope_frm", 5, false},
                                           FreshWatchCase{"motor_frm", 5, false},
                                           FreshWatchCase{"doout_frm", 5, false},
                                           FreshWatchCase{"stepsend_frm", 3, true}),
                         test::CaseName());

// The parameter texts of the JOG and positioning windows.
struct ReadCase {
  const char* sixDigits;
  char decimals;
  const char* text;
};

class SignedParameter : public ::testing::TestWithParam<ReadCase> {};

TEST_P(SignedParameter, DisplayText) {
  EXPECT_EQ(SignedParameterText(GetParam().sixDigits, GetParam().decimals), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignedParameter,
                         ::testing::Values(ReadCase{"0004D2", '3', "12.34"}, ReadCase{"FFFFFE", '0', "-2"},
                                           ReadCase{"0004D2", '1', "1234."}, ReadCase{"000005", '3', "0.05"},
                                           ReadCase{"FFFFFB", '3', "-0.05"}, ReadCase{"800000", '0', "-8388608"},
                                           // A letter counts as 0: no point, no failure.
                                           ReadCase{"0004D2", 'B', "1234"}),
                         test::CaseName());

struct WriteCase {
  const char* text;
  const char* format;
  const char* data;  // decimal-places code and 6 value characters
};

class ParameterWrite : public ::testing::TestWithParam<WriteCase> {};

TEST_P(ParameterWrite, DataOfTheWrite) {
  EXPECT_EQ(ParameterWriteData(GetParam().text, GetParam().format), GetParam().data);
}

INSTANTIATE_TEST_SUITE_P(Cases, ParameterWrite,
                         ::testing::Values(WriteCase{"12.34", "13", "30004D2"}, WriteCase{"-2", "10", "0FFFFFE"},
                                           WriteCase{"1234.", "11", "10004D2"}, WriteCase{"0.05", "13", "3000005"},
                                           WriteCase{"00001000", "10", "00003E8"},
                                           // Hex text: sent as it stands.
                                           WriteCase{"C3F1", "00", "000C3F1"}),
                         test::CaseName());

TEST(ParameterRead, AttributeBitTwoEmptiesTheTextAndClosesTheEntry) {
  TestOpRig rig(11);
  rig.model().parameters[0x21] = {'5', '0', 77};
  QPointer<jogope_frm> w = rig.open<jogope_frm>("jogope_frm");
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.messages(), Requests{"0048"});  // no message of its own
  // The mode was selected: the window left it again, writing back what it had saved.
  const Requests sent = rig.requests();
  EXPECT_EQ(Requests(sent.end() - 8, sent.end()),
            test::Concat(test::LeaveRequests(), {"9A030064", "9C20", "9D20100001F4"}));
}

TEST(ParameterRead, HexTextIsTheLastFourDigits) {
  TestOpRig rig(7);
  rig.model().parameters[0x20] = {'0', '0', 0x00C3F1};
  QPointer<jogope_frm> w = rig.open<jogope_frm>("jogope_frm");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->SavedParameters[0], "C3F1");
}

}  // namespace
}  // namespace tavrin
