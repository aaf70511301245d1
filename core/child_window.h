#pragma once
// The life cycle every window follows, and the set-up and menu-switching procedures.
//
//  - Loading (Form_Load) reads captions and the command list and sends nothing. A failure
//    is shown as "0039" with its number, LoadFailed is set and the window closes itself on
//    its first activation.
//  - Activation (Form_Activate) runs when the window becomes the active child; display,
//    diagnosis and test windows do their opening exchange or start their timer on the first.
//  - Deactivation and closing (Form_Deactivate, Form_Unload) undo menu switching; closing
//    may be refused.
//  - A window closes itself with closeForm(), which stops its timers and closes it after the
//    running handler has returned.
//  - A window is never closed or deleted under one of its own handlers. Every event that
//    reaches the window or one of its controls runs as its handler (ToolApplication), and so do
//    its activation and the File menu's routines. A close that arrives while one of them runs
//    (for example inside its message box, or while it waits for the amplifier) is held: the
//    window counts as closing from then on, and the close is carried out once the last handler
//    has returned.
//  - Its closing is one state (closeState()) that every part consults: the window manager
//    (finding and reopening a window, closing them all), the close keys, File > Exit and the
//    carrier of a held close. Whether a window has closed is read from that state, never from
//    the return value of QWidget::close(), which is true for a close re-entered while Qt
//    already counts the window as closing. Each close asks its closing question at most once,
//    and every close ends in closeEnded().

#include <QApplication>
#include <QDialog>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>
#include <map>
#include <string>

class QLineEdit;
class QMdiSubWindow;

namespace tavrin {

class App;

// Where a window places itself when shown.
enum class Placement {
  TopLeft,   // InitChildForm: an MDI child that is not maximised goes to the top left corner
  Centered,  // CenterForm
  Sized,     // SizeFormForScreen decides size and state
  AsIs,
};

class ChildForm : public QWidget {
  Q_OBJECT

 public:
  ChildForm(App& app, std::string formName, QWidget* parent = nullptr);
  ~ChildForm() override;

  App& app() const { return app_; }
  const std::string& formName() const { return formName_; }

  int LoadFailed = 0;

  // Runs Form_Load inside the trap. Called once by whoever creates the window.
  void load();
  // Called by the window manager when the window becomes / stops being the active child.
  void activated();
  void deactivated();
  // Called when the window is about to close: true when it may close now; false when its
  // closing steps refused, or when the close is held or already under way (closeState()).
  bool unloading();

  // Where the window stands in its closing.
  enum class CloseState {
    Open,       // no close under way; a refused close comes back here
    Held,       // a close arrived while a handler of the window ran; carried out after the last
    Unloading,  // the closing steps run, and may be asking their question
    Closed,     // the closing steps have run; the window is on its way out
  };
  CloseState closeState() const { return closeState_; }
  // A close has been asked for and has neither been carried out nor refused yet.
  bool closePending() const { return closeState_ == CloseState::Held || closeState_ == CloseState::Unloading; }
  bool closed() const { return closeState_ == CloseState::Closed; }
  // Closed, and none of its handlers is left on the stack: it may be deleted.
  bool mayGo() const { return closed() && handlersRunning_ == 0; }
  // True while a close waits for the window's handlers to return.
  bool closeHeld() const { return closeState_ == CloseState::Held; }

  // Closes the window after the running handler returns; stops its timers at once.
  void closeForm();
  // The window has asked to close itself (closeForm) or holds a close: its timers and
  // activation work stop, and it is not shown again.
  bool closing() const { return closing_; }
  // On its way out: closing, its closing steps run, or they have run. It is not shown, opened
  // into or saved from any more.
  bool leaving() const { return closing_ || closePending() || closed(); }

  // The window holds the amplifier: it is in test mode, or its run, sampling, read-back or
  // stream is under way (see AmplifierHolds). The hold ends by itself once the window has
  // closed.
  void setHoldsAmplifier(bool holds);
  bool holdsAmplifier() const;

