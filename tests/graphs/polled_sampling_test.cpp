// Polled sampling: the amplifier samples into its memory and the window reads the samples
// back, one request each, after the set-up, the start, the pre-trigger wait and the waits
// for the amplifier's status.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QTimer>
#include <algorithm>
#include <cmath>

#include "core/helpers.h"
#include "graphs/picture_box.h"
#include "tests/graphs/graph_rig.h"
#include "tests/support/cases.h"
#include "tools/ampsim/diagnosis_model.h"

namespace tavrin {
namespace {

using test::GraphRig;

// The choice the channel and trigger dialogs would leave, set directly: analog entries are
// codes (kinds 1, 2, 3, 8) or list positions (the others).
void Choose(GraphRig& rig, graph_frm* w, std::array<std::string, 2> codes, std::array<std::string, 4> digital,
            std::string trigger, std::int32_t span, std::string position = "post") {
  GraphData& g = rig.data();
  g.GraphAnalogCodes = codes;
  // A chosen channel gets index "00" or "01" and an unused one gets an empty index, so codes
  // {"80", ""} give {"00", ""}.
  for (int c = 0; c < 2; ++c) g.GraphAnalogIndex[c] = codes[c].empty() ? "" : "0" + std::to_string(c);
  g.GraphDigitalCodes = digital;
  g.TriggerCode = trigger;
  // The comparisons are case-sensitive: "pre" gives 2, "center" gives 1, and anything else,
  // including "post", "" and "PRE", gives 0.
  g.TriggerPosition = position == "pre" ? 2 : position == "center" ? 1 : 0;
  g.Ch1Range = 3000;
  g.Ch2Range = 300;
  g.GraphTimeSpan = span;
  // Called after the ranges and the span are stored, so that the axis captions follow the values
  // just set.
  w->SetGraphAxisLabels();
  SetCaption(w->Panel3D1[1], "Speed");
  SetCaption(w->Panel3D2[1], codes[1].empty() ? "" : "Torque");
  SetCaption(w->Panel3D11[0], "SON ");
  // The window reads the trigger position from this caption as text.
  SetCaption(w->Panel3D12[1], position);
}

TEST(PolledSampling, AClassicRunSetsUpStartsWaitsAndReadsEverySample) {
  GraphRig rig(1);
  auto* w = rig.open();
  rig.chooseChannels(w, {0, 1}, {0, 1});
  rig.chooseTrigger(w, 0, 0, 0);  // SON, rising, post
  // Clearing the log makes keys() and requestData() hold only the requests of this run.
  rig.amp->log.clear();
  const std::int64_t before = rig.clock.nowMs();
  rig.click(w->Command3D2[1]);
  EXPECT_TRUE(rig.messages().empty());

  std::vector<std::string> keys = rig.keys();
  // The run makes at least the set-up requests plus one read per sample.
  ASSERT_GE(keys.size(), 261u);
  // The order is a status poll, the set-up, the divider write, the trigger, the start and the
  // first status poll after the start.
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 6),
            (std::vector<std::string>{"0604", "0601", "0613", "0603", "0605", "0604"}));
  EXPECT_EQ(rig.requestData("0601"), std::vector<std::string>{"000001FFFF8081"});
  EXPECT_EQ(rig.requestData("0613"), std::vector<std::string>{"00200033F20001"});
  EXPECT_EQ(rig.requestData("0603"), std::vector<std::string>{"000000"});
  EXPECT_EQ(rig.requestData("0605"), std::vector<std::string>{"001EA5"});
  // The divider 1 from the 0613 request lands as a two-byte value at that drive-memory address.
  EXPECT_EQ(rig.amp->model<ampsim::DiagnosisModel>().read(0x200033F2, 2), 1u);
  const std::vector<std::string> reads = rig.requestData("0606");
  // Each of the 256 samples is read with its own 0606 request.
  ASSERT_EQ(reads.size(), 256u);
  // The simulated amplifier answers each read with the sample index in hex, so sample 10 gives
  // "0A" and sample 255 gives "FF".
  EXPECT_EQ(reads[10], "0A");
  EXPECT_EQ(reads[255], "FF");
  // Post position, divider 1: 32 samples before the trigger take 57 ms, plus one second.
  const std::int64_t waited = rig.clock.nowMs() - before;
  // 57 ms plus one second is about 1057 ms, which lies inside the bounds of 500 to 1500 ms.
  EXPECT_GE(waited, 500);
  EXPECT_LE(waited, 1500);

