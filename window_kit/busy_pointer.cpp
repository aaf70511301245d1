/*
 * Turns the platform's busy cursor on from show, or from construction when Shown, until restore or
 * destruction; with no cursor both do nothing.
 */
#include "window_kit/busy_pointer.h"

#include "core/app.h"
#include "platform/ui_seams.h"

namespace tavrin {

BusyPointer::BusyPointer(App& app, Start start) : cursor_(app.platform.busy) {
  if (start == Shown) show();
}

void BusyPointer::show() {
  if (on_ || !cursor_) return;
  cursor_->set(true);
  on_ = true;
}

void BusyPointer::restore() {
  if (!on_) return;
  cursor_->set(false);
  on_ = false;
}

}  // namespace tavrin
