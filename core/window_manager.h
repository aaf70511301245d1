#pragma once
// Hosts the child windows in the main window's document area: one instance per window,
// created from the registered factories, loaded, placed and shown; tracks the active child
// so that each window hears of its activation and deactivation exactly when the active child
// changes (a message box or dialog taking the focus changes nothing).

#include <QObject>
#include <QPointer>
#include <QSize>
#include <string>

#include "core/child_window.h"
#include "core/window_services.h"

class QMdiArea;
class QMdiSubWindow;

namespace tavrin {

// How a request to close windows stands once it has returned.
enum class CloseOutcome { Closed, Refused, Pending };

class MdiWindowManager : public QObject, public WindowManager {
  Q_OBJECT

 public:
  MdiWindowManager(App& app, QMdiArea* area);

  QWidget* showWindow(const std::string& name) override;
  QWidget* findWindow(const std::string& name) const override;
  void focusWindow(const std::string& name) override;
  int loadedChildCount() const override;

  // Hosts a window created and loaded by the caller, and shows it. The window paints itself
  // once before its activation can start the first exchange.
  ChildForm* host(ChildForm* form);
  ChildForm* activeForm() const { return current_; }
  // Closes every child, running each one's closing steps, and stops at the first that does
  // not close now: Refused when its closing steps refused (it and the windows not yet closed
  // stay open), Pending when its close is held or its closing question is open. Then
  // `waitingFor` names that window, whose closeEnded() tells how its close ended.
  CloseOutcome closeAll(QPointer<ChildForm>* waitingFor = nullptr);
  // Ends the run of every child as its stop does, nested in another window's wait or not,
  // without closing any window (ChildForm::endRun).
  void endEveryRun();
  // Asks one window to close and tells from its state how that ended.
  static CloseOutcome closeWindow(ChildForm* form);
  QMdiArea* area() const { return area_; }

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  void onSubWindowActivated(QMdiSubWindow* window);
  void place(QMdiSubWindow* frame, ChildForm* form, QSize requested);
  App& app_;
  QMdiArea* area_;
  QPointer<ChildForm> current_;
  // While set, a change of the active child is not passed on to the windows.
  bool holdActivation_ = false;
};

}  // namespace tavrin
