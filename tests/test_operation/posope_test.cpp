// The positioning window: its entry by kind, moves by command and by parameters, pauses,
// the distance check and the Shift key.
#include <gtest/gtest.h>

#include <QApplication>
#include <QPointer>

#include "platform/message_boxes.h"
#include "test_operation/posope_frm.h"
#include "tests/support/cases.h"
#include "tests/test_operation/test_op_rig.h"

namespace tavrin {
namespace {

using Requests = std::vector<std::string>;
using test::TestOpRig;

// One row per kind. It holds the requests sent on opening, the three limits the window takes and
// whether the load display is used (Timer1, Panel3D2 enabled) or the state is watched through
// Timer2. It also holds the initial text of the distance box.
struct PosEntryCase {
  int kind;
  Requests requests;
  std::int32_t speedLimit;
  std::int32_t accelerationLimit;
  std::int32_t distanceLimit;
  bool loadDisplay;
  const char* distance;
};

class PositioningEntry : public ::testing::TestWithParam<PosEntryCase> {};

TEST_P(PositioningEntry, EntersPositioningModeByKind) {
  const PosEntryCase& c = GetParam();
  TestOpRig rig(c.kind);
  QPointer<posope_frm> w = rig.open<posope_frm>("posope_frm");
  ASSERT_TRUE(w);
  EXPECT_EQ(rig.requests(), c.requests);
  EXPECT_EQ(w->SpeedLimit, c.speedLimit);
  EXPECT_EQ(w->AccelerationLimit, c.accelerationLimit);
  EXPECT_EQ(w->DistanceLimit, c.distanceLimit);
  EXPECT_EQ(rig.timer1Started, c.loadDisplay);
  // Exactly one of the two timers starts: Timer1 with the load display, Timer2 without it.
  EXPECT_EQ(rig.timer2Started, !c.loadDisplay);
  EXPECT_EQ(rig.find<QWidget>(w, "Panel3D2")->isEnabled(), c.loadDisplay);
  EXPECT_EQ(rig.text(w, "Text1"), "200");
  EXPECT_EQ(rig.text(w, "Text2"), "1000");
  EXPECT_EQ(rig.text(w, "Text3"), c.distance);
  EXPECT_EQ(rig.model().mode, 2);
  // Kinds 7, 11 and 13 move by parameters. Of the rows listed below, only 7 and 11 reach this
  // branch.
  const bool byParameters = c.kind == 7 || c.kind == 11 || c.kind == 13;
  EXPECT_EQ(rig.find<QWidget>(w, "Panel3D4(0)")->isVisibleTo(w), byParameters);
  if (byParameters) {
    EXPECT_EQ(rig.text(w, "Panel3D4(1)"), "pulse");
    EXPECT_EQ(rig.text(w, "Panel3D1(7)"), "( 0-999999 )");
    EXPECT_EQ(rig.text(w, "Panel3D1(8)"), "position units");
    // Kind 11 keeps the fourth saved parameter without a decimal point, and kind 7 keeps it with
    // three places.
    EXPECT_EQ(w->SavedParameters[3], c.kind == 11 ? "100000" : "100.000");
  }
}

// Parameter reads that kinds 7 and 11 send after the mode request on opening.
const Requests kParameterReads = {"9C30", "9C31", "9C32", "9C33", "9C34", "9B06", "9B07"};

// Kinds 1 and 3 differ only in the acceleration limit, and kind 4 differs from kind 1 only by
// watching the state. Kind 5 adds two requests before the mode request and raises the speed limit
// to 6000. Kinds 7 and 11 also add a second and third 9A04 request, read the parameters and cap
// the distance at 999999. Kind 7 shows the distance with three decimals.
INSTANTIATE_TEST_SUITE_P(
    Cases, PositioningEntry,
    ::testing::Values(
        PosEntryCase{1, {"9B02", "9B01", "9A0400000000", "9A001EA5", "9A010002"}, 5175, 50000, 9999999, true, "10000"},
        PosEntryCase{3, {"9B02", "9B01", "9A0400000000", "9A001EA5", "9A010002"}, 5175, 20000, 9999999, true, "10000"},
        // Kind 4: the fixed limits, but the state watched.
        PosEntryCase{4, {"9B02", "9B01", "9A0400000000", "9A001EA5", "9A010002"}, 5175, 50000, 9999999, false, "10000"},
        PosEntryCase{5, {"9B02", "9B01", "9A0400000000", "9A001EA5", "9B03", "9B04", "9A010002"}, 6000, 50000,
                     9999999, false, "10000"},
        PosEntryCase{7,
                     test::Concat({"9B02", "9B01", "9A0400000000", "9A0400000000", "9A0400000001", "9A001EA5", "9B03",
                                   "9B04", "9A010002"},
                                  kParameterReads),
                     6000, 50000, 999999, false, "10.000"},
        PosEntryCase{11,
                     test::Concat({"9B02", "9B01", "9A0400000000", "9A0400000000", "9A0400000001", "9A001EA5", "9B03",
                                   "9B04", "9A010002"},
                                  kParameterReads),
                     6000, 50000, 999999, false, "10000"}),
    test::CaseName());

// Fixture over a window session. The tests call sent() to drain what was sent so far, so the next
// sent() holds only the requests of the next action.
class Positioning : public test::WindowSession<posope_frm> {
 protected:
  explicit Positioning(int kind = 1) : WindowSession(kind) {}
  void open() {
    openWindow("posope_frm");
    ASSERT_TRUE(w);
  }
};

// click(1) is the reverse move. After its four requests, 10000 remain, and fifty polls bring the
// position to -10000 with the move stopped and the window still open.
TEST_F(Positioning, ReverseMoveByCommandsTravelsTheDistance) {
  open();
  click(1);
  EXPECT_EQ(sent(), (Requests{"9A0300C8", "9A02000003E8", "9A0400000031", "9A08FFFFD8F0"}));
  EXPECT_EQ(rig.model().remaining, 10000);
  for (int i = 0; i < 50; ++i) w->Timer1_Timer();
  EXPECT_EQ(rig.model().position, -10000);
  EXPECT_FALSE(rig.model().running());
  EXPECT_TRUE(w);
}

TEST_F(Positioning, PauseButtonAndShiftPauseTheMove) {
  open();
  click(0);
  // Drains the forward move's requests so that the next check sees only the pause.
  sent();
  click(2);
  EXPECT_EQ(sent(), Requests{"9A091EA5"});
  EXPECT_TRUE(rig.model().paused);
  // Shift alone pauses, whatever the key, and the key still reaches the control.
  auto* distance = w->findChild<QLineEdit*>("Text3");
  // An ordinary A typed with Shift held, not a repeat, with text "A".
  test::Key(distance, QEvent::KeyPress, Qt::Key_A, Qt::ShiftModifier, false, "A");
  EXPECT_EQ(sent(), Requests{"9A091EA5"});
  EXPECT_EQ(rig.text(w, "Text3"), "10000A");
  // Held, the key repeats, and every repetition pauses again.
  test::Key(distance, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier, true);
  EXPECT_EQ(sent(), Requests{"9A091EA5"});
  // With Ctrl or Alt as well, or without Shift: nothing.
  test::Key(distance, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier | Qt::ControlModifier);
  test::Key(distance, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier | Qt::AltModifier);
  test::Key(distance, QEvent::KeyPress, Qt::Key_B);
  EXPECT_TRUE(sent().empty());
  EXPECT_TRUE(rig.messages().empty());
}

// Activating the main window first lets the focus set on the speed box take effect. Shift then
// moves the focus to Command3D1(2), the pause button.
TEST_F(Positioning, ShiftMovesTheFocusToThePauseButton) {
  open();
  auto* speed = w->findChild<QLineEdit*>("Text1");
  rig.main.activateWindow();
  speed->setFocus();
  test::Key(speed, QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(QApplication::focusWidget(), rig.button(w, "Command3D1(2)"));
}

// 5176 is one above kind 1's speed limit of 5175. Enter reports 0014 and selects the text, but
// never sends the value.
TEST_F(Positioning, EnterInAnEntryBoxSendsNothing) {
  open();
  auto* speed = w->findChild<QLineEdit*>("Text1");
  speed->setText("5176");
  test::Enter(speed);
  EXPECT_EQ(rig.messages(), Requests{"0014"});
  EXPECT_EQ(speed->selectedText(), "5176");
  EXPECT_TRUE(sent().empty());
}

// An empty distance is ignored without a message. 10000000 is above kind 1's limit of 9999999, so
// it gets 0014. Neither click sends anything.
TEST_F(Positioning, EmptyOrRefusedEntryStartsNoMove) {
  open();
  rig.setText(w, "Text3", "");
  click(0);
  EXPECT_TRUE(rig.messages().empty());
  rig.setText(w, "Text3", "10000000");
  click(0);
  EXPECT_EQ(rig.messages(), Requests{"0014"});
  EXPECT_TRUE(sent().empty());
}

// When the move request is refused, the window closes, and exactly the leave requests follow the
// refused one.
TEST_F(Positioning, AFailedMoveClosesTheWindowAndLeavesTestMode) {
  open();
  rig.model().refused = {"9A0400000031"};
  click(0);
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(test::After(sent(), "9A0400000031"), test::LeaveRequests());
}

class PositioningByParameters : public Positioning {
 protected:
  PositioningByParameters() : Positioning(11) {}
};

// Kind 11 writes each of five parameters after reading it, then starts by two pattern words.
// Panel3D4(0) shows 10000000 for the 10000 typed distance.
TEST_F(PositioningByParameters, ForwardWritesTheFiveParametersAndStartsByPattern) {
  open();
  click(0);
  EXPECT_EQ(sent(), (Requests{"9B08", "9C30", "9D30100000C8", "9C31", "9D31100003E8", "9C32", "9D32100003E8", "9C33",
                              "9D3310002710", "9C34", "9D3410000000", "9A04000A0001", "9A04000A0801"}));
  EXPECT_EQ(rig.text(w, "Panel3D4(0)"), "10000000");
  EXPECT_EQ(rig.model().remaining, 10000);
  EXPECT_EQ(rig.model().moveDirection, 1);
}

// Pause works as a toggle. click(2) pauses a running move and drops a paused one, and Shift does
// the same as click(2). click(0) while paused sends only the resume words. movesStarted staying 1
// shows that a resume is not counted as a new move.
TEST_F(PositioningByParameters, PauseResumeAndDropFollowThePauseState) {
  open();
  click(1);
  EXPECT_EQ(sent().back(), "9A04000A1001");
  EXPECT_EQ(rig.model().moveDirection, -1);
  click(2);  // not paused: pause
  EXPECT_EQ(sent(), (Requests{"9B08", "9A0401020001"}));
  EXPECT_TRUE(rig.model().paused);
  click(0);  // paused: the three resume words, nothing else
  EXPECT_EQ(sent(), (Requests{"9B08", "9A0400020001", "9A0401020001", "9A0400020001"}));
  EXPECT_FALSE(rig.model().paused);
  EXPECT_TRUE(rig.model().running());
  // Shift toggles as the pause button does; paused, the pause drops the move.
  test::Key(w->findChild<QLineEdit*>("Text1"), QEvent::KeyPress, Qt::Key_Shift, Qt::ShiftModifier);
  EXPECT_EQ(sent(), (Requests{"9B08", "9A0401020001"}));
  click(2);
  EXPECT_EQ(sent(), (Requests{"9B08", "9A0400000001"}));
  EXPECT_FALSE(rig.model().running());
  EXPECT_EQ(rig.model().movesStarted, 1);
}

// Parameter 0x30 starts at 750, and the forward move writes 200, the value shown in Text1. Closing
// stops the move, leaves test mode and then writes every saved value back, so 750 returns.
TEST_F(PositioningByParameters, ClosingWritesTheSavedParametersBack) {
  rig.model().parameters[0x30].value = 750;
  open();
  click(0);
  EXPECT_EQ(rig.model().parameters[0x30].value, 200);
  sent();
  rig.button(w, "Command3D1(3)")->click();
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(sent(), test::Concat(test::Concat({"9A0400000000"}, test::LeaveRequests()),
                                 {"9C30", "9D30100002EE", "9C31", "9D3110000064", "9C32", "9D3210000064", "9C33",
                                  "9D33100186A0", "9C34", "9D3410000000"}));
  EXPECT_EQ(rig.model().parameters[0x30].value, 750);
}

// A ratio with denominator 0 shows "--" instead of a travel, and the window stays open.
TEST_F(PositioningByParameters, RatioWithoutDenominatorShowsNoTravel) {
  rig.model().ratioNumerator = 3;
  rig.model().ratioDenominator = 0;
  open();
  click(0);
  EXPECT_EQ(rig.text(w, "Panel3D4(0)"), "--");
  EXPECT_TRUE(w);
}

// The distance of kind 7, whose parameter has 3 decimal places: normalised, then checked.
struct DistanceCase {
  const char* typed;
  const char* shown;
  bool accepted;
};

class DistanceCheck : public ::testing::TestWithParam<DistanceCase> {};

// The decimals code is 4, which gives three places, so 12.5 becomes 12.500.
TEST_P(DistanceCheck, NormalisedAndCheckedOnEnter) {
  TestOpRig rig(7);
  QPointer<posope_frm> w = rig.open<posope_frm>("posope_frm");
  ASSERT_TRUE(w);
  ASSERT_EQ(w->DistanceDecimals, "4");
  // The boxes are cleared and a mark is taken, so only Enter's message and requests are counted,
  // not those of the opening.
  rig.boxes.clear();
  const std::size_t mark = rig.mark();
  auto* box = w->findChild<QLineEdit*>("Text3");
  box->setText(QString::fromLatin1(GetParam().typed));
  test::Enter(box);
  EXPECT_EQ(rig.text(w, "Text3"), GetParam().shown);
  EXPECT_EQ(rig.messages(), GetParam().accepted ? Requests{} : Requests{"0014"});
  EXPECT_TRUE(rig.requestsSince(mark).empty());
}

// Values from 0 to 999.999 pass once normalised. -1 and 1000 are refused after normalising, and
// 0.0004 rounds to 0.000 and passes.
INSTANTIATE_TEST_SUITE_P(Cases, DistanceCheck,
                         ::testing::Values(DistanceCase{"12.5", "12.500", true}, DistanceCase{"-1", "-1.000", false},
                                           DistanceCase{"999.999", "999.999", true},
                                           DistanceCase{"1000", "1000.000", false},
                                           DistanceCase{"0.0004", "0.000", true},
                                           // Not a number: refused as typed.
                                           DistanceCase{"abc", "abc", false}, DistanceCase{"1.2.3", "1.2.3", false}),
                         test::CaseName());

struct NormaliseCase {
  const char* text;
  // The decimals code as the window keeps it.
  int code;
  const char* result;  // nullptr: not a number
};

class Normalise : public ::testing::TestWithParam<NormaliseCase> {};

TEST_P(Normalise, DistanceToTheParametersDecimalPlaces) {
  auto r = posope_frm::NormaliseDistance(GetParam().text, GetParam().code);
  // A null expected result means the call must return no value.
  if (!GetParam().result) {
    EXPECT_FALSE(r);
    return;
  }
  ASSERT_TRUE(r);
  EXPECT_EQ(*r, GetParam().result);
}

// The code is one more than the places kept: code 4 keeps 3 and code 2 keeps 1. "1.25" thus rounds
// to 1.2 and "1.35" to 1.4, both to even. Code 1 keeps none and leaves "7.". "-0.25" with code 3
// already has two places and stays as it is. Empty text, a lone minus and the exponent form give
// no value.
INSTANTIATE_TEST_SUITE_P(Cases, Normalise,
                         ::testing::Values(NormaliseCase{"12.5", 4, "12.500"}, NormaliseCase{"12", 5, "12.0000"},
                                           // Fewer places than typed: one point, rounded, halves to even.
                                           NormaliseCase{"1.25", 2, "1.2"}, NormaliseCase{"1.35", 2, "1.4"},
                                           NormaliseCase{"1.2346", 4, "1.235"}, NormaliseCase{"-0.25", 3, "-0.25"},
                                           NormaliseCase{"7", 1, "7."}, NormaliseCase{"", 4, nullptr},
                                           NormaliseCase{"-", 4, nullptr}, NormaliseCase{"1e3", 4, nullptr}),
                         test::CaseName());

}  // namespace
}  // namespace tavrin
