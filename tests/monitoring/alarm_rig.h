#pragma once
// A window rig with the alarm windows registered, a plain window to move the activation to,
// and helpers for the alarm message files and the monitor item table.

#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <string>
#include <vector>

#include "monitoring/register_alarm.h"
#include "platform/cp932.h"
#include "tests/support/window_rig.h"
#include "tools/ampsim/alarm_model.h"

namespace tavrin::test {

class PlainForm : public ChildForm {
 public:
  explicit PlainForm(App& app, std::string name = "plain_frm") : ChildForm(app, std::move(name)) {}
};

class AlarmRig : public WindowRig {
 public:
  explicit AlarmRig(int kind = 1) : WindowRig(kind) {
    RegisterAlarmWindows(factories());
    factories().add("plain_frm", [](App& a) { return new PlainForm(a); });
  }
  ampsim::AlarmModel& alarms() { return amp->model<ampsim::AlarmModel>(); }
  // Makes another child window the active one.
  void activateOther() { show<ChildForm>("plain_frm"); }
  bool isOpen(const std::string& name) const { return windows.findWindow(name) != nullptr; }
  std::string text(QWidget* w, const char* name) { return ToCp932(find<QLabel>(w, name)->text()); }
  void click(QWidget* w, const char* name) {
    find<QPushButton>(w, name)->click();
    settle();
  }
  // The requests the amplifier got for a command-table key since the log was last cleared.
  std::vector<std::string> requestData(const std::string& key) const {
    std::vector<std::string> out;
    for (const auto& r : amp->log)
      if (r.key == key) out.push_back(r.data);
    return out;
  }
};

// One alarm message record: number (3), line count (2), display code (9), name (23), text.
inline std::string AlarmRecord(const std::string& code, const std::string& lineCount, const std::string& display,
                               const std::string& name, const std::string& text) {
  auto pad = [](std::string s, std::size_t n) {
    s.resize(n, ' ');
    return s;
  };
  return pad(code, 3) + pad(lineCount, 2) + pad(display, 9) + pad(name, 23) + pad(text, 90) + "\r\n";
}

// A continuation record: only the message text is used.
inline std::string ContinuationRecord(const std::string& text) { return AlarmRecord("", "", "", "", text); }

}  // namespace tavrin::test
