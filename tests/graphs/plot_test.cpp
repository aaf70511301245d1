// The waveform plot, checked on the pixels it draws: the grid, the traces placed from the
// trigger sample outward, the trigger mark, the digital strips and the statistics.
#include <gtest/gtest.h>

#include <QListWidget>

#include "graphs/picture_box.h"
#include "tests/graphs/graph_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::CountPixels;
using test::GraphRig;

const QColor kRed(255, 0, 0), kBlue(0, 0, 255), kBlack(0, 0, 0);

class PlotTest : public ::testing::Test {
 protected:
  PlotTest() : rig(1) { w = rig.open(); }
  // n samples of channel 1 from f(i), a period of 500/256 ms, span 500 ms, range 3000.
  void waveform(int n, const std::function<double(int)>& f, const std::string& trigger = "00",
                const std::string& position = "pos") {
    GraphData& g = rig.data();
    g.clearSamples();
    for (int i = 0; i < n; ++i) {
      g.GraphCh1Data[i] = f(i);
      g.GraphTimeData[i] = (i + 1) * 500.0 / 256;
      g.GraphDigitalData[i] = "0";
    }
    g.SampleCount = n;
    g.TriggerCode = trigger;
    g.Ch1Range = 3000;
    g.GraphTimeSpan = 500;
    w->SetGraphAxisLabels();
    SetCaption(w->Panel3D12[1], position);
  }
  // The pixel column of an x in plot units.
  int column(double x) { return static_cast<int>(w->Picture1->toPixels(x, 0).x()); }
  const QImage& plot() { return w->Picture1->image(); }

  GraphRig rig;
  graph_frm* w = nullptr;
};

TEST_F(PlotTest, TheGridIsDottedWithABlackMiddleLine) {
  waveform(2, [](int) { return 0.0; });
  w->DrawGraph();
  const int h = plot().height();
  for (double x : {1000.0, 2000.0, 3000.0, 4000.0}) {
    const int black = CountPixels(plot(), kBlack, QRect(column(x) - 1, 0, 3, h));
    EXPECT_GT(black, h / 4) << x;
    EXPECT_LT(black, h) << x;  // dotted, not solid
  }
  const auto row = [&](double y) { return static_cast<int>(w->Picture1->toPixels(0, y).y()); };
  EXPECT_GT(CountPixels(plot(), kBlue, QRect(0, row(625) - 1, plot().width(), 3)), plot().width() / 4);
  EXPECT_GT(CountPixels(plot(), kBlue, QRect(0, row(1875) - 1, plot().width(), 3)), plot().width() / 4);
  EXPECT_GT(CountPixels(plot(), kBlack, QRect(0, row(1250) - 1, plot().width(), 3)), plot().width() / 4);
}

TEST_F(PlotTest, TheTriggerSampleSitsAtAnEighthAndTheTracesRunBothWays) {
  // Only sample 32 reaches the top edge.
  waveform(256, [](int i) { return i == 32 ? 3000.0 : 0.0; });
  w->DrawGraph();
  const int x0 = column(625);
  EXPECT_GT(CountPixels(plot(), kRed, QRect(x0 - 1, 0, 3, 2)), 0);
  EXPECT_EQ(CountPixels(plot(), kRed, QRect(0, 0, x0 - 6, 2)), 0);
  EXPECT_EQ(CountPixels(plot(), kRed, QRect(x0 + 6, 0, plot().width(), 2)), 0);
  // Samples to the left of the trigger were drawn by the backward pass, to the right edge
  // by the forward pass.
  const int middle = plot().height() / 2;
  EXPECT_GT(CountPixels(plot(), kRed, QRect(0, middle - 2, 5, 5)), 0);
  EXPECT_GT(CountPixels(plot(), kRed, QRect(plot().width() - 40, middle - 2, 40, 5)), 0);
  EXPECT_GT(CountPixels(w->Picture5->image(), kBlack, QRect(x0 - 8, 0, 17, 12)), 5);
  EXPECT_EQ(CountPixels(w->Picture5->image(), kBlack, QRect(x0 + 12, 0, 300, 12)), 0);
  EXPECT_EQ(w->List1->count(), 2);
}

TEST_F(PlotTest, AValueFarOutsideTheRangeLeavesThePlotByAtMostAHundredUnits) {
  // 3240 of a 3000 range lies 100 units above the top edge (2600); anything larger is drawn
  // there too.
  auto drawn = [&](double peak) {
    waveform(256, [&](int i) { return i == 100 ? peak : 0.0; }, "FF", "");
    w->DrawGraph();
    return plot().copy();
  };
  const QImage atLimit = drawn(3240);
  EXPECT_EQ(drawn(9000), atLimit);
  EXPECT_EQ(drawn(1e9), atLimit);
  EXPECT_NE(drawn(3000), atLimit);
  EXPECT_GT(CountPixels(drawn(3000), kRed, QRect(0, 0, plot().width(), 1)), 0);  // +range: the top edge
}

