#include "core/child_window.h"

#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QScreen>
#include <utility>

#include "core/amplifier_holds.h"
#include "core/app.h"
#include "core/serial_link.h"
#include "core/texts.h"
#include "core/window_services.h"
#include "platform/cp932.h"
#include "platform/ui_seams.h"
#include "platform/modal_runner.h"

namespace tavrin {

QString Ui(const std::string& cp932) { return FromCp932(cp932); }

ChildForm::ChildForm(App& app, std::string formName, QWidget* parent)
    : QWidget(parent), app_(app), formName_(std::move(formName)) {
  setObjectName(QString::fromStdString(formName_));
  setAttribute(Qt::WA_DeleteOnClose);
}

ChildForm::~ChildForm() = default;

void ChildForm::load() {
  LoadFailed = 0;
  if (!Trap(app_, [this] { Form_Load(); })) LoadFailed = 1;
}

void ChildForm::activated() {
  if (closing_) return;
  if (LoadFailed == 1) {
    closeForm();
    return;
  }
  HandlerScope scope(this);
  Form_Activate();
}

void ChildForm::deactivated() {
  if (closed()) return;
  HandlerScope scope(this);
  Form_Deactivate();
}

bool ChildForm::unloading() {
  switch (closeState_) {
    case CloseState::Closed:
      if (handlersRunning_ == 0) return true;
      goOnceHandlersReturn();
      return false;
    // A second close while the closing steps ask their question is the same close.
    case CloseState::Unloading: return false;
    case CloseState::Open:
    case CloseState::Held: break;
  }
  if (mustHoldClose()) {
    if (closeState_ != CloseState::Held) {
      closeState_ = CloseState::Held;
      closing_ = true;
      stopForClose();
      // Held for the link alone, or for handlers that only wait in their run: no handler's
      // end will carry it out.
      if (!handlersHoldClose()) carryOutHeldClose();
    }
    return false;
  }
  // Carried out now. A held close still waiting for its carrier is this same close, and the
  // carrier finds nothing left to do.
  closeState_ = CloseState::Unloading;
  bool cancel = false;
  // A failure that a closing step leaves is reported, and the close goes on.
  Trap(app_, [&] { Form_Unload(cancel); });
  if (cancel) {
    closeState_ = CloseState::Open;
    closing_ = false;
  } else {
    closeState_ = CloseState::Closed;
    for (QTimer* t : timers_) t->stop();
    // What the window held the amplifier for has been ended by its closing steps.
    setHoldsAmplifier(false);
  }
  const bool closedNow = closed();
  emit closeEnded(closedNow);
  if (closedNow && handlersRunning_ > 0) {
    goOnceHandlersReturn();
    return false;
  }
  return closedNow;
}

void ChildForm::goOnceHandlersReturn() {
  goPending_ = true;
  if (QMdiSubWindow* f = frame()) f->hide();
  else hide();
}

void ChildForm::closeFromEventLoop() {
  QObject* carrier = frame() ? static_cast<QObject*>(frame()) : QCoreApplication::instance();
  QTimer::singleShot(0, carrier, [form = QPointer<ChildForm>(this)] {
    if (!form) return;
    if (QMdiSubWindow* f = form->frame()) f->close();
    else form->close();
  });
}

void ChildForm::closeEvent(QCloseEvent* event) {
  // In the document area the frame has run the closing steps before its window closes.
  if (!frame() && !unloading()) event->ignore();
}

ChildForm::HandlerScope::HandlerScope(ChildForm* form) : form_(form) {
  if (form_) ++form_->handlersRunning_;
}

ChildForm::HandlerScope::~HandlerScope() {
  if (!form_ || --form_->handlersRunning_ > 0) return;
  if (form_->closeHeld()) form_->carryOutHeldClose();
  // Closed while this handler waited in its run: the window goes now.
  else if (form_->closed() && std::exchange(form_->goPending_, false)) form_->closeFromEventLoop();
}

void ChildForm::ProcessEventsOfRun(ChildForm* form) {
  QPointer<ChildForm> guard(form);
  int outer = 0;
  if (guard) {
    // The wait is the innermost code of the window: every handler of it that runs is beneath,
    // on the way to this wait (the click, the entry that called the run ...). A run called
    // outside the window's handlers (directly, by a test) has none to wait for.
    outer = std::exchange(guard->runWaits_, guard->handlersRunning_);
    if (guard->closeHeld() && !guard->handlersHoldClose()) guard->carryOutHeldClose();
  }
  QApplication::processEvents();
  if (guard) guard->runWaits_ = outer;
}

bool ChildForm::mustHoldClose() const {
  if (closeExchanges() && app_.link().busy()) return true;
  // Handlers that only wait in a run the held close has told to stop return without
  // exchanging: the close goes ahead of them.
  return handlersRunning_ > 0 && (closeState_ != CloseState::Held || handlersHoldClose());
}

void ChildForm::carryOutHeldClose() {
  if (carrierPosted_) return;
  carrierPosted_ = true;
  // From the event loop, where no code of the window runs any more but for waits of its run.
  // The call is delivered to the frame (or the application), never to the window itself: a
  // call to the window would count as one of its handlers.
  QObject* carrier = frame() ? static_cast<QObject*>(frame()) : QCoreApplication::instance();
  auto carry = [form = QPointer<ChildForm>(this)] {
    if (!form) return;
    form->carrierPosted_ = false;
    // A normal close has carried it out meanwhile, or a handler runs again and its end (or
    // its next wait) carries it out.
    if (!form->closeHeld() || form->handlersHoldClose()) return;
    // An exchange has begun again since.
    if (form->mustHoldClose()) return form->carryOutHeldClose();
    if (QMdiSubWindow* f = form->frame()) f->close();
    else form->close();
  };
  if (closeExchanges()) WhenLinkIdle(app_, carrier, carry);
  else QTimer::singleShot(0, carrier, carry);
}

void ChildForm::setHoldsAmplifier(bool holds) {
  AmplifierHolds& holders = app_.state<AmplifierHolds>();
  if (holds) holders.hold(this);
  else holders.release(this);
}

bool ChildForm::holdsAmplifier() const { return app_.state<AmplifierHolds>().holds(this); }

bool ToolApplication::notify(QObject* receiver, QEvent* event) {
  // The window the receiver belongs to, if any; its own deletion is no handler of it.
  ChildForm* form = nullptr;
  if (event->type() != QEvent::DeferredDelete)
    for (QObject* o = receiver; o && !form; o = o->parent()) form = qobject_cast<ChildForm*>(o);
  ChildForm::HandlerScope scope(form);
  return QApplication::notify(receiver, event);
}

void ChildForm::closeForm() {
  closing_ = true;
  for (QTimer* t : timers_) t->stop();
  closeFromEventLoop();
}

void ChildForm::setCaption(const std::string& cp932) {
  setWindowTitle(Ui(cp932));
  if (QMdiSubWindow* f = frame()) f->setWindowTitle(Ui(cp932));
}

QMdiSubWindow* ChildForm::frame() const { return qobject_cast<QMdiSubWindow*>(parentWidget()); }

namespace {
// A timer whose start, stop and activity behave as usual but which fires only when ticking
// is left to the event loop.
class WindowTimer : public QTimer {
 public:
  WindowTimer(QObject* parent, bool manual) : QTimer(parent), manual_(manual) {}

