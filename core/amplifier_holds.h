#pragma once
// The windows that hold the amplifier: one in test mode, or one whose run, sampling,
// read-back or stream is under way. A run's end must reach the amplifier the run began on, so
// while any window holds it the station stays as it is: the station item of the Settings menu
// and the set button of an open station window are disabled, and they are enabled again when
// the last window lets go.
//
// A window holds the amplifier through ChildForm::setHoldsAmplifier; the hold ends by itself
// once the window has closed or is deleted.

#include <QObject>
#include <QPointer>
#include <functional>
#include <vector>

namespace tavrin {

class App;

class AmplifierHolds : public QObject {
  Q_OBJECT

 public:
  // Idempotent both ways.
  void hold(QObject* window);
  void release(QObject* window);
  bool holds(const QObject* window) const;
  // Some window holds the amplifier.
  bool any() const { return !windows_.empty(); }

 signals:
  // any() has changed.
  void changed(bool any);

 private:
  std::vector<const QObject*> windows_;
};

// Runs fn from the event loop once no exchange is under way: on the next turn of the loop when
// none is, else after the current one has ended; an exchange that has begun again by then is
// waited for too. Nothing runs once context is gone.
void WhenLinkIdle(App& app, QObject* context, std::function<void()> fn);

}  // namespace tavrin
