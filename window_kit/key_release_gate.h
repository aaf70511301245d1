#pragma once
// Tells the final release of a held key from the releases its repeat is made of.
//
// On X11 a held key repeats as a key release followed by a key press with the same
// timestamp. The platform marks such a release as a repeat only when it has already read
// the press by the time it hands the release on; on a busy machine it often has not, and
// the release looks final. A window that acts on a key's release therefore lets this gate
// see the key's events first: the gate holds every release of the key back, and
// - a press of the key with the release's timestamp that follows within kBoundMs makes the
//   pair a repeat: the gate drops both;
// - a release the platform itself marks as a repeat is dropped at once;
// - any other input to the watched controls (another key, a press with another timestamp,
//   a mouse button) makes the held release final first, so the window sees them in order;
// - otherwise the release is final once kBoundMs have passed and the input that waited
//   meanwhile (while the window was busy with an exchange, say) has been delivered.
// A final release reaches the window through the function it gave the gate.

#include <QObject>
#include <QPointer>
#include <functional>

class QEvent;
class QTimer;

namespace tavrin {

class KeyReleaseGate : public QObject {
  Q_OBJECT

 public:
  // The X server sends the release and the press of a repeat together; the press is read
  // well under a millisecond later, also on a machine busy with low-priority work. The bound
  // leaves room for far worse, and is short enough not to be felt as a late stop.
  static constexpr int kBoundMs = 30;

  // Receives the control a final release was meant for.
  using Release = std::function<void(QObject* target)>;

  KeyReleaseGate(QObject* parent, int key, Release onRelease);

  // Looks at an event of a watched control before the window does. True when the gate took
  // the event (a release of the key, or the press of a repeat): the window leaves it alone.
  bool filter(QObject* target, QEvent* event);
  // Hands a held release on now.
  void settle();
  // Forgets a held release; true when one was held.
  bool drop();
  bool holding() const { return holding_; }

 private:
  // The bound of a hold has passed and the input that waited meanwhile has been delivered.
  void expire(unsigned hold);

  int key_;
  Release onRelease_;
  QTimer* timer_;
  bool holding_ = false;
  QPointer<QObject> target_;
  unsigned long long timestamp_ = 0;
  // Counts the holds, so that the late decision of an earlier hold does nothing.
  unsigned generation_ = 0;
};

}  // namespace tavrin
