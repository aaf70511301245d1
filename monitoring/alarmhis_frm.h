#pragma once
// The alarm history window: lists the amplifier's alarm history every 50 ms (display code
// and name from the kind's alarm message file, and the time the amplifier recorded), with a
// button that clears the history after a confirmation.

#include <array>
#include <string>
#include <vector>

#include "monitoring/alarm_poll_form.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tavrin {

class alarmhis_frm : public AlarmPollForm {
  Q_OBJECT

 public:
  explicit alarmhis_frm(App& app);

  void Command3D1_Click(int index);
  // Rebuilds List1 from the amplifier; false when an exchange failed (already reported) or a
  // run-time failure was reported. An empty history is a good listing.
  bool ReadAlarmHistory();
  // The lines of List1 in code page 932.
  const std::vector<std::string>& lines() const { return lines_; }

 protected:
  void Form_Load() override;
  bool poll() override { return ReadAlarmHistory(); }

 private:
  bool listHistory();
  void addLine(const std::string& line);
  std::string ReadHistoryTime(const std::string& command, const std::string& data);
  bool ClearAlarmHistory();

  std::string AlarmMessageFileName;
  std::string NoAlarmText;
  std::vector<std::string> lines_;

  QLabel* Panel3D1;
  std::array<QLabel*, 4> Panel3D2;
  QListWidget* List1;
  std::array<QPushButton*, 2> Command3D1;
};

}  // namespace tavrin
