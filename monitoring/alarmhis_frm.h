#pragma once
// The alarm history window: lists the amplifier's alarm history every 50 ms (display code
// and name from the kind's alarm message file, and the time the amplifier recorded), with a
// button that clears the history after a confirmation.

#include <array>
#include <string>
#include <vector>

#include "core/child_window.h"
#include "core/command_table.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tavrin {

class alarmhis_frm : public ChildForm {
  Q_OBJECT

 public:
  explicit alarmhis_frm(App& app);

  void Timer1_Timer();
  void Command3D1_Click(int index);
  // Rebuilds List1 from the amplifier; false when an exchange failed (already reported) or a
  // run-time failure was reported. An empty history is a good listing.
  bool ReadAlarmHistory();
  // The lines of List1 in code page 932.
  const std::vector<std::string>& lines() const { return lines_; }

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload(bool& cancel) override;

 private:
  bool listHistory();
  void addLine(const std::string& line);
  std::string ReadHistoryTime(const std::string& command, const std::string& data);
  bool ClearAlarmHistory();
  const std::string& entry(int index) const;

  FormCommands commands_;
  std::string AlarmMessageFileName;
  std::string NoAlarmText;
  bool activatedOnce_ = false;
  std::vector<std::string> lines_;

  QLabel* Panel3D1;
  std::array<QLabel*, 4> Panel3D2;
  QListWidget* List1;
  std::array<QPushButton*, 2> Command3D1;
  QTimer* Timer1;
};

}  // namespace tavrin