  const GraphData& g = rig.data();
  EXPECT_EQ(g.SampleCount, 256);
  EXPECT_NEAR(g.SamplingPeriod, 2000.0 / 1125, 1e-12);
  for (int i : {0, 31, 32, 200, 255}) {
    EXPECT_DOUBLE_EQ(*g.GraphCh1Data[i], ampsim::QuantityRaw("80", i)) << i;
    // Channel 2 is stored at a tenth of its raw value.
    EXPECT_DOUBLE_EQ(*g.GraphCh2Data[i], ampsim::QuantityRaw("81", i) / 10.0) << i;
    // Sample i is timed at the end of its period, so sample 0 lies at 2000/1125, about 1.778 ms.
    EXPECT_NEAR(*g.GraphTimeData[i], (i + 1) * 2000.0 / 1125, 1e-9) << i;
  }
  // SON is the trigger: its rising edge lies at sample 32.
  EXPECT_EQ(std::stoi(g.GraphDigitalData[31], nullptr, 16) & 1, 0);
  EXPECT_EQ(std::stoi(g.GraphDigitalData[32], nullptr, 16) & 1, 1);

  EXPECT_GT(test::CountPixels(w->Picture1->image(), Qt::red), 100);
  EXPECT_EQ(w->List1->count(), 2);
  // Once the run ends, only the stop button is disabled and the waiting panel is hidden.
  EXPECT_FALSE(w->Command3D2[2]->isEnabled());
  for (int i : {0, 1, 3, 4}) EXPECT_TRUE(w->Command3D2[i]->isEnabled());
  EXPECT_TRUE(w->Command3D1->isEnabled());
  EXPECT_FALSE(w->Panel3D13->isVisible());
}

// A span and amplifier kind, with the divider and the drive-memory address the 0613 request must
// carry.
struct DividerCase {
  int kind;
  std::int32_t span;
  int divider;
  std::string address;
};

class ClassicDividerTest : public ::testing::TestWithParam<DividerCase> {};

TEST_P(ClassicDividerTest, IsThePowerOfTwoOfTheWantedPeriodWrittenToDriveMemory) {
  const DividerCase& c = GetParam();
  GraphRig rig(c.kind);
  auto* w = rig.open();
  Choose(rig, w, {"80", ""}, {"00", "", "", ""}, "FF", c.span);
  rig.click(w->Command3D2[1]);
  // The request data is "00", then the address, then the divider as four hex digits; kind 3 with
  // divider 512 gives "0020002AB20200".
  EXPECT_EQ(rig.requestData("0613"), std::vector<std::string>{"00" + c.address + tavrin::ToHex(c.divider, 4)});
  // The period grows with the divider: 512 × 2000/1125 ms is about 910.2 ms.
  EXPECT_NEAR(rig.data().SamplingPeriod, 2000.0 / 1125 * c.divider, 1e-9);
  EXPECT_EQ(rig.requestData("0606").size(), 256u);
}

INSTANTIATE_TEST_SUITE_P(Spans, ClassicDividerTest,
                         ::testing::Values(DividerCase{1, 500, 1, "200033F2"}, DividerCase{2, 3000, 4, "200032F2"},
                                           DividerCase{3, 240000, 512, "20002AB2"},
                                           DividerCase{8, 100, 1, "20002AB2"}),
                         test::CaseName());

// A trigger position caption, trigger code and span, with the wait the start should take in whole
// seconds.
struct WaitCase {
  std::string position;
  std::string trigger;
  std::int32_t span;
  std::int64_t seconds;  // -1: no wait
};

class PreTriggerWaitTest : public ::testing::TestWithParam<WaitCase> {};

TEST_P(PreTriggerWaitTest, LastsForTheSamplesBeforeTheTriggerAndOneSecond) {
  const WaitCase& c = GetParam();
  GraphRig rig(1);
  auto* w = rig.open();
  Choose(rig, w, {"80", ""}, {"00", "", "", ""}, c.trigger, c.span, c.position);
  const std::int64_t before = rig.clock.nowMs();
  rig.click(w->Command3D2[1]);
  const std::int64_t waited = rig.clock.nowMs() - before;
  if (c.seconds < 0) {
    EXPECT_LT(waited, 500);
  } else {
    // A tolerance of half a second on each side of the expected wait.
    EXPECT_GE(waited, c.seconds * 1000 - 500);
    EXPECT_LE(waited, c.seconds * 1000 + 500);
  }
  // From its fifth character on, the 0603 request data is the trigger code.
  EXPECT_EQ(rig.requestData("0603")[0].substr(4), c.trigger);
  EXPECT_EQ(rig.requestData("0606").size(), 256u);
}

