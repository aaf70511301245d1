#pragma once
// The step-program run window: the listing List1 with the line of the running step
// selected, the program file's path in Panel3D4 under the label Panel3D1, the labels
// Panel3D3 and Panel3D5, and the buttons start, stop, edit and close (Command3D1(0) to (3)).
// Timer1 polls the test-mode state once a run has started. The window sees key presses
// before its controls: Shift stops a run. It owns autoope.dat, which holds the
// automatic-start flag and the program file remembered when the window was last closed.
// The File menu opens, saves and prints the listing (.prg).

#include <memory>
#include <string>

#include "window_kit/exchange_form.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace tavrin {

class StepRun;
struct StartedRun;

class prgope_frm : public ExchangeForm, public FileWindow {
  Q_OBJECT

 public:
  explicit prgope_frm(App& app);
  ~prgope_frm() override;

  void Command3D1_Click(int index);
  void Timer1_Timer() override;
  // A key pressed anywhere in the window (before the control that has the focus).
  void Form_KeyDown(int key, Qt::KeyboardModifiers modifiers);

  // Shows the shared listing in List1.
  void showListing();
  // The listing of the run window when it is open, after a compile elsewhere.
  static void ShowListingOf(App& app);

  StepRun& run() { return *run_; }
  int AutoStartFlag = 0;
  std::string RememberedFileName;

  // FileWindow
  std::string fileExtension() const override { return "prg"; }
  void openFileRoutine() override;
  void saveFileRoutine() override;
  void printRoutine() override;
  QLineEdit* fileNameBox() override { return Panel3D4; }

  // A run under way ends as the stop button ends it, but without waiting for the end of the
  // move: halt, a second, halt, and the start and edit buttons are enabled again.
  void endRun() override;

  QListWidget* List1;
  QLineEdit* Panel3D4;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload(bool& cancel) override;
  void stopForClose() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // The start button: the first start enters test mode through the gate, every start runs.
  void start();
  // A start's beginning (buttons, its own run) and its run with what follows it.
  std::shared_ptr<StartedRun> beginRun();
  void finishRun(const std::shared_ptr<StartedRun>& mine);
  void stopByUser(bool byShift);
  // Asks "0036" about the edited listing: the button, or `unanswered` when the question could
  // not be shown.
  int askAboutEditedListing(int unanswered);
  void enableStartAndEdit(bool on);
  std::string panel4Path() const;

  std::shared_ptr<StepRun> run_;
  // A run has been ended by a close or by Exit and its halts have not gone out yet (an
  // exchange was under way): they go once it has ended, or first thing in the closing.
  bool haltOwed_ = false;
  void sendOwedHalt();
  const QEvent* lastKey_ = nullptr;
  QPointer<QObject> lastKeyReceiver_;
  std::string caption_;
  std::string panel1Caption_;
  QLabel* Panel3D1;
  QLabel* Panel3D3;
  QLabel* Panel3D5;
  QPushButton* Command3D1[4];
};

// The value of the first character of autoope.dat line 1 (1 = automatic start on).
// Throws when the file or its first line cannot be read.
int ReadAutoStartFlag(const App& app);

}  // namespace tavrin
