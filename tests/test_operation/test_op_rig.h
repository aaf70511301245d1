#pragma once
// A window rig with the test windows registered, a view of the simulated amplifier's test
// mode, and the requests it received written as command code and data ("9A010001").

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>
#include <algorithm>
#include <string>
#include <vector>

#include "core/app.h"
#include "platform/cp932.h"
#include "test_operation/register_test_operation.h"
#include "tests/support/window_rig.h"
#include "tools/ampsim/test_operation_model.h"

namespace tavrin::test {

class TestOpRig : public WindowRig {
 public:
  explicit TestOpRig(int kind = 1) : WindowRig(kind) { RegisterTestOperationWindows(factories()); }
  ampsim::TestOperationModel& model() { return amp->model<ampsim::TestOperationModel>(); }
  std::size_t mark() const { return amp->log.size(); }
  // The requests since a mark, as command code and data.
  std::vector<std::string> requestsSince(std::size_t from) const {
    std::vector<std::string> out;
    for (std::size_t i = from; i < amp->log.size(); ++i) out.push_back(amp->log[i].command + amp->log[i].data);
    return out;
  }
  std::vector<std::string> requests() const { return requestsSince(0); }
  // Runs deferred work, including closing and deleting windows.
  void flush() {
    for (int i = 0; i < 3; ++i) {
      settle();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  std::string text(QWidget* window, const char* name) {
    if (auto* label = window->findChild<QLabel*>(name)) return ToCp932(label->text());
    if (auto* box = window->findChild<QLineEdit*>(name)) return ToCp932(box->text());
    return std::string("<missing ") + name + ">";
  }
  void setText(QWidget* window, const char* name, const std::string& text) {
    window->findChild<QLineEdit*>(name)->setText(QString::fromStdString(text));
  }
  QPushButton* button(QWidget* window, const char* name) { return find<QPushButton>(window, name); }
  // Shows a test window and stops its poll timers at once, noting which one had started,
  // so that the tests run every tick themselves.
  template <class W>
  W* open(const std::string& name) {
    auto* w = dynamic_cast<W*>(windows.showWindow(name));
    if (w) {
      timer1Started = w->Timer1->isActive();
      timer2Started = w->Timer2->isActive();
      w->Timer1->stop();
      w->Timer2->stop();
    }
    settle();
    return w;
  }
  bool timer1Started = false;
  bool timer2Started = false;
};

// A fixture's window: opened once, and the requests it sends from then on.
template <class W>
class WindowSession : public ::testing::Test {
 protected:
  explicit WindowSession(int kind) : rig(kind) {}
  // Opens the window; the entry's requests and messages are put aside.
  void openWindow(const std::string& name) {
    w = rig.open<W>(name);
    rig.boxes.clear();
    mark = rig.mark();
  }
  // The requests since the last call (or the opening).
  std::vector<std::string> sent() {
    std::vector<std::string> r = rig.requestsSince(mark);
    mark = rig.mark();
    return r;
  }
  void click(int index) { rig.button(w, ("Command3D1(" + std::to_string(index) + ")").c_str())->click(); }
  TestOpRig rig;
  QPointer<W> w;
  std::size_t mark = 0;
};

inline void Key(QWidget* target, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers = Qt::NoModifier,
                bool autoRepeat = false, const QString& text = QString()) {
  QKeyEvent event(type, key, modifiers, text, autoRepeat);
  QApplication::sendEvent(target, &event);
}

inline void Mouse(QWidget* target, QEvent::Type type, Qt::MouseButton button) {
  const QPointF at(5, 5);
  QMouseEvent event(type, at, target->mapToGlobal(at), button,
                    type == QEvent::MouseButtonPress ? button : Qt::NoButton, Qt::NoModifier);
  QApplication::sendEvent(target, &event);
}

// Presses Enter in an entry box.
inline void Enter(QWidget* box) { Key(box, QEvent::KeyPress, Qt::Key_Return); }

// The leave steps every test window sends with the sample's commands.
inline std::vector<std::string> LeaveRequests() {
  return {"9A051EA5", "9A0400000000", "9A061EA5", "9A071EA5", "9A010000"};
}

// The link sends a request three times before it gives up on an error reply.
inline std::vector<std::string> Refused(const std::string& request) { return std::vector<std::string>(3, request); }

// The requests after a refused one (and its repetitions).
inline std::vector<std::string> After(const std::vector<std::string>& sent, const std::string& refused) {
  auto at = std::find(sent.begin(), sent.end(), refused);
  while (at != sent.end() && *at == refused) ++at;
  return std::vector<std::string>(at, sent.end());
}

template <class T>
std::vector<T> Concat(std::vector<T> a, const std::vector<T>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

}  // namespace tavrin::test