INSTANTIATE_TEST_SUITE_P(Positions, PreTriggerWaitTest,
                         ::testing::Values(WaitCase{"post", "00", 3000, 1}, WaitCase{"pre", "00", 3000, 3},
                                           WaitCase{"center", "00", 240000, 118}, WaitCase{"", "00", 3000, 1},
                                           WaitCase{"PRE", "00", 3000, 1}, WaitCase{"pre", "FF", 3000, -1}),
                         test::CaseName());

TEST(PolledSampling, StopDuringThePreTriggerWaitEndsTheRunWithoutReading) {
  GraphRig rig(1);
  auto* w = rig.open();
  Choose(rig, w, {"80", ""}, {"00", "", "", ""}, "00", 3000, "pre");
  // A zero-interval timer fires during the click's own event processing, so it can press stop
  // while the run is still waiting.
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (w->Panel3D13->isVisible() && w->Command3D2[2]->isEnabled()) {
      probe.stop();
      w->Command3D2[2]->click();
    }
  });
  // The probe stops itself after its one click, so stop is pressed only once.
  probe.start(0);
  rig.click(w->Command3D2[1]);
  // The stop request carries the same data as the start request.
  EXPECT_EQ(rig.requestData("0607"), std::vector<std::string>{"001EA5"});
  EXPECT_TRUE(rig.requestData("0606").empty());
  EXPECT_FALSE(rig.data().GraphCh1Data[0].has_value());
  EXPECT_FALSE(w->Panel3D13->isVisible());
  EXPECT_FALSE(w->Command3D2[2]->isEnabled());
  EXPECT_TRUE(w->Command3D2[1]->isEnabled());
}

TEST(PolledSampling, AStopInsideAReplyCheckBoxGoesOutOnceThatExchangeHasEnded) {
  GraphRig rig(1);
  auto* w = rig.open();
  Choose(rig, w, {"80", ""}, {"00", "", "", ""}, "FF", 500);
  // The amplifier keeps sampling until it is told to stop, and an alarm arises with the
  // start: the next status poll's reply carries the alarm notice.
  rig.model().statusesAfterStart.assign(1000, 2);
  // The port is wrapped so that each request still reaches the amplifier, and an alarm is raised
  // right after the start request has been logged.
  auto forward = rig.port.peer;
  rig.port.peer = [&rig, forward](const std::string& bytes) {
    forward(bytes);
    if (!rig.amp->log.empty() && rig.amp->log.back().key == "0605") rig.amp->raiseAlarm("10");
  };
  std::size_t requestsInBox = 0;
  // While the alarm box is up, the script presses stop and counts how many requests go out before
  // the box closes.
  rig.boxes.whileShown = [&](const MessageBoxRequest& box) {
    ASSERT_EQ(box.code, "0004");
    ASSERT_TRUE(w->Command3D2[2]->isEnabled());
    const std::size_t before = rig.amp->log.size();
    w->Command3D2[2]->click();
    QApplication::processEvents();
    requestsInBox = rig.amp->log.size() - before;
  };
  rig.click(w->Command3D2[1]);
  // No request goes out while the box is shown: the stop waits until the exchange in progress has
  // ended.
  EXPECT_EQ(requestsInBox, 0u);
  const std::vector<std::string> keys = rig.keys();
  const auto start = std::find(keys.begin(), keys.end(), "0605");
  ASSERT_NE(start, keys.end());
  // The poll in whose box the stop was pressed (with its alarm read), the stop, and no more.
  EXPECT_EQ(std::vector<std::string>(start, keys.end()), (std::vector<std::string>{"0605", "0604", "1001", "0607"}));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0004"});
  // The stop leaves the simulated amplifier disarmed.
  EXPECT_FALSE(rig.model().armed);
  EXPECT_FALSE(rig.data().GraphCh1Data[0].has_value());
}

