// Holding and releasing the direction buttons of the JOG windows.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <functional>

#include "core/helpers.h"
#include "core/serial_link.h"
#include "platform/message_boxes.h"
#include "test_operation/jogope2_frm.h"
#include "test_operation/jogope_frm.h"
#include "window_kit/key_release_gate.h"
#include "tests/support/cases.h"
#include "tests/support/wait.h"
#include "tests/test_operation/test_op_rig.h"

namespace tavrin {
namespace {

using Requests = std::vector<std::string>;
using test::Key;
using test::Mouse;
using test::TestOpRig;

class Jog : public test::WindowSession<jogope_frm> {
 protected:
  explicit Jog(int kind = 1) : WindowSession(kind) {}
  void open(const char* name = "jogope_frm") {
    openWindow(name);
    ASSERT_TRUE(w);
    forward = rig.button(w, "Command3D2(0)");
    reverse = rig.button(w, "Command3D2(1)");
  }
  KeyReleaseGate* gate() { return w->findChild<KeyReleaseGate*>("KeyReleaseGate"); }
  // Runs the event loop until the gate has decided on the release it holds.
  bool Decided() {
    return test::RunEventsUntil([this] { return !gate()->holding(); });
  }
  QPushButton* forward = nullptr;
  QPushButton* reverse = nullptr;
};

// A Space key event as the window system hands it on, with its timestamp.
void SpaceKey(QWidget* target, QEvent::Type type, unsigned long long timestamp, bool autoRepeat = false) {
  QKeyEvent event(type, Qt::Key_Space, Qt::NoModifier, QString(), autoRepeat);
  event.setTimestamp(timestamp);
  QApplication::sendEvent(target, &event);
}

TEST_F(Jog, HoldingTheMouseTurnsTheMotorAndReleasingStopsIt) {
  open();
  Mouse(reverse, QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_EQ(sent(), (Requests{"9A0300C8", "9A02000003E8", "9A0400000831"}));
  EXPECT_EQ(w->JogHeld, -1);
  // The motor turns while the button is held: every poll finds it further on.
  w->Timer1_Timer();
  w->Timer1_Timer();
  EXPECT_EQ(rig.model().position, -400);
  EXPECT_EQ(rig.text(w, "Panel3D2"), "12");
  Mouse(reverse, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_EQ(sent(), (Requests{"9B00", "9B00", "9A0400000031", "9A030000"}));
  EXPECT_EQ(w->JogHeld, 0);
  EXPECT_FALSE(rig.model().running());
  EXPECT_TRUE(rig.messages().empty());
}

// A held key repeats as a release and a press with one timestamp. The platform marks the
// pair as a repeat only when it has read the press by the time it hands on the release; on
// a busy machine it often has not, and the release arrives unmarked, its press a moment later.
struct HeldSpaceCase {
  bool marked;    // the platform marked the repeats
  int pressAfter; // ms from a repeat's release to its press, within the bound
};

class JogHeldSpace : public Jog, public ::testing::WithParamInterface<HeldSpaceCase> {};

TEST_P(JogHeldSpace, CountsAsOnePressAndItsReleaseStopsAfterTheBound) {
  open();
  const HeldSpaceCase c = GetParam();
  SpaceKey(forward, QEvent::KeyPress, 1000);
  for (unsigned long long at = 1660; at < 1900; at += 40) {
    SpaceKey(forward, QEvent::KeyRelease, at, c.marked);
    EXPECT_EQ(gate()->holding(), !c.marked);
    if (c.pressAfter == 0) {
      SpaceKey(forward, QEvent::KeyPress, at, c.marked);
    } else {
      // The press comes in with the event loop running, as it does when it is read late.
      bool pressed = false;
      QTimer::singleShot(c.pressAfter, forward, [&, at] {
        EXPECT_TRUE(gate()->holding());
        SpaceKey(forward, QEvent::KeyPress, at, c.marked);
        pressed = true;
      });
      ASSERT_TRUE(test::RunEventsUntil([&] { return pressed; }));
    }
    EXPECT_FALSE(gate()->holding());
  }
  QApplication::processEvents();
  EXPECT_EQ(sent(), (Requests{"9A0300C8", "9A02000003E8", "9A0400000431"}));
  EXPECT_EQ(rig.model().jogDirection, 1);

  // The real release: no press follows, and once the bound has passed it stops the motor.
  SpaceKey(forward, QEvent::KeyRelease, 1931);
  auto* bound = gate()->findChild<QTimer*>("KeyReleaseTimer");
  ASSERT_TRUE(bound);
  EXPECT_TRUE(bound->isActive());
  EXPECT_EQ(bound->interval(), KeyReleaseGate::kBoundMs);
  EXPECT_TRUE(sent().empty());
  ASSERT_TRUE(Decided());
  EXPECT_EQ(sent(), (Requests{"9A0400000031", "9A030000"}));
  EXPECT_EQ(rig.model().jogDirection, 0);
  EXPECT_EQ(w->JogHeld, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, JogHeldSpace,
                         ::testing::Values(HeldSpaceCase{true, 0}, HeldSpaceCase{false, 0},
                                           HeldSpaceCase{false, KeyReleaseGate::kBoundMs / 3}),
                         test::CaseName());

// Space released and pressed again at once is a release all the same: the stop goes out
// before the new press, without waiting for the bound.
TEST_F(Jog, SpacePressedAgainSoonAfterItsReleaseStopsAndStartsAgain) {
  open();
  SpaceKey(forward, QEvent::KeyPress, 1000);
  SpaceKey(forward, QEvent::KeyRelease, 1200);
  sent();
  SpaceKey(forward, QEvent::KeyPress, 1215);
  EXPECT_EQ(sent(), (Requests{"9A0400000031", "9A030000", "9A0300C8", "9A02000003E8", "9A0400000431"}));
  EXPECT_EQ(rig.model().jogDirection, 1);
  EXPECT_EQ(w->JogHeld, -1);
}

// The release is decided while another exchange is under way (its timer fired in a message
// box's event loop): the stop goes out with the next tick.
TEST_F(Jog, ReleaseDecidedDuringAnExchangeStopsAtTheNextTick) {
  open();
  SpaceKey(forward, QEvent::KeyPress, 1000);
  SpaceKey(forward, QEvent::KeyRelease, 1200);
  sent();
  rig.app->link().SendRequest("9B", "00");
  ASSERT_TRUE(Decided());
  EXPECT_EQ(sent(), Requests{"9B00"});
  EXPECT_EQ(rig.model().jogDirection, 1);
  rig.app->link().endExchange();
  w->Timer1_Timer();
  EXPECT_EQ(sent(), (Requests{"9A0400000031", "9A030000", "9B00"}));
  EXPECT_EQ(rig.model().jogDirection, 0);
}

TEST_F(Jog, QuickSecondPressStartsAgain) {
  open();
  Mouse(forward, QEvent::MouseButtonPress, Qt::LeftButton);
  Mouse(forward, QEvent::MouseButtonRelease, Qt::LeftButton);
  sent();
  // The second press of a double click arrives as a double click.
  Mouse(forward, QEvent::MouseButtonDblClick, Qt::LeftButton);
  EXPECT_EQ(sent(), (Requests{"9A0300C8", "9A02000003E8", "9A0400000431"}));
  EXPECT_EQ(rig.model().jogDirection, 1);
  Mouse(forward, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_EQ(sent(), (Requests{"9A0400000031", "9A030000"}));
  EXPECT_EQ(rig.model().jogDirection, 0);
}

// A held button whose release can no longer reach it, because the focus went elsewhere,
// stops the motor all the same.
TEST_F(Jog, HeldButtonLosingTheFocusStops) {
  open();
  rig.main.activateWindow();
  forward->setFocus();
  Key(forward, QEvent::KeyPress, Qt::Key_Space);
  EXPECT_EQ(sent().back(), "9A0400000431");
  ASSERT_EQ(rig.model().jogDirection, 1);
  w->findChild<QLineEdit*>("Text2")->setFocus();
  EXPECT_EQ(sent(), (Requests{"9A0400000031", "9A030000"}));
  EXPECT_EQ(rig.model().jogDirection, 0);
  EXPECT_EQ(w->JogHeld, 0);
  // The Space release goes to the box that has the focus now.
  Key(w->findChild<QLineEdit*>("Text2"), QEvent::KeyRelease, Qt::Key_Space);
  EXPECT_TRUE(sent().empty());
  // Without a hold, losing the focus sends nothing.
  forward->setFocus();
  reverse->setFocus();
  EXPECT_TRUE(sent().empty());
}

// The focus leaves while a release of Space is still being told from a repeat: the stop
// goes out at once, and the focus stays where it went.
TEST_F(Jog, FocusLostBeforeTheReleaseIsDecidedStopsAtOnce) {
  open();
  rig.main.activateWindow();
  forward->setFocus();
  SpaceKey(forward, QEvent::KeyPress, 1000);
  SpaceKey(forward, QEvent::KeyRelease, 1200);
  sent();
  auto* box = w->findChild<QLineEdit*>("Text2");
  box->setFocus();
  EXPECT_EQ(sent(), (Requests{"9A0400000031", "9A030000"}));
  EXPECT_FALSE(gate()->holding());
  EXPECT_EQ(w->JogHeld, 0);
  EXPECT_TRUE(box->hasFocus());
  QApplication::processEvents();
  EXPECT_TRUE(sent().empty());
}

TEST_F(Jog, FocusLostDuringAStepStopsAtTheNextTick) {
  open();
  rig.main.activateWindow();
  forward->setFocus();
  // The refused speed moves the focus to its box while the press is under way.
  rig.setText(w, "Text1", "5176");
  Key(forward, QEvent::KeyPress, Qt::Key_Space);
  EXPECT_EQ(rig.messages(), Requests{"0014"});
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(w->JogHeld, -1);
  w->Timer1_Timer();
  EXPECT_EQ(sent(), (Requests{"9A0400000031", "9A030000", "9B00"}));
  EXPECT_EQ(w->JogHeld, 0);
  w->Timer1_Timer();
  EXPECT_EQ(sent(), Requests{"9B00"});
}

TEST_F(Jog, RightButtonPressDoesNothingButItsReleaseStops) {
  open();
  Mouse(forward, QEvent::MouseButtonPress, Qt::RightButton);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(w->JogHeld, 0);
  Mouse(forward, QEvent::MouseButtonRelease, Qt::RightButton);
  EXPECT_EQ(sent(), (Requests{"9A0400000031", "9A030000"}));
}

TEST_F(Jog, EmptySpeedSendsNothingAndHoldsTheButtonUntilTheRelease) {
  open();
  rig.setText(w, "Text1", "");
  Mouse(forward, QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_TRUE(sent().empty());
  EXPECT_EQ(w->JogHeld, -1);
  rig.setText(w, "Text1", "100");
  Mouse(reverse, QEvent::MouseButtonPress, Qt::LeftButton);  // still held: nothing
  EXPECT_TRUE(sent().empty());
  Mouse(forward, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_EQ(sent(), (Requests{"9A0400000031", "9A030000"}));
  Mouse(forward, QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_EQ(sent().size(), 3u);
}

TEST_F(Jog, AFailedPressClosesTheWindowAndLeavesTestMode) {
  open();
  rig.model().refused = {"9A02000003E8"};
  Mouse(forward, QEvent::MouseButtonPress, Qt::LeftButton);
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.messages(), Requests{"0002"});
  EXPECT_EQ(sent(), test::Concat(test::Concat({"9A0300C8"}, test::Refused("9A02000003E8")), test::LeaveRequests()));
}

// A close, however it comes, stops a motor that a press started and no release stopped, as
// the release would, before it leaves test mode; otherwise it only leaves.
struct JogCloseCase {
  const char* name;
  std::function<void(TestOpRig&, jogope_frm*, QPushButton* forward)> before;
  bool stops;
};

class JogClose : public Jog, public ::testing::WithParamInterface<JogCloseCase> {};

TEST_P(JogClose, StopsATurningMotorFirst) {
  open();
  GetParam().before(rig, w, forward);
  sent();
  w->frame()->close();
  rig.flush();
  EXPECT_FALSE(w);
  const Requests stop = {"9A0400000031", "9A030000"};
  EXPECT_EQ(sent(), GetParam().stops ? test::Concat(stop, test::LeaveRequests()) : test::LeaveRequests());
  EXPECT_EQ(rig.model().jogDirection, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, JogClose,
    ::testing::Values(
        JogCloseCase{"Turning",
                     [](TestOpRig&, jogope_frm*, QPushButton* forward) {
                       Mouse(forward, QEvent::MouseButtonPress, Qt::LeftButton);
                     },
                     true},
        JogCloseCase{"Released",
                     [](TestOpRig&, jogope_frm*, QPushButton* forward) {
                       Mouse(forward, QEvent::MouseButtonPress, Qt::LeftButton);
                       Mouse(forward, QEvent::MouseButtonRelease, Qt::LeftButton);
                     },
                     false},
        // The release of Space is still being told from a repeat.
        JogCloseCase{"SpaceReleaseUndecided",
                     [](TestOpRig&, jogope_frm*, QPushButton* forward) {
                       SpaceKey(forward, QEvent::KeyPress, 1000);
                       SpaceKey(forward, QEvent::KeyRelease, 1200);
                     },
                     true},
        // A press its check refused started nothing.
        JogCloseCase{"RefusedPress",
                     [](TestOpRig& rig, jogope_frm* w, QPushButton* forward) {
                       rig.setText(w, "Text1", "5176");
                       Mouse(forward, QEvent::MouseButtonPress, Qt::LeftButton);
                     },
                     false}),
    test::CaseName());

TEST_F(Jog, AlarmDuringThePressClosesTheWindow) {
  open();
  w->Timer1_Timer();
  rig.amp->raiseAlarm("10");
  Mouse(forward, QEvent::MouseButtonPress, Qt::LeftButton);
  rig.flush();
  EXPECT_FALSE(w);
  const Requests r = sent();
  EXPECT_EQ(r[1], "9A0300C8");  // after the poll, the speed; then the alarm read and the leave steps
  EXPECT_EQ(std::count(r.begin(), r.end(), "9A02000003E8"), 0);
}

TEST_F(Jog, EnterChecksTheEntryAndSendsNothing) {
  open();
  auto* speed = w->findChild<QLineEdit*>("Text1");
  rig.main.activateWindow();
  speed->setFocus();
  EXPECT_EQ(speed->selectedText(), "200");  // the whole text, ready to be typed over
  speed->setText("5176");
  test::Enter(speed);
  EXPECT_EQ(rig.messages(), Requests{"0014"});
  EXPECT_EQ(speed->selectedText(), "5176");
  rig.boxes.clear();
  speed->setText("5175");
  test::Enter(speed);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_TRUE(sent().empty());
}

TEST_F(Jog, CloseButtonStopsBothTimers) {
  open();
  w->Timer1->start();
  rig.button(w, "Command3D1(1)")->click();
  EXPECT_FALSE(w->Timer1->isActive());
  EXPECT_FALSE(rig.button(w, "Command3D1(0)")->isVisibleTo(w));
  rig.flush();
  EXPECT_FALSE(w);
}

// The entry checks of a press, by kind.
struct PressCase {
  int kind;
  const char* speed;
  const char* acceleration;
  const char* failed;  // the box whose check fails, or nullptr
};

class JogPressCheck : public ::testing::TestWithParam<PressCase> {};

TEST_P(JogPressCheck, OutOfRangeOrNonDigitEntryIsRefused) {
  const PressCase& c = GetParam();
  TestOpRig rig(c.kind);
  QPointer<jogope_frm> w = rig.open<jogope_frm>("jogope_frm");
  ASSERT_TRUE(w);
  rig.boxes.clear();
  rig.setText(w, "Text1", c.speed);
  rig.setText(w, "Text2", c.acceleration);
  const std::size_t mark = rig.mark();
  Mouse(rig.button(w, "Command3D2(0)"), QEvent::MouseButtonPress, Qt::LeftButton);
  if (c.failed) {
    EXPECT_EQ(rig.messages(), Requests{"0014"});
    EXPECT_TRUE(rig.requestsSince(mark).empty());
  } else {
    EXPECT_TRUE(rig.messages().empty());
    ASSERT_FALSE(rig.requestsSince(mark).empty());
    EXPECT_EQ(rig.requestsSince(mark)[0], "9A03" + ToHex(std::stoul(c.speed), 4));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, JogPressCheck,
                         ::testing::Values(PressCase{2, "5176", "1000", "Text1"}, PressCase{2, "5175", "1000", nullptr},
                                           PressCase{1, "0", "1000", nullptr}, PressCase{1, "-1", "1000", "Text1"},
                                           PressCase{1, "1.5", "1000", "Text1"}, PressCase{1, "2e3", "1000", "Text1"},
                                           PressCase{1, "200", "50001", "Text2"},
                                           PressCase{3, "200", "20001", "Text2"},
                                           PressCase{3, "200", "20000", nullptr},
                                           PressCase{5, "6001", "1000", "Text1"}),
                         test::CaseName());

// Kind 13.
class Jog13 : public Jog {
 protected:
  Jog13() : Jog(13) {}
};

TEST_F(Jog13, EntryNoticeIdentificationAndAccessCheck) {
  open("jogope2_frm");
  EXPECT_EQ(rig.requests(), (Requests{"9B02", "0270", "9C13", "9B01", "9A0400000000", "9A0400000000", "9A001EA5",
                                      "9B03", "9B04", "9A010001", "9C0D", "9C28"}));
  auto* w13 = dynamic_cast<jogope2_frm*>(w.data());
  ASSERT_NE(w13, nullptr);
  EXPECT_EQ(w13->SpeedByParameter, 1);
  EXPECT_EQ(w13->SavedSpeedParameter, "00000C8");
  EXPECT_EQ(w13->SavedAccelParameter, "00003E8");
  EXPECT_TRUE(rig.timer2Started);
  EXPECT_FALSE(rig.timer1Started);
  EXPECT_EQ(rig.text(w, "Panel3D1(4)"), "( 0-50000 )");
  EXPECT_EQ(rig.text(w, "Label2"), "Warning!");
  EXPECT_FALSE(rig.menus.topMenuEnabled(6));
  // The poll reads the input word and nothing else.
  w->Timer2_Timer();
  EXPECT_EQ(sent(), Requests{"9B01"});
}

TEST_F(Jog13, NoticeIsShownBeforeTheIdentification) {
  rig.boxes.whileShown = [this](const MessageBoxRequest& box) {
    if (box.code == "0098") {
      EXPECT_EQ(rig.requests(), Requests{"9B02"});
    }
  };
  open("jogope2_frm");
  rig.boxes.whileShown = nullptr;
  EXPECT_EQ(w->Activated, 1);
}

struct AccessCase {
  std::int32_t value;
  bool allowed;
};

class Jog13Access : public ::testing::TestWithParam<AccessCase> {};

TEST_P(Jog13Access, AccessLevelDecidesTheEntry) {
  TestOpRig rig(13);
  rig.model().parameters[0x13].value = GetParam().value;
  QPointer<jogope_frm> w = rig.open<jogope_frm>("jogope2_frm");
  rig.flush();
  EXPECT_EQ(bool(w), GetParam().allowed);
  if (GetParam().allowed) {
    EXPECT_FALSE(rig.menus.topMenuEnabled(6));
    return;
  }
  EXPECT_EQ(rig.messages(), (Requests{"0098", "0090"}));
  EXPECT_EQ(rig.requests(), (Requests{"9B02", "0270", "9C13"}));
  EXPECT_TRUE(rig.menus.topMenuEnabled(6));  // enabled again when the window closed
}

INSTANTIATE_TEST_SUITE_P(Cases, Jog13Access,
                         ::testing::Values(AccessCase{0x000C, true}, AccessCase{0x0D3E, true},
                                           AccessCase{0xC7F2, true}, AccessCase{0x0001, false},
                                           AccessCase{0x000D, false}),
                         test::CaseName());

TEST_F(Jog13, FailedAccessReadAlsoShowsTheAccessMessage) {
  rig.model().refused = {"9C13"};
  w = rig.open<jogope_frm>("jogope2_frm");
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.messages(), (Requests{"0098", "0002", "0090"}));
  EXPECT_TRUE(rig.menus.topMenuEnabled(6));
}

// The identification decides whether the speed travels as parameter 0D.
struct SpeedWayCase {
  const char* identificationEnd;
  Requests press;
};

class Jog13SpeedWay : public ::testing::TestWithParam<SpeedWayCase> {};

TEST_P(Jog13SpeedWay, PressSendsTheSpeedTheWayTheAmplifierWantsIt) {
  TestOpRig rig(13);
  rig.amp->setVariant(GetParam().identificationEnd);
  QPointer<jogope_frm> w = rig.open<jogope_frm>("jogope2_frm");
  ASSERT_TRUE(w);
  std::size_t mark = rig.mark();
  Mouse(rig.button(w, "Command3D2(0)"), QEvent::MouseButtonPress, Qt::LeftButton);
  EXPECT_EQ(rig.requestsSince(mark), GetParam().press);
  EXPECT_EQ(rig.model().jogDirection, 1);
  // The stop goes through the speed command in either case.
  mark = rig.mark();
  Mouse(rig.button(w, "Command3D2(0)"), QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_EQ(rig.requestsSince(mark), (Requests{"9A0400003004", "9A030000"}));
  // Closing writes both parameters back, whichever way the speed went.
  mark = rig.mark();
  rig.button(w, "Command3D1(1)")->click();
  rig.flush();
  EXPECT_EQ(rig.requestsSince(mark),
            test::Concat(test::Concat({"9B01"}, test::LeaveRequests()), {"9D0D300000C8", "9D28300003E8"}));
  EXPECT_EQ(rig.model().parameters[0x0D].value, 200);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, Jog13SpeedWay,
    ::testing::Values(SpeedWayCase{"A1", {"9D0D300000C8", "9D28300003E8", "9A0400003014"}},
                      SpeedWayCase{"A0", {"9D0D300000C8", "9D28300003E8", "9A0400003014"}},
                      SpeedWayCase{"B1", {"9A0300C8", "9D28300003E8", "9A0400003014"}}),
    test::CaseName());

TEST_F(Jog13, RightButtonReleaseSendsNoStop) {
  open("jogope2_frm");
  Mouse(forward, QEvent::MouseButtonPress, Qt::RightButton);
  Mouse(forward, QEvent::MouseButtonRelease, Qt::RightButton);
  EXPECT_TRUE(sent().empty());
}

// Warnings about the start inputs before leaving test mode.
struct WarningCase {
  std::uint32_t inputWord;
  Requests messages;
};

class Jog13Warnings : public ::testing::TestWithParam<WarningCase> {};

TEST_P(Jog13Warnings, ClosingWarnsAboutStartInputs) {
  TestOpRig rig(13);
  QPointer<jogope_frm> w = rig.open<jogope_frm>("jogope2_frm");
  ASSERT_TRUE(w);
  rig.boxes.clear();
  rig.model().inputWord = GetParam().inputWord;
  rig.button(w, "Command3D1(1)")->click();
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.messages(), GetParam().messages);
  EXPECT_EQ(rig.model().mode, 0);
  EXPECT_TRUE(rig.menus.topMenuEnabled(6));
}

constexpr std::uint32_t B(int n) { return std::uint32_t{1} << n; }

INSTANTIATE_TEST_SUITE_P(Cases, Jog13Warnings,
                         ::testing::Values(WarningCase{B(0) | B(11), {"0099", "0101"}},
                                           WarningCase{B(0) | B(11) | B(12), {"0099", "0101"}},
                                           WarningCase{B(0) | B(12), {"0100", "0101"}},
                                           WarningCase{B(0) | B(12) | B(17), {}}, WarningCase{B(11), {}},
                                           WarningCase{B(0), {}}),
                         test::CaseName());

// Closed through its frame (or by the main window), the window polls no more while its
// warnings are shown.
TEST_F(Jog13, NoPollRunsWhileTheClosingWarningsAreShown) {
  open("jogope2_frm");
  rig.model().inputWord = B(0) | B(11);
  w->Timer2->start();
  int pollingWhileShown = 0;
  rig.boxes.whileShown = [&](const MessageBoxRequest&) { pollingWhileShown += w->Timer2->isActive() ? 1 : 0; };
  w->frame()->close();
  rig.boxes.whileShown = nullptr;
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.messages(), (Requests{"0099", "0101"}));
  EXPECT_EQ(pollingWhileShown, 0);
  EXPECT_EQ(rig.model().mode, 0);
}

TEST_F(Jog13, FailedInputReadAtClosingLeavesTestModeAlone) {
  open("jogope2_frm");
  // The input read of the closing is refused on purpose: test mode is not left.
  rig.restExpected = false;
  rig.model().refused = {"9B01"};
  rig.button(w, "Command3D1(1)")->click();
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(sent(), test::Refused("9B01"));
  EXPECT_EQ(rig.messages(), Requests{"0002"});
  EXPECT_EQ(rig.model().mode, 1);
  EXPECT_TRUE(rig.menus.topMenuEnabled(6));
}

TEST_F(Jog13, NegativeSavedParameterIsWrittenBackAsSixteenBits) {
  rig.model().parameters[0x28].value = -10;
  open("jogope2_frm");
  auto* w13 = dynamic_cast<jogope2_frm*>(w.data());
  EXPECT_EQ(w13->SavedAccelParameter, "000FFF6");
  rig.button(w, "Command3D1(1)")->click();
  rig.flush();
  EXPECT_EQ(rig.model().parameters[0x28].value, -10);
}

TEST_F(Jog13, SavedParametersGoBackAsTheAmplifierReportedThem) {
  rig.model().parameters[0x0D] = {'0', '0', 0x0100};  // hex text "0100"
  rig.model().parameters[0x28] = {'1', '2', 125};     // 12.5
  open("jogope2_frm");
  Mouse(forward, QEvent::MouseButtonPress, Qt::LeftButton);
  Mouse(forward, QEvent::MouseButtonRelease, Qt::LeftButton);
  EXPECT_EQ(rig.model().parameters[0x0D].value, 200);
  EXPECT_EQ(rig.model().parameters[0x28].value, 1000);
  rig.button(w, "Command3D1(1)")->click();
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.model().parameters[0x0D].value, 0x0100);
  EXPECT_EQ(rig.model().parameters[0x28].value, 125);
}

struct SavedCase {
  const char* format;
  const char* raw;
  const char* value;
};

class SavedValue : public ::testing::TestWithParam<SavedCase> {};

TEST_P(SavedValue, SevenDigitsOfTheWriteBack) {
  EXPECT_EQ(SavedParameterValue(GetParam().format, GetParam().raw), GetParam().value);
}

INSTANTIATE_TEST_SUITE_P(Cases, SavedValue,
                         ::testing::Values(SavedCase{"10", "0000C8", "00000C8"}, SavedCase{"10", "FFFFF6", "000FFF6"},
                                           SavedCase{"12", "00007D", "000007D"},  // shown as 12.5
                                           SavedCase{"00", "000100", "0000100"},  // shown as 0100
                                           // Not a 16-bit number: the raw digits go back unchanged.
                                           SavedCase{"10", "009C40", "0009C40"},
                                           SavedCase{"10", "FF63C0", "0FF63C0"},
                                           SavedCase{"00", "00C7F2", "000C7F2"}),
                         test::CaseName());

}  // namespace
}  // namespace tavrin
