#pragma once
// Small pieces the monitor windows are built from.

#include <optional>

#include "core/app.h"
#include "platform/ui_seams.h"

class QLabel;
class QWidget;

namespace tavrin {

// A sunken box that shows a value, right-aligned.
QLabel* MakeValueBox(QWidget* parent, int minimumWidth);

// The busy mouse pointer while an exchange runs (nothing when the platform has none).
class BusyPointer {
 public:
  explicit BusyPointer(App& app) {
    if (app.platform.busy) guard_.emplace(*app.platform.busy);
  }

 private:
  std::optional<BusyGuard> guard_;
};

}  // namespace tavrin
