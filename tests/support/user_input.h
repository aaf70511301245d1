#pragma once
// Input delivered as the window system delivers it: through the application's event
// dispatch, so that it runs as a handler of the window it reaches.

#include <QApplication>
#include <QMouseEvent>
#include <QWidget>

namespace tavrin::test {

// A left click on the widget (a button), pressed and released at one of its corners.
inline void ClickAsUser(QWidget* widget) {
  const QPointF at(5, 5);
  QMouseEvent press(QEvent::MouseButtonPress, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::LeftButton,
                    Qt::NoModifier);
  QMouseEvent release(QEvent::MouseButtonRelease, at, widget->mapToGlobal(at), Qt::LeftButton, Qt::NoButton,
                      Qt::NoModifier);
  QApplication::sendEvent(widget, &press);
  QApplication::sendEvent(widget, &release);
}

}  // namespace tavrin::test
