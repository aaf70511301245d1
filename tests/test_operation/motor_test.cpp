// The motor-less operation window.
#include <gtest/gtest.h>

#include <QPointer>

#include "test_operation/motor_frm.h"
#include "tests/support/cases.h"
#include "tests/test_operation/test_op_rig.h"

namespace tavrin {
namespace {

using Requests = std::vector<std::string>;
using test::TestOpRig;

// Parameterised by rig kind. The instantiation at the end runs every test for kinds 1, 5 and 7.
class Motorless : public ::testing::TestWithParam<int> {
 protected:
  Motorless() : rig(GetParam()) {}
  void open() {
    // The assertion sits in a void helper, so a failure ends only this helper and the calling test
    // goes on.
    w = rig.open<motor_frm>("motor_frm");
    ASSERT_TRUE(w);
  }
  // Command3D2 is the start button.
  void start() { rig.button(w, "Command3D2")->click(); }
  TestOpRig rig;
  QPointer<motor_frm> w;
};

TEST_P(Motorless, StartSelectsModeThreeAndThePollShowsIt) {
  open();
  EXPECT_TRUE(rig.timer1Started);
  EXPECT_TRUE(rig.requests().empty());  // the opening sends nothing
  EXPECT_FALSE(w->holdsAmplifier());
  w->Timer1_Timer();
  EXPECT_EQ(rig.text(w, "Panel3D2"), "");
  start();
  // Index 1 skips the first logged request, which the poll above sent.
  EXPECT_EQ(rig.requestsSince(1), (Requests{"9B02", "9B01", "9A010003"}));
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.model().mode, 3);
  // From its start on, the window holds the amplifier.
  EXPECT_TRUE(w->holdsAmplifier());
  w->Timer1_Timer();
  EXPECT_EQ(rig.text(w, "Panel3D2"), "Motor-less operation is running.");
  // The amplifier leaving the mode blanks the text; the window stays.
  rig.model().leaveByItself();
  w->Timer1_Timer();
  rig.flush();
  ASSERT_TRUE(w);
  EXPECT_EQ(rig.text(w, "Panel3D2"), "");
}

// Kind 7 tests the bit of value 2 and the other kinds the bit of value 1. With it set, the start
// sends only the first two requests, shows message 0049 and leaves mode 0.
TEST_P(Motorless, FirstPatternBitOnRefusesTheStart) {
  rig.model().inputWord = GetParam() == 7 ? 2 : 1;  // the kind's first pattern bit
  open();
  start();
  EXPECT_EQ(rig.requests(), (Requests{"9B02", "9B01"}));
  EXPECT_EQ(rig.messages(), Requests{"0049"});
  EXPECT_EQ(rig.model().mode, 0);
  rig.flush();
  EXPECT_TRUE(w);
  // A start that did not start lets the amplifier go again.
  EXPECT_FALSE(w->holdsAmplifier());
}

// With the model already in mode 3, the start sends a single request, shows 0045 and closes the
// window.
TEST_P(Motorless, StartWhileRunningShowsTheModeAndCloses) {
  rig.model().mode = 3;
  open();
  start();
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.requests(), Requests{"9B02"});
  EXPECT_EQ(rig.messages(), Requests{"0045"});
}

TEST_P(Motorless, ClosingSendsNothingAndTheOperationGoesOn) {
  open();
  start();
  const std::size_t mark = rig.mark();
  // Command3D1 closes the window. The mark taken after the start leaves only what the closing
  // sent.
  rig.button(w, "Command3D1")->click();
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_TRUE(rig.requestsSince(mark).empty());
  EXPECT_EQ(rig.model().mode, 3);
}

TEST_P(Motorless, FailedStartExchangeKeepsTheWindowOpen) {
  open();
  // Refusing the mode request makes the start fail with message 0002.
  rig.model().refused = {"9A010003"};
  start();
  rig.flush();
  EXPECT_TRUE(w);
  EXPECT_EQ(rig.messages(), Requests{"0002"});
  EXPECT_FALSE(w->holdsAmplifier());
}

// An alarm raised after a first poll is reported by the start as 0004, and the window stays. Only
// the next poll stops Timer1 and closes the window.
TEST_P(Motorless, AlarmOnsetClosesThroughThePollButNotTheStart) {
  open();
  w->Timer1_Timer();
  rig.amp->raiseAlarm("20");
  start();
  rig.flush();
  ASSERT_TRUE(w);
  EXPECT_EQ(rig.messages(), Requests{"0004"});
  // Timer1 is restarted here so the test can see the poll stop it.
  w->Timer1->start();
  w->Timer1_Timer();
  EXPECT_FALSE(w->Timer1->isActive());
  rig.flush();
  EXPECT_FALSE(w);
}

// KindName names each instance after its kind.
INSTANTIATE_TEST_SUITE_P(Kinds, Motorless, ::testing::Values(1, 5, 7), test::KindName());

}  // namespace
}  // namespace tavrin
