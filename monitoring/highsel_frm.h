#pragma once
// The high-speed monitor's item choice: a modal dialog listing every monitor item of the
// model kind; OK hands at most four of them to the monitor through the shared choice.

#include <array>
#include <string>
#include <vector>

#include "core/child_window.h"
#include "core/command_table.h"

class QListWidget;
class QPushButton;

namespace tavrin {

class highmoni_frm;

// The choice the dialog writes and the high-speed monitor reads, kept for the whole run.
struct HighSpeedMonitorChoice {
  static constexpr int kSlots = 4;
  // The request of each slot as a command entry: code, a blank, data number. An empty text
  // ends the filled slots.
  std::array<std::string, kSlots> MonitorItemCommands;
  std::array<std::string, kSlots> MonitorItemNames;
  // The list row of each slot in decimal, pre-selected when the dialog opens again.
  std::array<std::string, kSlots> MonitorItemSelection;
  // The monitor-clear entry, taken when the dialog loads.
  std::string MonitorClearCommand;
};

class highsel_frm : public DialogForm {
  Q_OBJECT

 public:
  static constexpr int kMaxRows = 21;

  // monitor: the high-speed monitor whose rows OK fills (may be null).
  highsel_frm(App& app, highmoni_frm* monitor, QWidget* parent = nullptr);

  // The first activation: reads the item count and the table and fills the list. Runs
  // once, soon after the dialog is first shown; a failure closes the dialog.
  void Form_Activate();
  // 0 OK, 1 Cancel.
  void Command3D1_Click(int index);
  // A drive-memory read through the dialog's memory entry.
  std::string ReadMonitorChar(const std::string& address, int position);

 protected:
  void Form_Load() override;
  void showEvent(QShowEvent* event) override;

 private:
  struct Row {
    std::string name;
    std::string unit;
    std::string request;  // empty when the item's data number does not fit in two hex digits
  };
  bool fillList();
  void confirm();

  FormCommands commands_;
  std::vector<Row> rows_;
  int FirstActivation = 0;
  bool activationQueued_ = false;
  highmoni_frm* monitor_;

  QListWidget* List1 = nullptr;
  std::array<QPushButton*, 2> Command3D1{};
};

}  // namespace tavrin
