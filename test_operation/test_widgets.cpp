/*
 * Builds a right-aligned number entry box and turns a Qt mouse button into a code of 1, 2 or 4.
 */
#include "test_operation/test_widgets.h"

#include <QLineEdit>

namespace tavrin {

QLineEdit* MakeEntryBox(QWidget* parent) {
  auto* box = new QLineEdit(parent);
  box->setAlignment(Qt::AlignRight);
  box->setMaximumWidth(110);
  return box;
}

int MouseButtonCode(Qt::MouseButton button) {
  switch (button) {
    case Qt::LeftButton: return 1;
    case Qt::RightButton: return 2;
    case Qt::MiddleButton: return 4;
    // Other buttons, such as back or forward, give 0.
    default: return 0;
  }
}

}  // namespace tavrin
