#include "window_kit/key_release_gate.h"

#include <QKeyEvent>
#include <QTimer>

namespace tavrin {

KeyReleaseGate::KeyReleaseGate(QObject* parent, int key, Release onRelease)
    : QObject(parent), key_(key), onRelease_(std::move(onRelease)), timer_(new QTimer(this)) {
  setObjectName("KeyReleaseGate");
  timer_->setObjectName("KeyReleaseTimer");
  timer_->setSingleShot(true);
  timer_->setTimerType(Qt::PreciseTimer);
  timer_->setInterval(kBoundMs);
  connect(timer_, &QTimer::timeout, this, [this] {
    // When the window was busy until now, the press may be waiting in the queue behind this
    // timer: it is delivered before the queued decision runs.
    QMetaObject::invokeMethod(
        this, [this, hold = generation_] { expire(hold); }, Qt::QueuedConnection);
  });
}

bool KeyReleaseGate::filter(QObject* target, QEvent* event) {
  switch (event->type()) {
    case QEvent::KeyRelease: {
      const auto* key = static_cast<const QKeyEvent*>(event);
      if (key->key() != key_) return false;
      if (key->isAutoRepeat()) return true;
      settle();  // a release that was held already is final: its key was pressed again since
      holding_ = true;
      target_ = target;
      timestamp_ = key->timestamp();
      ++generation_;
      timer_->start();
      return true;
    }
    case QEvent::KeyPress: {
      const auto* key = static_cast<const QKeyEvent*>(event);
      if (holding_ && key->key() == key_ && key->timestamp() == timestamp_) {
        drop();
        return true;
      }
      settle();
      return false;
    }
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseButtonRelease:
      settle();
      return false;
    default:
      return false;
  }
}

void KeyReleaseGate::settle() {
  if (!holding_) return;
  const QPointer<QObject> target = target_;
  drop();
  if (target) onRelease_(target);
}

bool KeyReleaseGate::drop() {
  const bool held = holding_;
  holding_ = false;
  target_ = nullptr;
  timer_->stop();
  return held;
}

void KeyReleaseGate::expire(unsigned hold) {
  if (hold == generation_) settle();
}

}  // namespace tavrin
