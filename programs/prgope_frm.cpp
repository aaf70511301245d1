#include "programs/prgope_frm.h"

#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>
#include <utility>

#include "core/amplifier_holds.h"
#include "core/app.h"
#include "core/command_table.h"
#include "core/reply_check.h"
#include "core/serial_link.h"
#include "core/texts.h"
#include "core/window_services.h"
#include "platform/atomic_save.h"
#include "platform/cp932.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "programs/step_program.h"
#include "programs/step_run.h"
#include "window_kit/test_mode_gate.h"

namespace tavrin {

namespace {
// The value of a line's first character, as a number (0 for anything but a digit).
int FlagValue(const std::string& line) { return !line.empty() && line[0] >= '0' && line[0] <= '9' ? line[0] - '0' : 0; }
}  // namespace

int ReadAutoStartFlag(const App& app) {
  LineReader lines(app.filePath("autoope.dat"));
  return FlagValue(lines.next());
}

prgope_frm::prgope_frm(App& app) : ExchangeForm(app, "prgope_frm", HelpRule::Untouched, 50), run_(std::make_shared<StepRun>(app)) {
  auto* grid = new QGridLayout(this);
  Panel3D1 = control(new QLabel, "Panel3D1");
  Panel3D4 = control(new QLineEdit, "Panel3D4");
  Panel3D4->setReadOnly(true);
  Panel3D4->setMinimumWidth(360);
  Panel3D3 = control(new QLabel, "Panel3D3");
  List1 = control(new QListWidget, "List1");
  List1->setMinimumSize(300, 260);
  Panel3D5 = control(new QLabel, "Panel3D5");
  grid->addWidget(Panel3D1, 0, 0);
  grid->addWidget(Panel3D4, 0, 1, 1, 2);
  grid->addWidget(Panel3D3, 1, 0, 1, 2);
  grid->addWidget(List1, 2, 0, 1, 2);
  grid->addWidget(Panel3D5, 3, 0, 1, 2);
  auto* buttons = new QVBoxLayout;
  for (int i = 0; i < 4; ++i) {
    Command3D1[i] = control(new QPushButton, IndexedName("Command3D1", i));
    connect(Command3D1[i], &QPushButton::clicked, this, [this, i] { Command3D1_Click(i); });
    buttons->addWidget(Command3D1[i]);
    if (i == 2) buttons->addStretch();
  }
  grid->addLayout(buttons, 2, 2);
  grid->setColumnStretch(1, 1);

  QPointer<prgope_frm> self(this);
  run_->selectLine = [self](int line) {
    if (self) self->List1->setCurrentRow(line);
  };
  run_->startPoll = [self] {
    if (self && !self->closing()) self->Timer1->start();
  };
  run_->turnEventLoop = [self] { ProcessEventsOfRun(self); };
  installEventFilter(this);
  for (QWidget* w : findChildren<QWidget*>()) w->installEventFilter(this);
}

prgope_frm::~prgope_frm() {
  // A run still under way on the stack must not reach this window any more.
  run_->selectLine = nullptr;
  run_->startPoll = nullptr;
  run_->turnEventLoop = nullptr;
  run_->RequestStop();
  run_->windowClosing = true;
}

void prgope_frm::Form_Load() {
  InitChildForm(app(), this);
  app().alarm.LastStatusLetter.clear();
  auto& shared = app().state<StepProgramState>();
  shared.edited = 0;
  shared.listing.clear();

  FormCommands entries = CommandGroupLoad(app(), "04", kStepCommandCount);
  // Every entry is used by some step of a run: a shorter group is a faulty installation.
  if (entries.size() != kStepCommandCount) throw RuntimeFailure(kSubscriptOutOfRange, "group 04 incomplete");
  for (std::string& e : entries) e = e.substr(0, 5);
  shared.commands = entries;

  CaptionReader captions(app());
  caption_ = captions.seek("0401");
  panel1Caption_ = captions.next();
  Panel3D1->setText(Ui(panel1Caption_));
  Panel3D3->setText(Ui(captions.next()));
  Panel3D5->setText(Ui(captions.next()));
  for (int i = 0; i < 3; ++i) Command3D1[i]->setText(Ui(captions.next()));
  const std::string autoStartSuffix = captions.next();
  Command3D1[3]->setText(Ui(captions.seek("0003")));

  LineReader autoope(app().filePath("autoope.dat"));
  AutoStartFlag = FlagValue(autoope.next());
  if (AutoStartFlag == 1) {
    caption_ += autoStartSuffix;
    const std::string remembered = autoope.atEnd() ? std::string() : autoope.next();
    if (!remembered.empty()) {
      app().core.CurrentFileName = remembered;
      Panel3D4->setText(QString::fromLocal8Bit(remembered.c_str()));
      LoadProgramFile(app());
      app().core.CurrentFileName.clear();
    }
  }
  setCaption(caption_);
  showListing();
}

void prgope_frm::Form_Activate() {
  EnableFileMenu(app(), 1);
  if (AutoStartFlag == 1) EnableHelpMenu(app(), 0);
  if (app().kind().hasSubtype()) {
    Trap(app(), [this] { ShowMessage(app(), "0110", "", kStyleExclamationOk); });
    setFocus();
  }
}

void prgope_frm::Form_Deactivate() {
  EnableFileMenu(app(), 0);
  EnableHelpMenu(app(), 1);
}

void prgope_frm::Form_Unload(bool& cancel) {
  // A run under way is halted before anything else, also before the question: the motor does
  // not go on while the user answers it.
  endRun();
  sendOwedHalt();
  run_->RequestStop();
  try {
    AutoStartFlag = ReadAutoStartFlag(app());
  } catch (const RuntimeFailure&) {
    AutoStartFlag = 0;
  }
  if (AutoStartFlag == 1) {
    try {
      AtomicSave(app().filePath("autoope.dat"), "1\r\n" + RememberedFileName + "\r\n");
    } catch (const RuntimeFailure&) {
      // The file keeps what it held; the closing goes on.
    }
  }
  if (app().state<StepProgramState>().edited == 1 && askAboutEditedListing(kButtonCancel) == kButtonOk) {
    // The window stays with its run ended and the motor halted, as after the stop button.
    cancel = true;
    run_->windowClosing = false;
    setFocus();
    return;
  }
  EnableFileMenu(app(), 0);
  EnableHelpMenu(app(), 1);
  Timer1->stop();
  std::shared_ptr<StepRun> keep = run_;
  Trap(app(), [&] { keep->LeaveTestMode(); });
  keep->windowClosing = true;
}

void prgope_frm::stopForClose() {
  // The run is halted now (or once the exchange under way has ended), ends at its next check,
  // and a wait for a move's end gives up: a move that never ended would hold the close for
  // ever.
  endRun();
  run_->RequestStop();
  run_->windowClosing = true;
}

void prgope_frm::endRun() {
  if (!run_->RunLive()) return;
  run_->RequestStop();
  haltOwed_ = true;
  // Whichever window's handler runs or waits now: the halts never go inside another exchange.
  if (app().link().busy()) WhenLinkIdle(app(), this, [this] { sendOwedHalt(); });
  else sendOwedHalt();
}

void prgope_frm::sendOwedHalt() {
  if (!haltOwed_) return;
  haltOwed_ = false;
  // A run ended during its entry into test mode never enters it: there is nothing to halt.
  std::shared_ptr<StepRun> keep = run_;
  QPointer<prgope_frm> self(this);
  if (keep->TestModeEntered == 1) Trap(app(), [&] { keep->HaltTwice(); });
  if (self) enableStartAndEdit(true);
}

bool prgope_frm::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::KeyPress) {
    auto* key = static_cast<QKeyEvent*>(event);
    // A key that a control ignores goes on to its parents: it counts once, where it arrived.
    auto* receiver = qobject_cast<QWidget*>(lastKeyReceiver_.data());
    const bool passedOn = key == lastKey_ && receiver && watched->isWidgetType() &&
                          static_cast<QWidget*>(watched)->isAncestorOf(receiver);
    lastKey_ = key;
    lastKeyReceiver_ = watched;
    // Holding a key down repeats it; one stop is enough.
    if (!passedOn && !key->isAutoRepeat()) Form_KeyDown(key->key(), key->modifiers());
  }
  return ChildForm::eventFilter(watched, event);
}

