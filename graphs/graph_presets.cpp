// The channel dialog's two preset buttons: a stored choice of up to four digital channels,
// two analog channels, the time span and the trigger for the model kind, taken from
// setdido.dat, setana.dat and settrig.dat or from overdido.dat, overana.dat and
// overtrig.dat, and matched by name against the lists the dialog has built.
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "core/app.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "graphs/graph_data.h"
#include "graphs/graph_frm.h"
#include "graphs/graphsel_frm.h"
#include "graphs/signal_lists.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace tavrin {

namespace {
// A number field of a preset record; a field that is no number is a failure of the preset.
std::int64_t PresetNumber(const std::string& field) {
  std::optional<std::int64_t> v = ParseInteger(field);
  if (!v) throw RuntimeFailure(kTypeMismatch, "preset field is not a number");
  return *v;
}

struct QuantityInfo {
  bool found = false;
  std::string name, unit, fullScale;
};

// The anainf.dat record whose code field equals the code exactly.
QuantityInfo FindQuantity(const RecordFile& info, const std::string& code) {
  for (int n = 1; n <= info.recordCount(); ++n) {
    const std::string r = info.read(n);
    if (r.compare(0, 3, code) == 0)
      return {true, TrimRight(r.substr(3, 24)), TrimRight(r.substr(27, 6)), TrimRight(r.substr(33, 6))};
  }
  return {};
}
}  // namespace

void graphsel_frm::Command3D2_Click(int index) {
  Trap(app(), [&] {
    graph_->ClearGraphSelection();
    if (app().kind().streamsWaveform()) ShowMessage(app(), index == 0 ? "0108" : "0109", "", kStyleExclamationOk);
    LoadPreset(index == 0 ? "set" : "over");
  });
}

bool graphsel_frm::MissingPFSignal() const {
  for (int i = 0; i < List1->count(); ++i)
    if (ListItemText(List1, i) == "PF  ") return false;
  return true;
}

void graphsel_frm::LoadPreset(const std::string& prefix) {
  GraphData& g = data();
  const int kind = app().core.ModelKind;
  if (KindProfile(kind).streamsWaveform() && MissingPFSignal()) {
    ShowMessage(app(), "0051", "", kStyleExclamationOk);
    return;
  }
  const std::string signalRecord = RecordFile(app().filePath(prefix + "dido.dat"), 18).read(kind);
  const std::string analogRecord = RecordFile(app().filePath(prefix + "ana.dat"), 12).read(kind);
  const std::string triggerRecord = RecordFile(app().filePath(prefix + "trig.dat"), 10).read(kind);

  std::array<std::string, 4> names;
  for (int i = 0; i < 4; ++i) {
    const std::string name = signalRecord.substr(4 * i, 4);
    if (name != "    ") names[i] = name;
  }
  ApplyDigitalPreset(names, triggerRecord.substr(0, 4));
  ApplyAnalogPreset({analogRecord.substr(0, 3), analogRecord.substr(3, 3)});
  g.GraphTimeSpan = static_cast<std::int32_t>(PresetNumber(TrimRight(analogRecord.substr(6, 4))));
  graph_->SetGraphAxisLabels();
  graph_->Command3D1->setEnabled(true);

  const std::int64_t edge = PresetNumber(triggerRecord.substr(6, 2));
  graph_->showEdgePicture(edge != 0 ? "tridown.wmf" : "triup.wmf");
  g.TriggerEdge = static_cast<int>(edge);
  const std::int64_t position = PresetNumber(triggerRecord.substr(4, 2));
  g.TriggerPosition = static_cast<int>(position);
  static const char* positionTexts[3] = {"post", "center", "pre"};
  if (position >= 0 && position <= 2) SetCaption(graph_->Panel3D12[1], positionTexts[position]);
  accept();
}

void graphsel_frm::ApplyDigitalPreset(const std::array<std::string, 4>& names, const std::string& triggerName) {
  GraphData& g = data();
  int channel = 0;
  for (int k = 0; k < List1->count(); ++k) {
    const std::string text = ListItemText(List1, k);
    for (const std::string& name : names) {
      // A list that holds a name twice cannot give more than four channels.
      if (name.empty() || name != text || channel == 4) continue;
      const std::string code = SignalCode(app(), k);
      SetCaption(graph_->Panel3D11[channel], text);
      g.GraphDigitalCodes[channel] = code;
      g.GraphDigitalSelection[channel] = std::to_string(k);
      if (text == triggerName) {
        g.TriggerCode = code;
        g.TriggerIndex = k;
        SetCaption(graph_->Panel3D12[0], text);
      }
      ++channel;
    }
  }
}

void graphsel_frm::ApplyAnalogPreset(const std::array<std::string, 2>& codes) {
  GraphData& g = data();
  RecordFile info(app().filePath("anainf.dat"), 41);
  const QuantityInfo kept[2] = {FindQuantity(info, codes[0]), FindQuantity(info, codes[1])};
  int channel = 0;
  for (int m = 0; m < List2->count(); ++m) {
    for (int c = 0; c < 2; ++c) {
      if (!kept[c].found || kept[c].name != g.AnalogNames[m] || channel == 2) continue;
      const std::int64_t range = PresetNumber(kept[c].fullScale);
      if (range < -32768 || range > 32767) throw RuntimeFailure(kOverflow, "full scale beyond 16 bits");
      setAnalogChannel(channel, kept[c].name, kept[c].unit, static_cast<std::int32_t>(range));
      g.GraphAnalogCodes[channel] = TrimRight(codes[c]);
      g.GraphAnalogSelection[channel] = std::to_string(m);
      if (!app().kind().isClassic()) g.GraphAnalogIndex[channel] = analogIndex(m);
      ++channel;
    }
  }
}

}  // namespace tavrin
