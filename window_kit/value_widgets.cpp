/*
 * Builds a sunken label aligned as a number, with small side margins and a minimum width the
 * caller gives.
 */
#include "window_kit/value_widgets.h"

#include <QLabel>

#include "platform/desktop.h"

namespace tavrin {

QLabel* MakeValueBox(QWidget* parent, int minimumWidth) {
  auto* box = new QLabel(parent);
  box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  AlignAsNumber(box);
  box->setMinimumWidth(minimumWidth);
  box->setContentsMargins(4, 1, 4, 1);
  return box;
}

}  // namespace tavrin