void prgope_frm::Form_KeyDown(int key, Qt::KeyboardModifiers modifiers) {
  // Some platforms report the Shift key's own press without its modifier.
  if (modifiers == Qt::ShiftModifier || (key == Qt::Key_Shift && modifiers == Qt::NoModifier)) stopByUser(true);
}

int prgope_frm::askAboutEditedListing(int unanswered) {
  int button = unanswered;
  Trap(app(), [&] { button = ShowMessage(app(), "0036", "", kStyleExclamationOkCancel); });
  return button;
}

void prgope_frm::enableStartAndEdit(bool on) {
  Command3D1[0]->setEnabled(on);
  Command3D1[2]->setEnabled(on);
}

std::string prgope_frm::panel4Path() const { return Panel3D4->text().toLocal8Bit().toStdString(); }

void prgope_frm::Command3D1_Click(int index) {
  switch (index) {
    case 0: start(); break;
    case 1: stopByUser(false); break;
    case 2: {
      auto& shared = app().state<StepProgramState>();
      shared.edited = 1;
      app().core.CurrentFileName = panel4Path();
      if (app().windows) app().windows->showWindow("prgedit_frm");
      // The editor took the path while loading; an editor already open needs none.
      app().core.CurrentFileName.clear();
      break;
    }
    case 3:
      Timer1->stop();
      run_->StartLineCount = List1->count();
      RememberedFileName = panel4Path();
      // A run under way ends now, as it does for any other close.
      stopForClose();
      closeForm();
      break;
  }
}

