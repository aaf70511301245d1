// The waveform window: loading, menu switching, the start refusals, the stop and close
// buttons, the status poll and the axis labels.
#include "graphs/graph_frm.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QTimer>

#include "graphs/picture_box.h"
#include "tests/graphs/graph_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::GraphRig;

TEST(GraphWindow, LoadsCaptionsQuantitiesAndSendsNothing) {
  // The rig's argument is a kind. Kinds 1, 4 and 5 differ below in the menus they disable.
  GraphRig rig(1);
  auto* w = rig.open();
  ASSERT_NE(w, nullptr);
  // Opening the window sends nothing to the amplifier.
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_EQ(w->windowTitle().toStdString(), "Waveform");
  EXPECT_EQ(GraphRig::caption(w->Panel3D1[0]), "CH1");
  EXPECT_EQ(GraphRig::caption(w->Panel3D7[1]), "CH2");
  EXPECT_EQ(GraphRig::caption(w->Panel3D6[1]), "ms");
  EXPECT_EQ(w->Command3D2[4]->text().toStdString(), "Close");
  const GraphData& g = rig.data();
  // The command group is 13 records long.
  EXPECT_EQ(g.GraphCommands.size(), 13u);
  EXPECT_EQ(g.AnalogNames[0], "Speed");
  EXPECT_EQ(g.AnalogUnits[4], "pulse");
  EXPECT_EQ(g.AnalogFullScale[4], 10000);
  EXPECT_EQ(g.SamplingStatusTexts[2], "Collecting the samples before the trigger...");
  EXPECT_EQ(g.StatisticsLabels[5], "CH2");
  EXPECT_EQ(g.TriggerCode, "");
  EXPECT_FALSE(w->Command3D1->isEnabled());
  EXPECT_FALSE(w->Command3D2[2]->isEnabled());
  EXPECT_TRUE(w->Command3D2[1]->isEnabled());
  EXPECT_FALSE(w->Panel3D13->isVisible());
}

TEST(GraphWindow, ALongerCommandGroupFailsTheLoadAndClosesTheWindow) {
  GraphRig rig(1);
  // A fourteenth record of the group.
  rig.patchCommandTable("0701 E4", "0614 E4");
  rig.open();
  GraphRig::settle();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "9");
  EXPECT_FALSE(rig.isOpen("graph_frm"));
}

TEST(GraphWindow, ClassicKindsDisableTheAlarmTimeDataItemWhileOpen) {
  for (int kind : {1, 5}) {
    GraphRig rig(kind);
    auto* w = rig.open();
    // Kind 1 disables item 2 of menu 4 while the window is open; kind 5 leaves it enabled.
    EXPECT_EQ(rig.menus.itemEnabled(4, 2), kind != 1) << kind;
    EXPECT_TRUE(rig.menus.itemEnabled(1, 0));  // File > Open while active
    rig.activateOther();
    // File > Open is enabled only while this window is the active one.
    EXPECT_FALSE(rig.menus.itemEnabled(1, 0));
    w->frame()->close();
    GraphRig::settle();
    EXPECT_TRUE(rig.menus.itemEnabled(4, 2));
    EXPECT_FALSE(rig.menus.itemEnabled(1, 2));
  }
}

TEST(GraphWindow, KindFourDisablesSettingsToTestOperationUntilClosed) {
  GraphRig rig(4);
  auto* w = rig.open();
  // Kind 4 disables top menus 1 to 6 whether or not the window is active.
  for (int menu = 1; menu <= 6; ++menu) EXPECT_FALSE(rig.menus.topMenuEnabled(menu)) << menu;
  rig.activateOther();
  for (int menu = 1; menu <= 6; ++menu) EXPECT_FALSE(rig.menus.topMenuEnabled(menu)) << menu;
  rig.windows.focusWindow("graph_frm");
  GraphRig::settle();
  w->frame()->close();
  GraphRig::settle();
  for (int menu = 1; menu <= 6; ++menu) EXPECT_TRUE(rig.menus.topMenuEnabled(menu)) << menu;
  EXPECT_TRUE(rig.menus.topMenuEnabled(9));
}

