#pragma once
// The trigger dialog: the trigger signal (or no trigger), the edge and the trigger position
// of the next sampling. The classic kinds offer the DI and DO names the amplifier reports,
// the kinds with signal map files the names of those files, and kind 4 the digital channels
// already chosen on the waveform window. OK stores the choice in the graph data and shows
// it on the waveform window.

#include <array>
#include <string>
#include <vector>

#include "core/child_window.h"
#include "graphs/graph_widgets.h"

class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;

namespace tavrin {

class graph_frm;
class MetafileView;

class trigger_frm : public ListDialog {
  Q_OBJECT

 public:
  trigger_frm(App& app, graph_frm* graph, QWidget* parent = nullptr);

  // 0 OK, 1 Cancel.
  void Command3D1_Click(int index);

  // "OK", or "" after a failed exchange (already reported).
  std::string ReadTriggerSignalNames();
  void ReadTriggerSignalMaps();
  // True when no digital channel is chosen (kind 4).
  bool FillTriggerList();

  std::string NoTriggerText;

  QListWidget* List1 = nullptr;
  std::array<QRadioButton*, 2> Option3D1{};  // edge: up, down
  std::array<QRadioButton*, 3> Option3D2{};  // position: post, center, pre
  std::array<MetafileView*, 2> Picture1{};
  QGroupBox* Frame3D1 = nullptr;
  QGroupBox* Frame3D2 = nullptr;
  QLabel* Panel3D1 = nullptr;
  std::array<QPushButton*, 2> Command3D1{};

 protected:
  void Form_Load() override;
  bool buildLists() override;

 private:
  void ApplyTrigger(bool streamed);

  graph_frm* graph_;
  std::vector<std::string> commands_;
  std::vector<std::string> positionCaptions_;
};

}  // namespace tavrin
