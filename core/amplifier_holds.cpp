/*
 * Keeps the list of windows that hold the amplifier and emits changed only when that list turns
 * from empty to non-empty or back. Separately, WhenLinkIdle defers work until the serial link has
 * no exchange under way.
 */
#include "core/amplifier_holds.h"

#include <QTimer>
#include <algorithm>

#include "core/app.h"
#include "core/serial_link.h"

namespace tavrin {

void AmplifierHolds::hold(QObject* window) {
  // A null or already held window is ignored, so each window is listed once and one release drops
  // it.
  if (!window || holds(window)) return;
  const bool was = any();
  windows_.push_back(window);
  // A window deleted without closing lets go as well.
  connect(window, &QObject::destroyed, this, [this, window] { release(window); });
  if (!was) emit changed(true);
}

void AmplifierHolds::release(QObject* window) {
  auto at = std::find(windows_.begin(), windows_.end(), window);
  if (at == windows_.end()) return;
  windows_.erase(at);
  disconnect(window, &QObject::destroyed, this, nullptr);
  if (!any()) emit changed(false);
}

bool AmplifierHolds::holds(const QObject* window) const {
  return std::find(windows_.begin(), windows_.end(), window) != windows_.end();
}

void WhenLinkIdle(App& app, QObject* context, std::function<void()> fn) {
  QPointer<QObject> guard(context);
  app.link().whenIdle([&app, guard, fn = std::move(fn)]() mutable {
    if (!guard) return;
    // Posted with guard as its context, so fn runs from the event loop rather than inside the
    // link's idle callback.
    QTimer::singleShot(0, guard, [&app, guard, fn = std::move(fn)]() mutable {
      if (!guard) return;
      // Another exchange may have begun before the loop came round.
      if (app.link().busy()) WhenLinkIdle(app, guard, std::move(fn));
      else fn();
    });
  });
}

}  // namespace tavrin
