// The waveform file (*.grf): 60-byte records. Record 1 holds the channel headings, the
// ranges, the time span and the trigger captions; record 2 the quantity names and units and
// the digital channel names; each further record one sample.
#include <QLabel>
#include <QPushButton>
#include <cstdint>
#include <vector>

#include "core/app.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "graphs/graph_frm.h"
#include "platform/atomic_save.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/metafile.h"
#include "window_kit/busy_pointer.h"

namespace tavrin {

namespace {
constexpr int kRecordLength = 60;
constexpr const char* kUpEdge = "UP   ";
constexpr const char* kDownEdge = "DOWN ";
constexpr const char* kNoEdge = "     ";

bool EndsWith(const std::string& s, const std::string& end) {
  return s.size() >= end.size() && s.compare(s.size() - end.size(), end.size(), end) == 0;
}

struct SampleRecord {
  double ch1 = 0, ch2 = 0;
  Sample time;
  int digital = 0;
};

}  // namespace

GraphFileCaptions graph_frm::fileCaptions() const {
  return {Panel3D1, Panel3D2, Panel3D3[0], Panel3D4[0], Panel3D6[0], Panel3D5[5]};
}

std::string graph_frm::edgeField() const {
  const GraphData& g = data();
  if (g.TriggerCode == "FF") return kNoEdge;
  if (g.TriggerCode.empty()) {
    // No trigger chosen since an opened file: the edge is the one the file showed.
    if (EndsWith(Picture6->file(), "tridown.wmf")) return kDownEdge;
    if (EndsWith(Picture6->file(), "triup.wmf")) return kUpEdge;
    return kNoEdge;
  }
  return g.TriggerEdge != 0 ? kDownEdge : kUpEdge;
}

void graph_frm::SaveGraphFile() {
  Trap(app(), [this] {
    const GraphData& g = data();
    std::string bytes = HeadFields(fileCaptions()) + FixedWidth(Caption(Panel3D12[0]), 4) + edgeField() +
                        FixedWidth(Caption(Panel3D12[1]), 7) + "\r\n";
    bytes += NameFields(fileCaptions());
    for (QLabel* name : Panel3D11) bytes += FixedWidth(Caption(name), 4);
    bytes += "\r\n";
    for (int i = 0; i < GraphData::kMaxSamples && g.GraphCh1Data[i]; ++i) {
      bytes += FixedWidth(GeneralNumber(*g.GraphCh1Data[i]), 14);
      bytes += FixedWidth(g.GraphCh2Data[i] ? GeneralNumber(*g.GraphCh2Data[i]) : "", 14);
      bytes += FixedWidth(g.GraphTimeData[i] ? TwoDecimals(*g.GraphTimeData[i]) : "", 14);
      const auto state = ParseHex(g.GraphDigitalData[i]);
      for (int k = 0; k < 4; ++k) bytes += FixedWidth(state && (*state >> k) & 1 ? "1" : "0", 4);
      bytes += "\r\n";
    }
    AtomicSave(app().core.CurrentFileName, bytes);
  });
}

void graph_frm::LoadGraphFile() {
  BusyPointer busy(app());
  Trap(app(), [this] { readGraphFile(); });
}

// The whole file is read and checked before any of it is shown, so that a file that cannot
// be used leaves the window as it was. From the first caption on the window holds the opened
// file, also when the drawing then fails.
void graph_frm::readGraphFile() {
  GraphData& g = data();
  const GraphFileRecords file = ReadGraphFileRecords(app().core.CurrentFileName, kRecordLength, GraphData::kMaxSamples);
  const std::string& header = file.header;
  const std::string& names = file.names;
  const std::string edge = header.substr(46, 5);
  const std::string picture = edge == kUpEdge ? "triup.wmf" : edge == kDownEdge ? "tridown.wmf" : "";
  if (!picture.empty() && !FileExists(app().filePath(picture)))
    throw RuntimeFailure(kFileNotFound, "missing picture " + picture);
  const std::int32_t range1 = WholeNumberField(header.substr(4, 10));
  const std::int32_t range2 = WholeNumberField(header.substr(18, 10));
  const std::int32_t span = WholeNumberField(header.substr(32, 10));
  std::vector<SampleRecord> samples;
  for (const std::string& r : file.samples) {
    SampleRecord s;
    s.ch1 = LeadingNumber(r.substr(0, 14));
    s.ch2 = LeadingNumber(r.substr(14, 14));
    const std::string time = r.substr(28, 14);
    if (samples.empty() || !IsBlank(time)) s.time = LeadingNumber(time);
    for (int k = 0; k < 4; ++k)
      if (r[42 + 4 * k] == '1') s.digital |= 1 << k;
    samples.push_back(s);
  }

  NoteOpenChangedWindow(app());
  ClearGraphSelection();
  ShowHeadingFields(fileCaptions(), header);
  SetCaption(Panel3D12[0], header.substr(42, 4));
  if (!picture.empty()) showEdgePicture(picture);
  const std::string position = header.substr(51, 7);
  SetCaption(Panel3D12[1], position);
  g.TriggerCode = IsBlank(position) ? "FF" : "";

  g.Ch1Range = range1;
  g.Ch2Range = range2;
  g.GraphTimeSpan = 0;
  SetGraphAxisLabels();
  // The span's division follows the file's own rounding: it may be 0.
  g.GraphTimeSpan = span;
  if (span != 0) {
    g.GraphTimeDivision = static_cast<std::int32_t>(RoundHalfEven(span / 5.0));
    for (int k = 5; k >= 0; --k)
      SetCaption(Panel3D5[k], std::to_string(static_cast<std::int64_t>(span) - (5 - k) * g.GraphTimeDivision));
  }

  ShowNameFields(fileCaptions(), names);
  for (int k = 0; k < 4; ++k) {
    const std::string name = names.substr(42 + 4 * k, 4);
    if (!IsBlank(name)) SetCaption(Panel3D11[k], name);
  }

  // The samples of the file replace the whole waveform: none of an earlier one remains to be
  // plotted or saved with it.
  g.clearSamples();
  g.GraphTimeData.fill(std::nullopt);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    g.GraphCh1Data[i] = samples[i].ch1;
    g.GraphCh2Data[i] = samples[i].ch2;
    g.GraphTimeData[i] = samples[i].time;
    g.GraphDigitalData[i] = HexDigit(samples[i].digital);
  }
  g.SampleCount = static_cast<int>(samples.size());
  // A file of the head records only holds no waveform: no trace or statistics of an earlier
  // one may stay on the screen (nor be printed with the window).
  if (g.GraphCh1Data[0]) DrawGraph();
  else ShowNoWaveform({Picture1, Picture4[0], Picture4[1], Picture4[2], Picture4[3], Picture5}, List1);
  Command3D1->setEnabled(true);
}

}  // namespace tavrin