 protected:
  void timerEvent(QTimerEvent* event) override {
    if (!manual_) QTimer::timerEvent(event);
  }

 private:
  bool manual_;
};
}  // namespace

QTimer* ChildForm::makeTimer(const std::string& name, int intervalMs) {
  auto* t = new WindowTimer(this, app_.platform.manualTimers);
  t->setObjectName(QString::fromStdString(name));
  t->setInterval(intervalMs);
  timers_.push_back(t);
  return t;
}

// No tick while the window closes, not even inside its closing question.
bool ChildForm::tickAllowed() const { return !leaving() && !closed() && !app_.link().busy(); }

DialogForm::DialogForm(App& app, std::string formName, QWidget* parent)
    : QDialog(parent ? parent : QApplication::activeWindow()), app_(app), formName_(std::move(formName)) {
  setObjectName(QString::fromStdString(formName_));
}

void DialogForm::load() {
  LoadFailed = 0;
  if (!Trap(app_, [this] { Form_Load(); })) LoadFailed = 1;
}

int DialogForm::run() {
  if (LoadFailed == 1) return QDialog::Rejected;
  if (app_.platform.modal) return app_.platform.modal->run(this);
  return ExecModal(*this);
}

void DialogForm::setCaption(const std::string& cp932) { setWindowTitle(Ui(cp932)); }

void NoteOpenChangedWindow(App& app) { app.core.OpenChangedWindow = true; }

void InitChildForm(App& app, QWidget* window) {
  QFont font(app.core.SystemFontName, 9);
  if (app.core.SystemFontName.isEmpty()) font = QFont(window->font().family(), 9);
  window->setFont(font);
  if (auto* child = dynamic_cast<ChildForm*>(window)) {
    if (!child->wantsMaximized() && child->placement() != Placement::Sized) child->setPlacement(Placement::TopLeft);
  }
}

void CenterForm(App&, QWidget* window) {
  if (auto* child = dynamic_cast<ChildForm*>(window)) {
    child->setPlacement(Placement::Centered);
    return;
  }
  QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect(0, 0, 800, 600);
  window->move(screen.width() / 2 - window->width() / 2,
               static_cast<int>(screen.height() * 0.85 / 2) - window->height() / 2);
}

int ScreenHeightPixels(const App& app) {
  if (app.platform.screenHeightOverride > 0) return app.platform.screenHeightOverride;
  QScreen* s = QApplication::primaryScreen();
  return s ? s->geometry().height() : 768;
}

int SizeFormForScreen(App& app, ChildForm* window) {
  int h = ScreenHeightPixels(app);
  window->setPlacement(Placement::Sized);
  if (h == 400 || h == 480) {
    window->resize(640, h);
    window->setWantsMaximized(true);
  } else {
    window->resize(640, 480);  // 9600 x 7200 twips at 15 twips per pixel
    window->setWantsMaximized(false);
  }
  return h;
}

void EnableFileMenu(App& app, int flag) {
  if (!app.menus) return;
  for (int item = 0; item < 3; ++item) app.menus->setItemEnabled(1, item, flag != 0);
}

void EnableHelpMenu(App& app, int flag) {
  if (app.menus) app.menus->setTopMenuEnabled(9, flag != 0);
}

void SelectEditText(QLineEdit* box) {
  if (box) box->selectAll();
}

void ShowHelp(App& app, int context) {
  if (app.platform.help) app.platform.help->show(app.filePath("syshelp.hlp"), context);
}

}  // namespace tavrin
