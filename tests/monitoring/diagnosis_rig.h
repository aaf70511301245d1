#pragma once
// A window rig with the diagnosis windows registered, and short ways to read what the
// simulated amplifier was asked and what a window shows.

#include <gtest/gtest.h>

#include <QLabel>
#include <QTimer>
#include <memory>
#include <string>
#include <vector>

#include "monitoring/register_diagnosis.h"
#include "tests/support/window_rig.h"
#include "tools/ampsim/diagnosis_model.h"

namespace tavrin::test {

class DiagnosisRig : public WindowRig {
 public:
  explicit DiagnosisRig(int kind) : WindowRig(kind) { RegisterDiagnosisWindows(factories()); }

  ampsim::DiagnosisModel& model() { return amp->model<ampsim::DiagnosisModel>(); }
  // The requests the amplifier received, as "<command> <data>", and forgets them.
  std::vector<std::string> takeRequests() {
    std::vector<std::string> out;
    for (const auto& r : amp->log) out.push_back(r.command + " " + r.data);
    amp->log.clear();
    return out;
  }
  std::string label(QWidget* w, const char* name) {
    auto* l = find<QLabel>(w, name);
    return l ? l->text().toStdString() : "<no " + std::string(name) + ">";
  }
  QTimer* timer(QWidget* w) { return find<QTimer>(w, "Timer1"); }
  // Opens a polled window: its first activation starts the 50 ms timer and sends nothing.
  template <class W>
  W* openPolling(const std::string& name) {
    auto* w = show<W>(name);
    EXPECT_NE(w, nullptr);
    if (!w) return nullptr;
    EXPECT_TRUE(timer(w)->isActive());
    EXPECT_EQ(timer(w)->interval(), 50);
    EXPECT_TRUE(takeRequests().empty()) << "the first activation only starts the timer";
    return w;
  }
  bool helpEnabled() const { return menus.topMenuEnabled(9); }
  bool isOpen(const std::string& name) const { return windows.findWindow(name) != nullptr; }
};

}  // namespace tavrin::test
