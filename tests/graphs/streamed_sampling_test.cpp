// Streamed sampling (model kind 4): the amplifier sends a record per sampling period until
// EOT; the window keeps the newest records in a ring, finds the trigger edge itself and
// decodes the ring into the waveform.
#include <gtest/gtest.h>

#include <QTimer>

#include "core/serial_link.h"
#include "graphs/picture_box.h"
#include "tests/graphs/graph_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::GraphRig;

class StreamTest : public ::testing::Test {
 protected:
  StreamTest() : rig(4) {
    rig.useStreamingPort();
    w = rig.open();
  }
  // Two (or one) analog channels at list positions 0 and 1 (quantities 80 and 82), the
  // digital channels of the codes, the trigger on a digital channel or none.
  void choose(int analogCount, int triggerBit, int edge, const std::string& position) {
    GraphData& g = rig.data();
    g.GraphAnalogCodes = {"80", analogCount == 2 ? "82" : ""};
    g.GraphAnalogIndex = {"00", analogCount == 2 ? "01" : ""};
    g.GraphDigitalCodes = {"00", "01", "02", "03"};
    g.TriggerCode = triggerBit < 0 ? "FF" : "0" + std::to_string(triggerBit);
    g.TriggerBit = std::max(triggerBit, 0);
    g.TriggerEdge = edge;
    g.Ch1Range = 3000;
    g.Ch2Range = 3000;
    g.GraphTimeSpan = 3000;
    w->SetGraphAxisLabels();
    SetCaption(w->Panel3D1[1], "Speed");
    SetCaption(w->Panel3D2[1], analogCount == 2 ? "Speed cmd" : "");
    for (int k = 0; k < 4; ++k) SetCaption(w->Panel3D11[k], "DI" + std::to_string(k) + " ");
    SetCaption(w->Panel3D12[1], position);
  }
  // The status texts the run shows, in order of their first appearance.
  std::vector<std::string> runWatchingStatus() {
    std::vector<std::string> shown;
    QTimer probe;
    QObject::connect(&probe, &QTimer::timeout, [&] {
      if (!w->Panel3D13->isVisible()) return;
      std::string text = GraphRig::caption(w->Panel3D13);
      if (shown.empty() || shown.back() != text) shown.push_back(text);
    });
    probe.start(0);
    rig.click(w->Command3D2[1]);
    return shown;
  }
  int nibble(int k) { return std::stoi(rig.data().GraphDigitalData[k], nullptr, 16); }

  GraphRig rig;
  graph_frm* w = nullptr;
};

class StreamChannelsTest : public StreamTest, public ::testing::WithParamInterface<int> {};