TEST(GraphWindow, StartWithoutChannelsOrTriggerIsRefusedAndSendsNothing) {
  GraphRig rig(1);
  auto* w = rig.open();
  rig.click(w->Command3D2[1]);
  // With no channel chosen the start is refused with 0016 and sends nothing.
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0016"});
  EXPECT_FALSE(w->Command3D1->isEnabled());
  EXPECT_TRUE(w->Command3D2[1]->isEnabled());
  EXPECT_TRUE(rig.amp->log.empty());

  rig.chooseChannels(w, {0}, {0});
  rig.amp->log.clear();
  rig.boxes.clear();
  rig.click(w->Command3D2[1]);
  // With channels but no trigger the refusal is 0042, still before any command goes out.
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0042"});
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_TRUE(w->Command3D1->isEnabled());  // enabled again after "0042"

  // No trigger is a choice too: the run starts.
  rig.chooseTrigger(w, -1);
  EXPECT_EQ(rig.data().TriggerCode, "FF");
  rig.boxes.clear();
  rig.click(w->Command3D2[1]);
  EXPECT_TRUE(rig.messages().empty());
  // The model counts exactly one start.
  EXPECT_EQ(rig.model().starts, 1);
}

TEST(GraphWindow, CloseSendsTheCancelOnlyAfterAStart) {
  {
    GraphRig rig(1);
    auto* w = rig.open();
    rig.click(w->Command3D2[4]);
    EXPECT_FALSE(rig.isOpen("graph_frm"));
    EXPECT_TRUE(rig.amp->log.empty());
  }
  GraphRig rig(1);
  auto* w = rig.open();
  // Even the refused start counts, so the close must send the cancel.
  rig.click(w->Command3D2[1]);  // refused with "0016", yet a start
  rig.click(w->Command3D2[4]);
  // The cancel is request 0608 with a single data field.
  EXPECT_EQ(rig.requestData("0608"), std::vector<std::string>{"001EA5"});
  EXPECT_EQ(rig.model().cancels, 1);
  EXPECT_FALSE(rig.isOpen("graph_frm"));
}

TEST(GraphWindow, WaitSamplingDoneShowsTheStatusTextsUntilIdle) {
  GraphRig rig(1);
  auto* w = rig.open();
  // An amplifier that is already idle ends the wait after one status poll, and the status panel
  // never shows.
  EXPECT_EQ(w->WaitSamplingDone(), "OK");
  EXPECT_FALSE(w->Panel3D13->isVisible());
  EXPECT_EQ(rig.requestData("0604").size(), 1u);

  std::vector<std::string> shown;
  // Statuses returned by successive polls. The probe runs on each turn of the event loop during
  // the wait and records the panel's caption whenever it is shown.
  rig.model().statuses = {1, 3, 2, 9};
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (w->Panel3D13->isVisible()) shown.push_back(GraphRig::caption(w->Panel3D13));
  });
  probe.start(0);
  EXPECT_EQ(w->WaitSamplingDone(), "OK");
  probe.stop();
  // Counted together with the earlier poll, six 0604 requests have gone out.
  EXPECT_EQ(rig.requestData("0604").size(), 6u);
  // Status 1 shows the waiting text and 3 the pre-trigger text; 2 and 9 both show Sampling...
  EXPECT_EQ(shown, (std::vector<std::string>{"Waiting for the trigger...", "Collecting the samples before the trigger...",
                                             "Sampling...", "Sampling..."}));

  // A silent amplifier ends the wait with an empty result, the panel hidden and message 0001.
  rig.amp->injectFault(ampsim::Fault::Silence, 10);
  EXPECT_EQ(w->WaitSamplingDone(), "");
  EXPECT_FALSE(w->Panel3D13->isVisible());
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0001"});
}

struct AxisCase {
  // Channel 1's range and the time span go in; the expected amplitude labels, time labels and time
  // division come out.
  std::int32_t range;
  std::int32_t span;
  std::vector<std::string> amplitude;
  std::vector<std::string> time;
  std::int32_t division;
};

class AxisLabelTest : public ::testing::TestWithParam<AxisCase> {};

// Amplitude labels run from the range down to its negative in halves. Time labels count back from
// the span in five divisions.
TEST_P(AxisLabelTest, FollowTheRangeAndTheSpan) {
  const AxisCase& c = GetParam();
  GraphRig rig(1);
  auto* w = rig.open();
  rig.data().Ch1Range = c.range;
  rig.data().GraphTimeSpan = c.span;
  w->SetGraphAxisLabels();
  for (int j = 0; j < 5; ++j) EXPECT_EQ(GraphRig::caption(w->Panel3D3[j]), c.amplitude[j]) << j;
  for (int k = 0; k < 6; ++k) EXPECT_EQ(GraphRig::caption(w->Panel3D5[k]), c.time[k]) << k;
  EXPECT_EQ(rig.data().GraphTimeDivision, c.division);
  // Channel 2 has no range: its labels stay empty.
  EXPECT_EQ(GraphRig::caption(w->Panel3D4[0]), "");
}

