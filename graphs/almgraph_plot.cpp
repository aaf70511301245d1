// The alarm-time graph: its axis labels, the drawing of both traces from the newest sample
// (at the right edge, time 0) leftward with the statistics, and the *.agf file of 44-byte
// records (headings and labels, names and units, then one record per sample).
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <algorithm>
#include <cmath>
#include <vector>

#include "core/app.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "graphs/almgraph_frm.h"
#include "graphs/picture_box.h"
#include "platform/atomic_save.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "window_kit/busy_pointer.h"

namespace tavrin {

namespace {
constexpr int kRecordLength = 44;

struct AlarmSampleRecord {
  double ch1 = 0, ch2 = 0, time = 0;
};
}  // namespace

GraphFileCaptions almgraph_frm::fileCaptions() const {
  return {Panel3D1, Panel3D2, Panel3D3[0], Panel3D4[0], Panel3D6[0], Panel3D5[0]};
}

void almgraph_frm::SetAlarmGraphAxisLabels() {
  AlarmGraphData& a = data();
  if (a.AlarmCh1Range != 0) SetAmplitudeLabels(Panel3D3, a.AlarmCh1Range);
  if (a.AlarmCh2Range != 0) SetAmplitudeLabels(Panel3D4, a.AlarmCh2Range);
  if (a.AlarmTimeSpan != 0) {
    a.AlarmTimeDivision = static_cast<std::int32_t>(RoundHalfEven(a.AlarmTimeSpan / 5.0));
    for (int k = 0; k <= 5; ++k)
      SetCaption(Panel3D5[k], std::to_string(static_cast<std::int64_t>(a.AlarmTimeSpan) - k * a.AlarmTimeDivision));
  }
}

void almgraph_frm::DrawAlarmGraph() {
  AlarmGraphData& a = data();
  if (!a.AlarmCh1Data[0]) return;
  BusyPointer busy(app());
  Picture1->hide();
  Picture1->cls();
  const std::int16_t height = static_cast<std::int16_t>(RoundHalfEven(std::fabs(Picture1->scaleHeight())));
  const std::int16_t width = static_cast<std::int16_t>(RoundHalfEven(Picture1->scaleWidth()));
  a.AlarmPlotHeight = height;
  a.AlarmPlotWidth = width;
  const double left = Picture1->scaleLeft();

  DrawPlotGrid(Picture1, width, height, kColourBlue);

  const bool channel2 = !IsBlank(Caption(Panel3D2[1]));
  struct Point {
    double x = 0, y = 0;
  } last[2];
  last[0] = {static_cast<double>(width), PlotHeightOf(height, a.AlarmCh1Data[255].value_or(0), a.AlarmCh1Range)};
  if (channel2)
    last[1] = {static_cast<double>(width), PlotHeightOf(height, a.AlarmCh2Data[255].value_or(0), a.AlarmCh2Range)};
  double dx = 0;
  if (a.AlarmTimeData[255])
    dx = width * *a.AlarmTimeData[255] / std::fabs(CaptionDivisor(Caption(Panel3D5[0])));

  for (int i = 254; i >= 0; --i) {
    if (!a.AlarmCh1Data[i] || Picture1->currentX() < left) break;
    for (int c = 0; c < (channel2 ? 2 : 1); ++c) {
      Picture1->setDrawWidth(c == 0 ? 1 : 2);
      Picture1->setForeColor(ColorValue(c == 0 ? kColourRed : kColourGreen));
      const Sample& sample = (c == 0 ? a.AlarmCh1Data : a.AlarmCh2Data)[i];
      const double v = static_cast<double>(RoundHalfEven(sample.value_or(0)));
      const double y = PlotHeightOf(height, v, c == 0 ? a.AlarmCh1Range : a.AlarmCh2Range);
      Picture1->line(last[c].x, last[c].y, last[c].x + dx, y);
      last[c] = {last[c].x + dx, y};
    }
  }

  // The newest sample is drawn but not counted.
  List1->clear();
  List1->addItem(Ui(StatisticsLine(a.AlarmStatisticsLabels, 0, a.AlarmCh1Data.data(), 255)));
  List1->addItem(Ui(StatisticsLine(a.AlarmStatisticsLabels, 5, a.AlarmCh2Data.data(), 255)));
  Picture1->show();
}

void almgraph_frm::SaveAlarmGraphFile() {
  Trap(app(), [this] {
    const AlarmGraphData& a = data();
    std::string bytes = HeadFields(fileCaptions()) + "\r\n" + NameFields(fileCaptions()) + "\r\n";
    for (int i = 0; i < AlarmGraphData::kSamples && a.AlarmCh1Data[i]; ++i) {
      bytes += FixedWidth(GeneralNumber(*a.AlarmCh1Data[i]), 14);
      bytes += FixedWidth(a.AlarmCh2Data[i] ? GeneralNumber(*a.AlarmCh2Data[i]) : "", 14);
      bytes += FixedWidth(a.AlarmTimeData[i] ? UpToTwoDecimals(*a.AlarmTimeData[i]) : "", 14) + "\r\n";
    }
    AtomicSave(app().core.CurrentFileName, bytes);
  });
}

void almgraph_frm::LoadAlarmGraphFile() {
  BusyPointer busy(app());
  Trap(app(), [this] { readAlarmGraphFile(); });
}

// The whole file is read and checked before any of it is shown, so that a file that cannot
// be used leaves the window as it was. From the first caption on the window holds the opened
// file, also when the drawing then fails.
void almgraph_frm::readAlarmGraphFile() {
  AlarmGraphData& a = data();
  const GraphFileRecords file =
      ReadGraphFileRecords(app().core.CurrentFileName, kRecordLength, AlarmGraphData::kSamples);
  const std::string& header = file.header;
  const std::int32_t range1 = WholeNumberField(header.substr(4, 10));
  const std::int32_t range2 = WholeNumberField(header.substr(18, 10));
  const std::int32_t span = WholeNumberField(header.substr(32, 10));
  std::vector<AlarmSampleRecord> samples;
  for (const std::string& r : file.samples)
    samples.push_back({LeadingNumber(r.substr(0, 14)), LeadingNumber(r.substr(14, 14)), LeadingNumber(r.substr(28, 14))});

  NoteOpenChangedWindow(app());
  ShowHeadingFields(fileCaptions(), header);
  a.AlarmCh1Range = range1;
  a.AlarmCh2Range = range2;
  a.AlarmTimeSpan = span;
  SetAlarmGraphAxisLabels();
  ShowNameFields(fileCaptions(), file.names);
  // The file's samples replace the whole record: none of an earlier one remains.
  a.AlarmCh1Data.fill(std::nullopt);
  a.AlarmCh2Data.fill(std::nullopt);
  a.AlarmTimeData.fill(std::nullopt);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    a.AlarmCh1Data[i] = samples[i].ch1;
    a.AlarmCh2Data[i] = samples[i].ch2;
    a.AlarmTimeData[i] = samples[i].time;
  }
  SetCaption(Panel3D11, GeneralNumber(std::fabs(a.AlarmTimeData[255].value_or(0))));
  // A file of the head records only holds no waveform: no trace or statistics of an earlier
  // one may stay on the screen (nor be printed with the window).
  if (a.AlarmCh1Data[0]) DrawAlarmGraph();
  else ShowNoWaveform({Picture1}, List1);
  Command3D1->setEnabled(true);
}

}  // namespace tavrin
