#include "window_kit/test_mode_gate.h"

#include <algorithm>
#include <utility>

#include "core/amplifier_holds.h"
#include "core/app.h"
#include "core/child_window.h"
#include "core/serial_link.h"

namespace tavrin {

namespace {
// The window is gone or on its way out: its entry is not wanted any more.
bool Gone(const QPointer<ChildForm>& window) { return !window || window->leaving() || window->closed(); }
}  // namespace

void TestModeGate::Enter(ChildForm& window, Entry entry, Then then) {
  App& app = window.app();
  TestModeGate& gate = app.state<TestModeGate>();
  if (gate.pending(&window) || Gone(&window)) return;
  gate.waiting_.push_back({&window, std::move(entry), std::move(then)});
  if (!gate.entering_ && gate.waiting_.size() == 1 && !app.link().busy()) gate.runFirst(app);
  else gate.schedule(app);
}

bool TestModeGate::Pending(const ChildForm& window) { return window.app().state<TestModeGate>().pending(&window); }

bool TestModeGate::pending(const ChildForm* window) const {
  return entering_ == window || std::any_of(waiting_.begin(), waiting_.end(),
                                            [window](const Request& r) { return r.window == window; });
}

void TestModeGate::schedule(App& app) {
  if (scheduled_) return;
  scheduled_ = true;
  WhenLinkIdle(app, this, [this, &app] {
    scheduled_ = false;
    pump(app);
  });
}

void TestModeGate::pump(App& app) {
  // The entry under way schedules the next one when it ends.
  if (entering_) return;
  while (!waiting_.empty() && Gone(waiting_.front().window)) waiting_.pop_front();
  if (waiting_.empty()) return;
  if (app.link().busy()) return schedule(app);
  runFirst(app);
}

void TestModeGate::runFirst(App& app) {
  Request request = std::move(waiting_.front());
  waiting_.pop_front();
  QPointer<ChildForm> window = request.window;
  if (Gone(window)) return schedule(app);
  // A close that arrives meanwhile waits for the entry and what follows it.
  ChildForm::HandlerScope scope(window);
  entering_ = window;
  window->setHoldsAmplifier(true);
  bool entered = false;
  {
    struct Open {
      TestModeGate& gate;
      ~Open() { gate.entering_ = nullptr; }
    } open{*this};
    entered = request.entry();
  }
  if (!entered && !Gone(window)) window->setHoldsAmplifier(false);
  if (!waiting_.empty()) schedule(app);
  if (window && request.then) request.then(entered);
}

}  // namespace tavrin