  // Marks a handler of the window as running for as long as it lives.
  class HandlerScope {
   public:
    explicit HandlerScope(ChildForm* form);
    ~HandlerScope();
    HandlerScope(const HandlerScope&) = delete;
    HandlerScope& operator=(const HandlerScope&) = delete;

   private:
    QPointer<ChildForm> form_;
  };

  // A wait of a run of the window that turns the event loop (before a step, while the
  // amplifier samples or moves), where another window's handler, even another run, may start
  // and must return before this run can go on. A run told to stop (stopForClose) finds itself
  // ended when it resumes from such a wait and sends nothing more: a close need not wait for a
  // handler that only waits here, so a run started inside this one never holds this window's
  // close. The window's closing steps then run at once and the window is hidden; it is
  // deleted once its handlers have returned. Only a wait inside one of the window's handlers
  // counts; with no window, the events are processed as such.
  static void ProcessEventsOfRun(ChildForm* form);

  // Ends a run under way as the window's stop does: its stop goes out at once when no
  // exchange runs, else as soon as the exchange under way has ended, whichever window's
  // handler runs or waits at that moment; the run finds itself ended when it resumes. Nothing
  // when no run is under way or it has been told to stop. File > Exit ends every window's run
  // this way before it closes the windows, and stopForClose does it for a close.
  virtual void endRun() {}

  Placement placement() const { return placement_; }
  void setPlacement(Placement p) { placement_ = p; }
  // Whether the window wants to be maximised (SizeFormForScreen on a small screen).
  bool wantsMaximized() const { return maximized_; }
  void setWantsMaximized(bool m) { maximized_ = m; }
  // The window's title, also given to its frame.
  void setCaption(const std::string& cp932);

  // The frame that hosts the window in the main window's area (null outside it).
  QMdiSubWindow* frame() const;

 protected:
  virtual void Form_Load() {}
  virtual void Form_Activate() {}
  virtual void Form_Deactivate() {}
  // Set cancel to refuse the close.
  virtual void Form_Unload(bool& cancel) {}
  // A close is held because a handler of the window still runs: a handler that waits (a run,
  // a sampling) is told to stop here, so that the close follows. Its stop goes out as endRun
  // sends it, never inside this call while an exchange is under way.
  virtual void stopForClose() { endRun(); }
  // Whether the window's closing steps exchange with the amplifier. Such a close is carried
  // out only while no exchange is under way: one that arrives inside another window's
  // exchange (its reply check's message box, say) is held until that exchange has ended, so
  // that what the closing sends never runs inside it, nor is skipped. By default, a window
  // that holds the amplifier.
  virtual bool closeExchanges() const { return holdsAmplifier(); }

  // A handler of the window waits in ProcessEventsOfRun (its closing steps may run meanwhile).
  bool runWaiting() const { return runWaits_ > 0; }

  // A timer of the window (Timer1 ...), stopped whenever the window closes itself.
  QTimer* makeTimer(const std::string& name, int intervalMs);
  // True when a polling tick may start an exchange now: no other exchange (or the message
  // box of its reply check) is under way, and the window is not closing. A window that runs
  // steps of its own adds them to the rule.
  virtual bool tickAllowed() const;

  // A named control, so that tests can find it as "Command3D1(0)".
  template <class W>
  W* control(W* widget, const std::string& objectName) {
    widget->setObjectName(QString::fromStdString(objectName));
    return widget;
  }

 private:
  App& app_;
  std::string formName_;
  Placement placement_ = Placement::TopLeft;
  bool maximized_ = false;
  bool closing_ = false;
  CloseState closeState_ = CloseState::Open;
  int handlersRunning_ = 0;
  // Handlers of the window that wait in the innermost ProcessEventsOfRun: those running when
  // it began.
  int runWaits_ = 0;
  // A carrier of the held close has been posted and has not run yet.
  bool carrierPosted_ = false;
  // Closed while handlers waited in their run: the frame closes once they have returned.
  bool goPending_ = false;
  std::vector<QTimer*> timers_;

