#pragma once
// The alarm-time data window: reads, when asked, the values the amplifier recorded for its
// monitor items when the alarm occurred, and keeps them in up to 16 rows of name, value and
// unit. The File menu opens, saves and prints the rows as an .amo file of 55-byte records.

#include <array>
#include <string>

#include "core/child_window.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace tavrin {

class alarmdsp_frm : public ChildForm, public FileWindow {
  Q_OBJECT

 public:
  static constexpr int kRows = 16;

  explicit alarmdsp_frm(App& app);

  void Command1_Click(int index);

  // The read button: item count, names and units, then the values.
  void ReadAlarmTimeData();
  // One character (position from 1) of the 9-character reply to a drive-memory read of the
  // 8-hex-digit address; "" when the exchange failed.
  std::string ReadMemoryDigit(const std::string& address, int position);

  void LoadAlarmMonitorFile();
  void SaveAlarmMonitorFile();
  void PrintAlarmMonitor();

  // FileWindow
  std::string fileExtension() const override { return "amo"; }
  void openFileRoutine() override { LoadAlarmMonitorFile(); }
  void saveFileRoutine() override { SaveAlarmMonitorFile(); }
  void printRoutine() override { PrintAlarmMonitor(); }
  QLineEdit* fileNameBox() override { return Text1; }

  // The rows' texts in code page 932.
  const std::string& rowName(int row) const { return names_[row]; }
  const std::string& rowValue(int row) const { return values_[row]; }
  const std::string& rowUnit(int row) const { return units_[row]; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload(bool& cancel) override;

 private:
  void readNamesAndValues();
  void ReadAlarmTimeValues();
  void setRow(int row, const std::string* name, const std::string* value, const std::string* unit);

  std::string countEntry_, valuesEntry_, memoryEntry_;
  int lastRow_ = -1;
  std::string label5Caption_;
  std::array<std::string, kRows> names_, values_, units_;

  std::array<QLabel*, kRows> Label1, Label2, Label3;
  std::array<QLabel*, 2> Label4;
  QLabel* Label5;
  QLineEdit* Text1;
  std::array<QPushButton*, 3> Command1;
};

}  // namespace tavrin