void prgope_frm::start() {
  if (leaving() || List1->count() == 0) return;
  if (run_->TestModeEntered == 1) {
    finishRun(beginRun());
    return;
  }
  // The first start enters test mode, through the one gate into it; the run follows with the
  // gate open for other windows.
  auto mine = std::make_shared<std::shared_ptr<StartedRun>>();
  TestModeGate::Enter(
      *this,
      [this, mine] {
        *mine = beginRun();
        std::shared_ptr<StepRun> keep = run_;
        std::shared_ptr<StartedRun> run = *mine;
        Trap(app(), [&] { keep->EnterTestMode(*run); });
        return keep->TestModeEntered == 1;
      },
      [this, mine](bool) { finishRun(*mine); });
}

std::shared_ptr<StartedRun> prgope_frm::beginRun() {
  // A run of its own: an earlier run that was ended stays ended, even while its handler still
  // waits beneath this one.
  run_->StartLineCount = List1->count();
  enableStartAndEdit(false);
  return run_->BeginRun();
}

void prgope_frm::finishRun(const std::shared_ptr<StartedRun>& mine) {
  // Whatever closes the window during the run, the run and this handler outlive it.
  std::shared_ptr<StepRun> keep = run_;
  QPointer<prgope_frm> self(this);
  Trap(app(), [&] { keep->RunSteps(*mine); });
  mine->underway = false;
  if (!self) return;
  if (mine->StopRequested == 1) return;  // the stop handler enables the buttons
  if (mine->CloseAfterRun == 1) {
    closeForm();
    return;
  }
  enableStartAndEdit(true);
  Command3D1[0]->setFocus();
}

void prgope_frm::stopByUser(bool byShift) {
  // The closing stops what is left to stop.
  if (leaving()) return;
  std::shared_ptr<StepRun> keep = run_;
  QPointer<prgope_frm> self(this);
  Trap(app(), [&] { keep->StopMotion(); });
  if (!self) return;
  enableStartAndEdit(true);
  if (byShift) Command3D1[1]->setFocus();
}

// A failed poll closes the window; a reported run-time failure leaves it open.
void prgope_frm::Timer1_Timer() {
  if (!tickAllowed()) return;
  runStep([this] {
    const std::string& e = app().state<StepProgramState>().commands.at(kEntryTestState);
    std::optional<std::string> reply = Exchange(app(), CommandCode(e), DataNumber(e), 9);
    if (!reply) {
      closeWindow();
      return false;
    }
    if (DetectAlarmOnset(app(), *reply)) Timer1->stop();
    return true;
  });
}

void prgope_frm::showListing() {
  List1->clear();
  for (const std::string& line : app().state<StepProgramState>().listing) List1->addItem(Ui(line));
}

void prgope_frm::ShowListingOf(App& app) {
  if (!app.windows) return;
  if (auto* run = dynamic_cast<prgope_frm*>(app.windows->findWindow("prgope_frm"))) run->showListing();
}

void prgope_frm::openFileRoutine() {
  auto& shared = app().state<StepProgramState>();
  // An edited listing is not replaced without asking, as on closing: OK keeps it and opens
  // nothing (so does a question that could not be asked), Cancel opens the file.
  if (shared.edited == 1 && askAboutEditedListing(kButtonOk) == kButtonOk) return;
  const int generation = shared.generation;
  LoadProgramFile(app());
  showListing();
  // The listing is now the file's; an editor still open may yet replace it with its text.
  const bool editorOpen = app().windows && app().windows->findWindow("prgedit_frm");
  if (shared.generation != generation && !editorOpen) shared.edited = 0;
}

void prgope_frm::saveFileRoutine() { SaveProgramFile(app()); }

void prgope_frm::printRoutine() {
  PrintProgram(app(), caption_, panel1Caption_, ToCp932(Panel3D4->text()));
}

}  // namespace tavrin
