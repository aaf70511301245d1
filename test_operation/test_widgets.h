#pragma once
// Small pieces the test windows are built from.

#include <Qt>

class QLineEdit;
class QWidget;

namespace tavrin {

// An entry box for a number.
QLineEdit* MakeEntryBox(QWidget* parent);
// A mouse button as 1 left, 2 right, 4 middle (0 for any other).
int MouseButtonCode(Qt::MouseButton button);

}  // namespace tavrin
