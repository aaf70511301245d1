#pragma once
// Small pieces the display windows of several areas are built from.

#include "window_kit/busy_pointer.h"

class QLabel;
class QWidget;

namespace tavrin {

// A sunken box that shows a value, right-aligned.
QLabel* MakeValueBox(QWidget* parent, int minimumWidth);

}  // namespace tavrin