TEST(PolledSampling, NewerKindsComputeTheDividerFromTheReportedPeriodsAndCount) {
  GraphRig rig(5);
  // Newer kinds report their sample count, and the window uses it instead of a fixed 256.
  rig.model().sampleCount = 256;
  auto* w = rig.open();
  Choose(rig, w, {"80", "81"}, {"03", "85", "", ""}, "03", 250, "pre");
  const std::int64_t before = rig.clock.nowMs();
  rig.click(w->Command3D2[1]);
  EXPECT_LT(rig.clock.nowMs() - before, 500);  // no pre-trigger wait for these kinds
  const std::vector<std::string> keys = rig.keys();
  // For these kinds the divider write comes first, before the status poll and the rest of the
  // set-up.
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 9),
            (std::vector<std::string>{"0613", "0604", "0612", "0611", "0601", "0602", "0603", "0605", "0604"}));
  EXPECT_EQ(rig.requestData("0601"), std::vector<std::string>{"000385FFFF0001"});
  // Counts 0 (base) and 8 (step), 250 ms over 256 samples: g = 0.377 rounds to 0.
  EXPECT_EQ(rig.requestData("0602"), std::vector<std::string>{"000000"});
  EXPECT_EQ(rig.requestData("0603"), std::vector<std::string>{"002003"});
  // These kinds have a base period of 1000/4500 ms, about 0.222 ms.
  EXPECT_NEAR(rig.data().SamplingPeriod, 1000.0 / 4500, 1e-12);
  EXPECT_EQ(rig.requestData("0606").size(), 256u);
}

TEST(PolledSampling, TheReportedSampleCountIsReadAndALargerOneRefused) {
  GraphRig rig(7);
  // A reported count of 100 limits the reads to 100, and the later slots stay empty.
  rig.model().sampleCount = 100;
  auto* w = rig.open();
  Choose(rig, w, {"80", ""}, {"03", "", "", ""}, "FF", 250);
  rig.click(w->Command3D2[1]);
  EXPECT_EQ(rig.data().SampleCount, 100);
  EXPECT_EQ(rig.requestData("0606").size(), 100u);
  EXPECT_TRUE(rig.data().GraphCh1Data[99].has_value());
  EXPECT_FALSE(rig.data().GraphCh1Data[100].has_value());

  // A count of 300 is refused right after the 0613 request, with detail "9", and the buttons are
  // enabled again.
  rig.model().sampleCount = 300;
  rig.amp->log.clear();
  rig.click(w->Command3D2[1]);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "9");
  EXPECT_EQ(rig.keys(), std::vector<std::string>{"0613"});
  for (int i : {0, 1, 3, 4}) EXPECT_TRUE(w->Command3D2[i]->isEnabled());
}

TEST(PolledSampling, AFailedSampleKeepsTheSamplesReadAndDrawsNothing) {
  GraphRig rig(1);
  // The read of sample 100 is refused: samples 0 to 99 stay stored, but nothing is drawn and the
  // statistics list stays empty.
  rig.model().refuseSampleAt = 100;
  auto* w = rig.open();
  Choose(rig, w, {"80", ""}, {"00", "", "", ""}, "FF", 500);
  rig.click(w->Command3D2[1]);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  const GraphData& g = rig.data();
  EXPECT_TRUE(g.GraphCh1Data[99].has_value());
  EXPECT_FALSE(g.GraphCh1Data[100].has_value());
  // Channel 2 was not chosen: only channel 1 and the time are stored.
  EXPECT_FALSE(g.GraphCh2Data[0].has_value());
  EXPECT_TRUE(g.GraphTimeData[99].has_value());
  EXPECT_EQ(test::CountPixels(w->Picture1->image(), Qt::red), 0);
  EXPECT_EQ(w->List1->count(), 0);
  EXPECT_FALSE(w->Command3D2[2]->isEnabled());
}

TEST(PolledSampling, AFailedStatusPollEndsTheRunBeforeTheSetUp) {
  GraphRig rig(1);
  auto* w = rig.open();
  Choose(rig, w, {"80", ""}, {"00", "", "", ""}, "FF", 500);
  // A silent amplifier fails the first status poll with message 0001, so no set-up request is
  // sent.
  rig.amp->injectFault(ampsim::Fault::Silence, 10);
  rig.click(w->Command3D2[1]);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0001"});
  EXPECT_TRUE(rig.requestData("0601").empty());
  EXPECT_FALSE(w->Command3D2[2]->isEnabled());
  EXPECT_TRUE(w->Command3D2[1]->isEnabled());
}

}  // namespace
}  // namespace tavrin
