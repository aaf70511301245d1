#pragma once
// The current-alarm window: polls the amplifier's current alarm every 50 ms and shows, per
// alarm slot, its display code, name and message from the kind's alarm message file; for a
// parameter error ("37") the list of faulty parameters read from the amplifier. The reset
// button resets the alarm after a confirmation.

#include <array>
#include <optional>
#include <string>

#include "monitoring/alarm_poll_form.h"

class QGroupBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace tavrin {

class alarm_frm : public AlarmPollForm {
  Q_OBJECT

 public:
  explicit alarm_frm(App& app);

  void Command3D1_Click(int index);

  // Reads and shows every slot once; false when an exchange failed (already reported) or a
  // run-time failure was reported.
  bool RefreshCurrentAlarm();
  // The message box's text of slot 0 or 1 as built (code page 932, lines ending in CR LF).
  const std::string& messageText(int slot) const { return messages_[slot]; }

 protected:
  void Form_Load() override;
  bool poll() override;

 private:
  bool refreshSlots();
  std::string ReadAlarmCode(int entryIndex);
  bool ResetAlarm();
  std::optional<std::string> ReadParamErrorList(int slot);
  std::optional<std::string> ReadParamErrorListNew();
  void showSlot(int slot, const std::string& code, const std::string& name, const std::string& message);

  std::string AlarmMessageFileName;
  std::string NoAlarmText;
  std::array<std::string, 4> ParamErrorTexts;
  std::array<std::string, 8> ParamErrorFlagNames;
  std::array<std::string, 2> messages_;

  QGroupBox* Frame3D1;
  QGroupBox* Frame3D2;
  std::array<QLabel*, 4> Panel3D1;
  std::array<QLabel*, 3> Panel3D3;
  std::array<QLabel*, 2> Panel3D2;
  std::array<QLabel*, 2> Panel3D4;
  QLabel* Panel3D5;
  QPlainTextEdit* Text1;
  QPlainTextEdit* Text2;
  std::array<QPushButton*, 2> Command3D1;
};

}  // namespace tavrin