TEST_F(PlotTest, WithoutATriggerTheWaveformStartsAtTheLeftEdgeAndKeepsTheStatistics) {
  w->List1->addItem("earlier line");
  waveform(256, [](int i) { return i == 0 ? 3000.0 : 0.0; }, "FF", "");
  w->DrawGraph();
  EXPECT_GT(CountPixels(plot(), kRed, QRect(0, 0, 3, 2)), 0);
  EXPECT_EQ(CountPixels(w->Picture5->image(), kBlack), 0);
  ASSERT_EQ(w->List1->count(), 1);
  EXPECT_EQ(w->List1->item(0)->text().toStdString(), "earlier line");
  EXPECT_FALSE(w->Picture1->isHidden());
}

struct StatisticsCase {
  std::string name;
  std::vector<double> values;
  std::string line;
};

class StatisticsTest : public PlotTest, public ::testing::WithParamInterface<StatisticsCase> {};

TEST_P(StatisticsTest, TheStatisticsLinesOfBothChannels) {
  const StatisticsCase& c = GetParam();
  waveform(static_cast<int>(c.values.size()), [&](int i) { return c.values[i]; }, "00", "");
  w->DrawGraph();
  EXPECT_TRUE(rig.messages().empty());
  ASSERT_EQ(w->List1->count(), 2);
  EXPECT_EQ(w->List1->item(0)->text().toStdString(), c.line);
  EXPECT_EQ(w->List1->item(1)->text().toStdString(), "CH2  Max=0  Min=0  Avg=0.0  RMS=0.0");
}

INSTANTIATE_TEST_SUITE_P(
    Waveforms, StatisticsTest,
    ::testing::Values(StatisticsCase{"rounded halves to even", {1.4, 2.5, 3.5}, "CH1  Max=4  Min=1  Avg=2.0  RMS=2.65"},
                      // Every sample lies far below zero, as a file can hold.
                      StatisticsCase{"far below zero",
                                     {-300000000, -250000000, -350000000},
                                     "CH1  Max=-250000000  Min=-350000000  Avg=-300000000.0  RMS=302765035.41"}),
    test::CaseName());

TEST_F(PlotTest, DigitalStripsEndAtTheFirstBlankNameAndMarkAChangeAtTheTrigger) {
  waveform(256, [](int) { return 0.0; });
  GraphData& g = rig.data();
  // Channel 0 turns on at the trigger sample; channel 2 toggles but its name follows a blank.
  for (int i = 0; i < 256; ++i) g.GraphDigitalData[i] = HexDigit((i >= 32 ? 1 : 0) | ((i / 8) % 2 ? 4 : 0));
  SetCaption(w->Panel3D11[0], "SON ");
  SetCaption(w->Panel3D11[2], "ALM ");
  w->DrawGraph();
  const QImage& strip = w->Picture4[0]->image();
  const int x0 = column(625);
  // The edge at the trigger: a vertical stroke from the low to the high level at x0.
  EXPECT_GE(CountPixels(strip, kBlack, QRect(x0 - 1, 2, 3, 8)), 6);
  // Low before the trigger, high after it.
  const auto level = [&](int y) { return static_cast<int>(w->Picture4[0]->toPixels(0, y).y()); };
  EXPECT_GT(CountPixels(strip, kBlack, QRect(5, level(15) - 1, x0 - 10, 3)), x0 / 2);
  EXPECT_GT(CountPixels(strip, kBlack, QRect(x0 + 5, level(100) - 1, 100, 3)), 50);
  for (int k : {1, 2, 3}) EXPECT_EQ(CountPixels(w->Picture4[k]->image(), kBlack), 0) << k;
}

TEST_F(PlotTest, NoSamplesLeaveThePlotAsItWas) {
  waveform(256, [](int i) { return i % 2 ? 1000.0 : -1000.0; });
  w->DrawGraph();
  const QImage before = plot().copy();
  rig.data().clearSamples();
  w->DrawGraph();
  EXPECT_EQ(plot(), before);
  EXPECT_EQ(w->List1->count(), 2);
  EXPECT_TRUE(rig.messages().empty());
}

TEST_F(PlotTest, ARangeOfZeroIsReportedAndLeavesThePlotHidden) {
  waveform(256, [](int) { return 1.0; });
  w->ClearGraphSelection();  // both ranges 0, the samples stay
  SetCaption(w->Panel3D5[5], "500");
  w->DrawGraph();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "11");
  EXPECT_TRUE(w->Picture1->isHidden());
  EXPECT_EQ(rig.busy.depth, 0);

  rig.boxes.clear();
  waveform(256, [](int) { return 1.0; });
  w->DrawGraph();
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_FALSE(w->Picture1->isHidden());
}

TEST_F(PlotTest, NoTimeSpanCaptionIsAFailureOfTheDrawing) {
  waveform(256, [](int) { return 1.0; });
  SetCaption(w->Panel3D5[5], "");
  w->DrawGraph();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "13");
}

}  // namespace
}  // namespace tavrin