TEST_P(StreamChannelsTest, WithoutATriggerTheRingHoldsTheFirstRecordsInArrivalOrder) {
  const int channels = GetParam();
  choose(channels, -1, 0, "");
  std::vector<std::string> shown = runWatchingStatus();
  EXPECT_TRUE(shown.empty());
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.keys(), (std::vector<std::string>{"0601", "0612", "0611", "0602", "0610"}));
  EXPECT_EQ(rig.requestData("0601"), std::vector<std::string>{"0000010203" + std::string(channels == 2 ? "0001" : "00FF")});
  EXPECT_EQ(rig.requestData("0610"), std::vector<std::string>{"00000" + std::to_string(channels)});
  EXPECT_EQ(rig.eotsWritten(), 1);
  EXPECT_FALSE(rig.app->link().busy());
  EXPECT_EQ(w->StreamRecordLength, channels == 2 ? 10 : 6);

  const GraphData& g = rig.data();
  for (int k : {0, 1, 100, 255}) {
    EXPECT_DOUBLE_EQ(*g.GraphCh1Data[k], ampsim::QuantityRaw("80", k)) << k;
    EXPECT_EQ(g.GraphCh2Data[k].has_value(), channels == 2);
    if (channels == 2) {
      EXPECT_DOUBLE_EQ(*g.GraphCh2Data[k], ampsim::QuantityRaw("82", k)) << k;
    }
    EXPECT_NEAR(*g.GraphTimeData[k], (k + 1) * g.SamplingPeriod, 1e-9);
  }
  EXPECT_GT(test::CountPixels(w->Picture1->image(), Qt::red), 50);
  EXPECT_FALSE(w->Command3D2[2]->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(AnalogChannels, StreamChannelsTest, ::testing::Values(1, 2), test::CaseName());

TEST_F(StreamTest, PostTriggerKeeps32RecordsBeforeTheFallingEdge) {
  // Digital channel 2 is on until record 100 and off from there.
  rig.model().streamNibbles = [](long n) { return n < 100 ? 4 : 0; };
  choose(2, 2, 1, "post");
  std::vector<std::string> shown = runWatchingStatus();
  EXPECT_EQ(shown, (std::vector<std::string>{"Collecting the samples before the trigger...", "Waiting for the trigger..."}));
  EXPECT_FALSE(w->Panel3D13->isVisible());
  EXPECT_EQ(rig.model().streamRecords, 100 + 224);
  EXPECT_EQ(nibble(31), 4);
  EXPECT_EQ(nibble(32), 0);
  EXPECT_DOUBLE_EQ(*rig.data().GraphCh1Data[32], ampsim::QuantityRaw("80", 100));
  EXPECT_EQ(rig.eotsWritten(), 1);
}

TEST_F(StreamTest, ABitAlreadyAtItsTargetLevelMustFirstLeaveIt) {
  // Channel 0 is on, off for records 50 to 59, and on again: the rising edge is record 60.
  rig.model().streamNibbles = [](long n) { return n >= 50 && n < 60 ? 0 : 1; };
  choose(1, 0, 0, "post");
  rig.click(w->Command3D2[1]);
  EXPECT_EQ(rig.model().streamRecords, 60 + 224);
  EXPECT_EQ(nibble(31), 0);
  EXPECT_EQ(nibble(32), 1);
}

TEST_F(StreamTest, StopWhileWaitingForTheTriggerEndsAtTheNextRecord) {
  rig.model().streamNibbles = [](long) { return 0; };
  choose(2, 1, 0, "pre");
  QTimer probe;
  QObject::connect(&probe, &QTimer::timeout, [&] {
    if (w->Panel3D13->isVisible() && GraphRig::caption(w->Panel3D13) == "Waiting for the trigger...") {
      probe.stop();
      w->Command3D2[2]->click();
    }
  });
  probe.start(0);
  rig.click(w->Command3D2[1]);
  // The stop button wrote the one EOT and read no reply.
  EXPECT_EQ(rig.eotsWritten(), 1);
  EXPECT_EQ(rig.writes().back(), std::string(1, '\x04'));
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_FALSE(rig.data().GraphCh1Data[0].has_value());
  EXPECT_FALSE(w->Panel3D13->isVisible());
  EXPECT_FALSE(w->Command3D2[2]->isEnabled());
  EXPECT_FALSE(rig.app->link().busy());
}

TEST_F(StreamTest, AStopInsideASetUpBoxKeepsTheStreamFromStarting) {
  choose(2, -1, 0, "");
  // The channel set-up's reply carries the notice of a new alarm.
  rig.amp->raiseAlarm("10");
  rig.boxes.whileShown = [&](const MessageBoxRequest& box) {
    if (box.code == "0004") w->Command3D2[2]->click();
  };
  rig.click(w->Command3D2[1]);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0004"});
  // The channel set-up and its alarm read; no period read, divider or stream start after it.
  EXPECT_EQ(rig.keys(), (std::vector<std::string>{"0601", "1001"}));
  EXPECT_FALSE(rig.model().streaming);
  EXPECT_FALSE(w->Command3D2[2]->isEnabled());
  EXPECT_FALSE(rig.app->link().busy());
}

TEST_F(StreamTest, ARecordThatIsNotOneEndsTheStreamWithAnError) {
  rig.model().badRecordAfter = 40;
  choose(2, -1, 0, "");
  rig.click(w->Command3D2[1]);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  EXPECT_EQ(rig.eotsWritten(), 1);
  EXPECT_FALSE(rig.data().GraphCh1Data[0].has_value());
  EXPECT_FALSE(rig.app->link().busy());
}

TEST_F(StreamTest, NoRecordForThreeSecondsIsNoReplyAndSendsNoEot) {
  rig.model().silentAfter = 10;
  choose(2, -1, 0, "");
  const std::int64_t before = rig.clock.nowMs();
  rig.click(w->Command3D2[1]);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0001"});
  EXPECT_EQ(rig.eotsWritten(), 0);
  EXPECT_GE(rig.clock.nowMs() - before, 3000);
  EXPECT_FALSE(rig.app->link().busy());
}

TEST_F(StreamTest, AnOverflowEndsTheRunSilentlyAndTheNextRunRearmsTheNotice) {
  rig.model().floodAfter = 20;
  choose(2, -1, 0, "");
  rig.click(w->Command3D2[1]);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0050"});
  EXPECT_EQ(rig.app->link().OverflowShown(), 1);
  EXPECT_EQ(rig.eotsWritten(), 1);  // the overflow handler's
  EXPECT_FALSE(rig.data().GraphCh1Data[0].has_value());

  rig.model().floodAfter = -1;
  rig.boxes.clear();
  rig.click(w->Command3D2[1]);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.app->link().OverflowShown(), 0);
  EXPECT_TRUE(rig.data().GraphCh1Data[255].has_value());
}

TEST_F(StreamTest, TheSlowLineSpeedBoundsTheDividerBelow) {
  rig.app->core.BaudIndex = 2;
  choose(2, -1, 0, "");
  rig.click(w->Command3D2[1]);
  choose(1, -1, 0, "");
  rig.click(w->Command3D2[1]);
  EXPECT_EQ(rig.requestData("0602"), (std::vector<std::string>{"000040", "000030"}));
}

}  // namespace
}  // namespace tavrin