// Span 1000 gives division 200 and labels 0 to 1000. Span 2 gives division 1, with labels from 2 -
// 5 = -3. Span 13 gives division 3, with labels from 13 - 15 = -2. Range 301 halves to 150.5, and
// range -40 runs from -40 up to 40.
INSTANTIATE_TEST_SUITE_P(
    Cases, AxisLabelTest,
    ::testing::Values(AxisCase{300, 1000, {"300", "150", "0", "-150", "-300"}, {"0", "200", "400", "600", "800", "1000"}, 200},
                      AxisCase{301, 2, {"301", "150.5", "0", "-150.5", "-301"}, {"-3", "-2", "-1", "0", "1", "2"}, 1},
                      AxisCase{-40, 13, {"-40", "-20", "0", "20", "40"}, {"-2", "1", "4", "7", "10", "13"}, 3}),
    test::CaseName());

TEST(GraphWindow, ClearGraphSelectionBlanksTheChoiceAndKeepsTheRest) {
  GraphRig rig(1);
  auto* w = rig.open();
  // Trigger 1 is the one whose caption is LSP.
  rig.chooseChannels(w, {0, 1}, {0, 2});
  rig.chooseTrigger(w, 1);
  // Only the per-run choice is blanked; the fixed captions, the tables, the span and the trigger
  // remain.
  w->ClearGraphSelection();
  const GraphData& g = rig.data();
  EXPECT_EQ(g.Ch1Range, 0);
  EXPECT_EQ(g.GraphAnalogCodes[0], "");
  EXPECT_EQ(g.GraphDigitalSelection[1], "");
  EXPECT_EQ(GraphRig::caption(w->Panel3D1[1]), "");
  EXPECT_EQ(GraphRig::caption(w->Panel3D11[0]), "");
  EXPECT_EQ(GraphRig::caption(w->Panel3D5[5]), "");
  EXPECT_EQ(GraphRig::caption(w->Panel3D1[0]), "CH1");
  EXPECT_EQ(g.GraphChannelNames[0], "Speed");
  EXPECT_EQ(g.GraphChannelRanges[1], 300);
  EXPECT_EQ(g.GraphTimeSpan, 500);
  EXPECT_EQ(GraphRig::caption(w->Panel3D12[0]), "LSP ");
  EXPECT_FALSE(g.TriggerCode.empty());
}

TEST(GraphWindow, TheServiceKeyOffersTheHiddenQuantity) {
  GraphRig rig(5);
  auto* w = rig.open();
  // Control with F8 alone changes nothing; adding Shift sets the flag.
  QKeyEvent plain(QEvent::KeyPress, Qt::Key_F8, Qt::ControlModifier);
  QApplication::sendEvent(w, &plain);
  EXPECT_EQ(rig.data().ShowHiddenQuantity, 0);
  QKeyEvent service(QEvent::KeyPress, Qt::Key_F8, Qt::ControlModifier | Qt::ShiftModifier);
  QApplication::sendEvent(w, &service);
  EXPECT_EQ(rig.data().ShowHiddenQuantity, 1);
}

TEST(GraphWindow, ClosingTheFrameDuringARunStopsItAndClosesAfterwards) {
  GraphRig rig(1);
  auto* w = rig.open();
  rig.chooseChannels(w, {0}, {0});
  rig.chooseTrigger(w, -1);
  // The amplifier keeps sampling until it is told to stop.
  rig.model().statusesAfterStart.assign(100000, 2);
  // The nested posts delay the close until the run started by the click below is already waiting
  // inside its event loop.
  QTimer::singleShot(0, [&] {
    QTimer::singleShot(0, [&] { w->frame()->close(); });
  });
  rig.click(w->Command3D2[1]);
  // Closing mid-run stops the amplifier once. The window itself closes only after the run has
  // returned and events have settled.
  EXPECT_EQ(rig.model().stops, 1);
  EXPECT_TRUE(rig.requestData("0606").empty());
  GraphRig::settle();
  EXPECT_FALSE(rig.isOpen("graph_frm"));
  // Then the close button's cancel, once.
  EXPECT_EQ(rig.keys().back(), "0608");
  EXPECT_EQ(rig.model().cancels, 1);
}

}  // namespace
}  // namespace tavrin
