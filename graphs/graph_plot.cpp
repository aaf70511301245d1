// The waveform plot: a dotted grid, the two analog traces and the four digital strips drawn
// from the trigger sample outward (first to the right, then, with a trigger, to the left),
// the trigger mark and the statistics of both channels.
#include <QLabel>
#include <QListWidget>
#include <algorithm>
#include <cmath>

#include "core/app.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "graphs/graph_frm.h"
#include "graphs/picture_box.h"
#include "platform/failure.h"
#include "window_kit/busy_pointer.h"

namespace tavrin {

namespace {
// The y coordinates of a digital strip's high and low level, so a strip is drawn between y 15 and
// y 100.
constexpr int kLevelOn = 100, kLevelOff = 15;

// Bounds-checked indexing: any index outside 0..N-1 (such as a trigger sample past the stored
// samples) raises a subscript-out-of-range failure instead of reading beyond the array.
template <class T, std::size_t N>
const T& At(const std::array<T, N>& a, std::int64_t i) {
  if (i < 0 || i >= static_cast<std::int64_t>(N)) throw RuntimeFailure(kSubscriptOutOfRange, "sample index");
  return a[static_cast<std::size_t>(i)];
}

// Bit k of a digital state digit ("" and anything not hex read 0).
std::int16_t Bit(const std::string& digit, int k) {
  // For example, digit "A" reads 10, so bit 1 is 1 and bit 0 is 0.
  auto v = ParseHex(digit);
  return v && (*v >> k) & 1 ? 1 : 0;
}

// The statistics walk the first count samples of the 256 the waveform holds.
int CheckedCount(int count) {
  if (count > 256) throw RuntimeFailure(kSubscriptOutOfRange, "more samples than the waveform holds");
  return count;
}

}  // namespace

void graph_frm::DrawGraph() {
  // An empty first channel-1 sample means nothing has been sampled, so there is nothing to draw;
  // Trap takes any failure of the drawing.
  if (!data().GraphCh1Data[0]) return;
  BusyPointer busy(app());
  Trap(app(), [this] { drawGraph(); });
}

void graph_frm::drawGraph() {
  GraphData& g = data();
  const int count = g.SampleCount;
  // Every picture stays hidden while it is cleared and redrawn, and is shown again only after its
  // traces are in place.
  Picture1->hide();
  Picture1->cls();
  for (PictureBox* strip : Picture4) {
    strip->hide();
    strip->cls();
  }
  Picture5->hide();
  Picture5->cls();
  // The height is taken as an absolute value, so a scale that runs upward still gives a positive
  // plot height.
  g.PlotHeight = static_cast<float>(std::fabs(Picture1->scaleHeight()));
  g.PlotWidth = static_cast<float>(Picture1->scaleWidth());
  const double width = g.PlotWidth, height = g.PlotHeight, left = Picture1->scaleLeft();

  DrawPlotGrid(Picture1, width, height, kColourBlack);

  // Trigger placement.
  const std::string position = Caption(Panel3D12[1]).substr(0, 3);
  // An unknown position caption leaves the trigger at sample 0 on the left edge; with 256 samples,
  // "pos", "cen" and "pre" put it at sample 32, 128 or 224, and at 1/8, 1/2 or 7/8 of the width.
  double x0 = left;
  std::int64_t a = 0;
  if (position == "pos") {
    x0 = 0.125 * width;
    a = RoundHalfEven(count * 0.125);
  } else if (position == "cen") {
    x0 = width / 2;
    a = RoundHalfEven(count * 0.5);
  } else if (position == "pre") {
    x0 = 0.875 * width;
    a = RoundHalfEven(count * 0.875);
  }
  // A trigger code of "FF" means no trigger channel: no mark is drawn, and only the right-hand
  // pass runs.
  const bool triggered = g.TriggerCode != "FF";
  const bool channel2 = !IsBlank(Caption(Panel3D2[1])) && g.GraphCh2Data[0].has_value();

  struct Point {
    double x = 0, y = 0;
  } last[2];
  // Both passes start from the trigger sample at x0, so the second call resets the pens after the
  // right-hand pass has moved them.
  auto startPoints = [&] {
    if (g.Ch1Range != 0) last[0] = {x0, PlotHeightOf(g.PlotHeight, At(g.GraphCh1Data, a).value_or(0), g.Ch1Range)};
    if (g.GraphCh2Data[0] && g.Ch2Range != 0)
      last[1] = {x0, PlotHeightOf(g.PlotHeight, At(g.GraphCh2Data, a).value_or(0), g.Ch2Range)};
    for (PictureBox* strip : Picture4) strip->setCurrentX(x0);
  };
  startPoints();

  double dx = 0;
  // The first time value is one sampling period, so dx is the width that one sample takes within
  // the span read from the last time label.
  if (g.GraphTimeData[0]) dx = width * *g.GraphTimeData[0] / CaptionDivisor(Caption(Panel3D5[5]));

  if (triggered) {
    // A triangle with its apex at (x0, 10) and its base from x0-100 to x0+100 at y 110.
    Picture5->line(x0, 10, x0 + 100, 110);
    Picture5->lineTo(x0 - 100, 110);
    Picture5->lineTo(x0, 10);
  }
  // The digital state just before the trigger, against which the first forward step checks for an
  // edge at the trigger.
  if (a != 0)
    for (int k = 0; k < 4; ++k) g.DigitalBitLast[k] = Bit(At(g.GraphDigitalData, a - 1), k);

  // One step of both analog channels and the digital strips from the sample j to x + step.
  auto drawStep = [&](std::int64_t j, const std::string& digital, double step, bool first, bool forward) {
    for (int k = 0; k < 4; ++k) g.DigitalBitNow[k] = Bit(digital, k);
    for (int c = 0; c < 2; ++c) {
      if (c == 1 && !channel2) break;
      Picture1->setDrawWidth(c == 0 ? 1 : 2);
      Picture1->setForeColor(ColorValue(c == 0 ? kColourRed : kColourGreen));
      const Sample& v = At(c == 0 ? g.GraphCh1Data : g.GraphCh2Data, j);
      const double y = PlotHeightOf(g.PlotHeight, v.value_or(0), c == 0 ? g.Ch1Range : g.Ch2Range);
      Picture1->line(last[c].x, last[c].y, last[c].x + step, y);
      last[c] = {last[c].x + step, y};
    }
    for (int k = 0; k < 4; ++k) {
      // The strips are drawn in order and stop at the first channel without a caption.
      if (IsBlank(Caption(Panel3D11[k]))) break;
      PictureBox* strip = Picture4[k];
      const double x = strip->currentX();
      if (forward && first && triggered && g.DigitalBitNow[k] != g.DigitalBitLast[k])
        strip->line(x, kLevelOff, x, kLevelOn);  // the channel changed at the trigger
      std::int16_t& level = g.DigitalLevel[k];
      // The first step of each pass only sets the level; a later step draws a vertical edge when
      // the bit differs from the level drawn so far.
      if (g.DigitalBitNow[k] == 1) {
        if (first) level = kLevelOn;
        else if (level == kLevelOff) {
          strip->line(x, kLevelOff, x, kLevelOn);
          level = kLevelOn;
        }
      } else {
        if (first) level = kLevelOff;
        else if (level == kLevelOn) {
          strip->line(x, kLevelOn, x, kLevelOff);
          level = kLevelOff;
        }
      }
      strip->line(x, level, x + step, level);
    }
  };

  bool first = true;
  // The pass stops at the first empty sample or once the pen has passed the right edge.
  for (std::int64_t j = a + 1; j <= count - 1; ++j) {
    if (!At(g.GraphCh1Data, j) || Picture1->currentX() > width) break;
    // Each analog sample j is paired with the digital state of sample j-1.
    drawStep(j, At(g.GraphDigitalData, j - 1), dx, first, true);
    first = false;
  }

  // Without a trigger the run ends here, and the statistics list is not refilled.
  if (!triggered) {
    Picture1->show();
    for (PictureBox* strip : Picture4) strip->show();
    Picture5->show();
    return;
  }

  first = true;
  startPoints();
  for (std::int64_t j = a - 1; j >= 0; --j) {
    if (!At(g.GraphCh1Data, j) || Picture1->currentX() < left) break;
    drawStep(j, At(g.GraphDigitalData, j), -dx, first, false);
    first = false;
  }

  Picture1->show();
  for (PictureBox* strip : Picture4) strip->show();
  List1->clear();
  // The channels use label offsets 0 and 5; a sample count above 256 raises a failure.
  List1->addItem(Ui(StatisticsLine(g.StatisticsLabels, 0, g.GraphCh1Data.data(), CheckedCount(count))));
  List1->addItem(Ui(StatisticsLine(g.StatisticsLabels, 5, g.GraphCh2Data.data(), CheckedCount(count))));
  Picture5->show();
}

}  // namespace tavrin
