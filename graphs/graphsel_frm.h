#pragma once
// The channel dialog: at most two analog channels from a list of quantities and at most four
// digital channels from the DI and DO signals. Its first activation builds both lists (from
// the amplifier or the installation's files, by model kind) and marks the current choice; OK
// writes the choice into the graph data and the waveform window's captions. Two preset
// buttons apply a stored choice of channels, time span and trigger instead.

#include <array>
#include <string>
#include <vector>

#include "core/child_window.h"
#include "graphs/graph_widgets.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tavrin {

class graph_frm;
struct GraphData;

class graphsel_frm : public ListDialog {
  Q_OBJECT

 public:
  graphsel_frm(App& app, graph_frm* graph, QWidget* parent = nullptr);

  // 0 OK, 1 Cancel.
  void Command3D1_Click(int index);
  // 0 the first preset (set*.dat), 1 the second (over*.dat).
  void Command3D2_Click(int index);

  // "0" when the analog list is complete, "" when an exchange failed.
  std::string BuildAnalogList();

  std::array<std::string, 10> ListQuantityCodes;
  std::string AmplifierSoftwareNumber;

  QListWidget* List1 = nullptr;  // signals
  QListWidget* List2 = nullptr;  // quantities
  std::array<QPushButton*, 2> Command3D1{};
  std::array<QPushButton*, 2> Command3D2{};
  std::array<QLabel*, 4> Panel3D3{};

 protected:
  void Form_Load() override;
  bool buildLists() override;

 private:
  GraphData& data() const;
  void confirm();
  // The list position an analog channel sends for the kinds that name it by position.
  std::string analogIndex(int position) const;
  void setAnalogChannel(int channel, const std::string& name, const std::string& unit, std::int32_t range);
  void LoadPreset(const std::string& prefix);
  void ApplyDigitalPreset(const std::array<std::string, 4>& names, const std::string& triggerName);
  void ApplyAnalogPreset(const std::array<std::string, 2>& codes);
  bool MissingPFSignal() const;

  graph_frm* graph_;
  std::vector<std::string> commands_;
  std::vector<std::string> fixedQuantities_;
};

}  // namespace tavrin