  // Closes the window from the event loop once its last handler has returned and, when its
  // closing exchanges, the link is idle.
  void carryOutHeldClose();
  // The close must wait: a handler of the window runs (other than one waiting in
  // ProcessEventsOfRun, in a run the close has told to stop), or its closing exchanges while an exchange is under
  // way.
  bool mustHoldClose() const;
  // Handlers of the window run that a held close must wait for.
  bool handlersHoldClose() const { return handlersRunning_ > runWaits_; }
  // The window has closed while some of its handlers still wait in their run: its frame is
  // hidden, and closed once they have returned.
  void goOnceHandlersReturn();
  // Closes the frame (or the window) from the event loop.
  void closeFromEventLoop();

 protected:
  // A window outside the document area runs the same closing steps.
  void closeEvent(QCloseEvent* event) override;

 signals:
  // A close has ended: the window closed, or its closing steps refused. Emitted once per
  // close, whether it was carried out at once or held first.
  void closeEnded(bool closed);
};

// The application object of the tool: every event that reaches a child window or one of its
// controls runs as a handler of that window (ChildForm::HandlerScope).
class ToolApplication : public QApplication {
 public:
  ToolApplication(int& argc, char** argv) : QApplication(argc, argv) {}
  bool notify(QObject* receiver, QEvent* event) override;
};

// A modal selection dialog with the same loading rule: a failed load shows "0039" and the
// dialog returns at once when run.
class DialogForm : public QDialog {
  Q_OBJECT

 public:
  DialogForm(App& app, std::string formName, QWidget* parent = nullptr);
  App& app() const { return app_; }
  const std::string& formName() const { return formName_; }
  int LoadFailed = 0;
  void load();
  // Shows the dialog modally through the platform's runner; returns its result.
  int run();

 protected:
  virtual void Form_Load() {}
  void setCaption(const std::string& cp932);
  template <class W>
  W* control(W* widget, const std::string& objectName) {
    widget->setObjectName(QString::fromStdString(objectName));
    return widget;
  }

 private:
  App& app_;
  std::string formName_;
};

// A window with File > Open, Save As and Print.
class FileWindow {
 public:
  virtual ~FileWindow() = default;
  virtual std::string fileExtension() const = 0;  // "prm"
  // The routines read CurrentFileName and report their own failures. An open routine calls
  // NoteOpenChangedWindow as soon as it changes anything the window holds or shows.
  virtual void openFileRoutine() = 0;
  virtual void saveFileRoutine() = 0;
  virtual void printRoutine() = 0;
  // The box that shows the window's current file.
  virtual QLineEdit* fileNameBox() = 0;
};

// Called by an open routine once it has changed what its window holds or shows: from then on
// the window holds the opened file, whatever the routine reports afterwards, and the File menu
// leaves that file's name in the window's file-name box. A routine that returns without
// calling it has left the window as it was, and the box shows its previous name again.
void NoteOpenChangedWindow(App& app);

// Window set-up.
void InitChildForm(App& app, QWidget* window);
void CenterForm(App& app, QWidget* window);
int SizeFormForScreen(App& app, ChildForm* window);
int ScreenHeightPixels(const App& app);

// Menu switching.
void EnableFileMenu(App& app, int flag);
void EnableHelpMenu(App& app, int flag);
// Selects the whole text of an entry box.
void SelectEditText(QLineEdit* box);

// Opens the help file at a context.
void ShowHelp(App& app, int context);

// Makes child windows by name; filled by each function area's registration.
struct WindowFactories {
  std::map<std::string, std::function<ChildForm*(App&)>> make;
  void add(const std::string& name, std::function<ChildForm*(App&)> factory) { make[name] = std::move(factory); }
  template <class W>
  void add(const std::string& name) {
    add(name, [](App& app) -> ChildForm* { return new W(app); });
  }
};

// The text of a control in the system's code page.
QString Ui(const std::string& cp932);

// The object name of element `index` of a control array, e.g. "Command3D1(0)".
inline std::string IndexedName(const std::string& name, int index) {
  return name + "(" + std::to_string(index) + ")";
}

}  // namespace tavrin
