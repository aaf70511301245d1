#pragma once
// A window rig with the I/O signal windows registered, the simulated amplifier's signal
// states held still, and short ways to read requests and what the windows show.

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QLabel>
#include <QTimer>
#include <string>
#include <vector>

#include "io_signals/register_io_signals.h"
#include "io_signals/status_display.h"
#include "platform/ui_seams.h"
#include "tests/support/window_rig.h"
#include "tools/ampsim/io_signals_model.h"

namespace tavrin::test {

using Strings = std::vector<std::string>;

class IoRig : public WindowRig {
 public:
  explicit IoRig(int kind) : WindowRig(kind) {
    RegisterIoSignalWindows(factories());
    model().changeEvery = 0;
  }
  void setKind(int kind) {
    WindowRig::setKind(kind);
    model().changeEvery = 0;
  }
  ampsim::IoSignalsModel& model() { return amp->model<ampsim::IoSignalsModel>(); }
  // The requests the amplifier received, as "<command> <data>", and forgets them.
  Strings takeRequests() {
    Strings out;
    for (const auto& r : amp->log) out.push_back(r.command + " " + r.data);
    amp->log.clear();
    return out;
  }
  // Runs deferred work, including the deletion of closed windows.
  void flush() {
    settle();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    settle();
  }
  // Opens a display: its first activation starts the 200 ms poll, which the test stops to run
  // the ticks itself.
  template <class W>
  W* openDisplay(const std::string& name) {
    W* w = show<W>(name);
    EXPECT_TRUE(w) << name;
    if (!w) return nullptr;
    EXPECT_TRUE(w->Timer1->isActive());
    EXPECT_EQ(w->Timer1->interval(), StatusDisplayForm::kPollMs);
    w->Timer1->stop();
    return w;
  }
  // One tick of a display's poll, and the requests it sent.
  Strings tick(StatusDisplayForm* w) {
    takeRequests();
    w->Timer1_Timer();
    return takeRequests();
  }
};

// Fixed-length records: each text padded with blanks to length - 2 bytes, then CR LF.
inline std::string Records(const Strings& texts, int length) {
  std::string out;
  for (const auto& t : texts) out += t + std::string(length - 2 - t.size(), ' ') + "\r\n";
  return out;
}

// Records the help contexts asked for and whether a window's poll timer ran meanwhile.
class HelpProbe : public Help {
 public:
  explicit HelpProbe(QTimer* timer) : timer_(timer) {}
  void show(const std::string&, int context) override {
    contexts.push_back(context);
    timerRunning.push_back(timer_->isActive());
  }
  std::vector<int> contexts;
  std::vector<bool> timerRunning;

 private:
  QTimer* timer_;
};

// The texts of labels, up to the last one that is not empty.
inline Strings Captions(const std::vector<QLabel*>& labels) {
  Strings out;
  for (QLabel* l : labels) out.push_back(l->text().toStdString());
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

// The looks of the labels as "+" (ON), "-" (OFF) and "." (design), up to the last that is
// not in its design look.
inline std::string Looks(const std::vector<QLabel*>& labels) {
  std::string out;
  for (QLabel* l : labels) {
    StatusLook look = LookOf(l);
    out += look == StatusLook::On ? '+' : look == StatusLook::Off ? '-' : '.';
  }
  while (!out.empty() && out.back() == '.') out.pop_back();
  return out;
}

}  // namespace tavrin::test
