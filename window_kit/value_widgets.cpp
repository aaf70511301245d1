#include "window_kit/value_widgets.h"

#include <QLabel>

namespace tavrin {

QLabel* MakeValueBox(QWidget* parent, int minimumWidth) {
  auto* box = new QLabel(parent);
  box->setFrameStyle(QFrame::Panel | QFrame::Sunken);
  box->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  box->setMinimumWidth(minimumWidth);
  box->setContentsMargins(4, 1, 4, 1);
  return box;
}

}  // namespace tavrin
