#pragma once
// A window rig with the monitor windows registered, the unit-name tables that start-up
// fills, and a view of the simulated amplifier's monitor model and request log.

#include <QApplication>
#include <string>
#include <vector>

#include "core/app.h"
#include "monitoring/status_value.h"
#include "monitoring/register_monitor.h"
#include "tests/support/window_rig.h"
#include "tools/ampsim/monitor_model.h"

namespace tavrin::test {

inline void FillUnitNames(App& app) {
  app.core.SpeedUnitNames = {"m/min", "m/sec", "deg/min"};
  app.core.LengthUnitNames = {"mm", "inch"};
  app.core.FeedUnitNames = {"mm/min", "inch/min"};
}

// What a monitor window shows for the simulated item after n reads, by the status value rule.
inline std::string ShownItem(const ampsim::MonitorModel& model, int item, long n) {
  return StatusValueDisplayText(std::string("\x02") + "A" + ampsim::MovingItemField(model, item, n) + "\x03" + "00");
}

class MonitorRig : public WindowRig {
 public:
  explicit MonitorRig(int kind = 1) : WindowRig(kind) {
    RegisterMonitorWindows(factories());
    FillUnitNames(*app);
  }
  ampsim::MonitorModel& model() { return amp->model<ampsim::MonitorModel>(); }
  // The command-table keys of the requests since the given log position.
  std::vector<std::string> keysSince(std::size_t from) const {
    std::vector<std::string> keys;
    for (std::size_t i = from; i < amp->log.size(); ++i) keys.push_back(amp->log[i].key);
    return keys;
  }
  std::size_t logSize() const { return amp->log.size(); }
  // Runs deferred work, including the deletion of closed windows.
  void flush() {
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
  }
  // The text of a label-like control as code page 932 would show it.
  template <class W>
  std::string text(QWidget* window, const std::string& name) {
    auto* w = window->findChild<W*>(QString::fromStdString(name));
    return w ? w->text().toStdString() : "<missing " + name + ">";
  }
};

// n copies of a key.
inline std::vector<std::string> Repeat(const std::string& key, int n) { return std::vector<std::string>(n, key); }

}  // namespace tavrin::test
