#pragma once
// A child window that polls the amplifier with its timer Timer1: ticks never overlap an
// exchange of the window (or the message box one shows), and a failure closes the window.

#include <functional>
#include <string>

#include "core/child_window.h"

namespace tavrin {

class PollingForm : public ChildForm {
  Q_OBJECT

 public:
  PollingForm(App& app, std::string formName, int pollMs, QWidget* parent = nullptr);

  // One round of the poll (the timer's handler).
  virtual void Timer1_Timer() = 0;

  QTimer* Timer1 = nullptr;

 protected:
  // Runs one tick unless another exchange is under way; a false result (a failed exchange,
  // already reported) or a run-time failure (reported here) closes the window.
  void pollTick(const std::function<bool()>& poll);
  // A button's exchanges under the busy pointer; a run-time failure closes the window.
  void buttonExchange(const std::function<void()>& action);
  void startPoll() { Timer1->start(pollMs_); }
  void closeWindow() {
    Timer1->stop();
    closeForm();
  }

  // An exchange of this window, or the message box of one, is under way.
  bool exchanging_ = false;

 private:
  int pollMs_;
};

}  // namespace tavrin
