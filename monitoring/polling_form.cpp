#include "monitoring/polling_form.h"

#include "core/texts.h"
#include "monitoring/monitor_widgets.h"

namespace tavrin {

PollingForm::PollingForm(App& app, std::string formName, int pollMs, QWidget* parent)
    : ChildForm(app, std::move(formName), parent), pollMs_(pollMs) {
  Timer1 = makeTimer("Timer1", pollMs);
  connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
}

void PollingForm::pollTick(const std::function<bool()>& poll) {
  // A message box runs a nested event loop: a tick arriving then must not start exchanges.
  if (!tickAllowed() || exchanging_) return;
  ExchangeGuard guard(exchanging_);
  bool ok = false;
  Trap(app(), [&] { ok = poll(); });
  if (!ok) closeForm();
}

void PollingForm::buttonExchange(const std::function<void()>& action) {
  ExchangeGuard guard(exchanging_);
  BusyPointer busy(app());
  if (!Trap(app(), action)) closeForm();
}

}  // namespace tavrin
