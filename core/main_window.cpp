#include "core/main_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QScopedValueRollback>
#include <QTimer>
#include <sys/stat.h>

#include <cstdint>
#include <optional>
#include <tuple>
#include <utility>

#include "core/amplifier_holds.h"
#include "core/app.h"
#include "core/child_window.h"
#include "core/helpers.h"
#include "core/main_caption.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "core/window_manager.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "platform/serial_port.h"
#include "platform/ui_seams.h"

namespace tavrin {

namespace {
// Kind 13 has DI/DO, pin-function and JOG windows of its own.
bool HasWindowsOfItsOwn(KindProfile kind) { return kind.storesPointPrograms(); }
}  // namespace

mdimain_frm::mdimain_frm(App& app) : app_(app), area_(new QMdiArea(this)) {
  setObjectName("mdimain_frm");
  setCentralWidget(area_);
  windows_ = new MdiWindowManager(app_, area_);
  app_.menus = this;
  app_.windows = windows_;
  exitProgram = [] { QCoreApplication::exit(0); };
  buildMenus();
  resize(1024, 768);
  // The station holds still while a window holds the amplifier; the kinds without stations
  // never offer the item.
  connect(&app_.state<AmplifierHolds>(), &AmplifierHolds::changed, this,
          [this](bool held) { setItemEnabled(2, 1, !held && app_.kind().isStation()); });
}

mdimain_frm::~mdimain_frm() {
  // A window that still holds the amplifier lets go as it is deleted with this one, after
  // this window's own parts have gone.
  disconnect(&app_.state<AmplifierHolds>(), nullptr, this, nullptr);
  if (app_.menus == this) app_.menus = nullptr;
  if (app_.windows == windows_) app_.windows = nullptr;
}

// Every menu and item exists from the start, visible and enabled, with an empty caption.
void mdimain_frm::buildMenus() {
  for (int m = 0; m < 10; ++m) {
    QMenu* menu = menuBar()->addMenu(QString());
    menu->setObjectName(QString("mainmenu(%1)").arg(m));
    menu->menuAction()->setObjectName(QString("mainmenu(%1)").arg(m));
    connect(menu, &QMenu::aboutToShow, this, [this, m] { mainmenu_Click(m); });
    menus_[m] = menu;
    for (int i = 0; i < kItemCounts[m]; ++i) {
      QAction* action = menu->addAction(QString());
      action->setObjectName(QString("submenu%1(%2)").arg(m + 1).arg(i));
      connect(action, &QAction::triggered, this, [this, m, i] { submenu_Click(m + 1, i); });
      items_[m].push_back(action);
    }
  }
}

QAction* mdimain_frm::submenu(int menu, int index) const {
  if (menu < 1 || menu > 10 || index < 0 || index >= static_cast<int>(items_[menu - 1].size())) return nullptr;
  return items_[menu - 1][index];
}

void mdimain_frm::MDIForm_Load() {
  LoadFailed = 0;
  bool ok = Trap(app_, [this] {
    LineReader lines(app_.filePath("menuinf.dat"));
    std::string title = lines.next();
    setWindowTitle(Ui(title));
    app_.core.TitleText = title;
    int n = 0;
    while (!lines.atEnd()) {
      std::string header = lines.next();
      std::size_t space = header.find(' ');
      if (space == std::string::npos) throw RuntimeFailure(kInvalidArgument, "menu header without a space");
      if (n >= 10) throw RuntimeFailure(kNoControlElement, "more than ten menus");
      std::string caption = header.substr(0, space);
      int group = static_cast<int>(DecimalValue(MidText(header, static_cast<int>(space) + 2, 2)));
      // Without a comma after the space the count comes from the start of the line.
      int comma = FindText(static_cast<int>(space) + 1, header, ",");
      int count = static_cast<int>(DecimalValue(MidText(header, comma + 1, 2)));
      menus_[n]->setTitle(Ui(caption));
      ++n;
      if (count == 0 || group < 1 || group > 10) continue;
      for (int i = 0; i < count; ++i) {
        std::string item = lines.next();
        QAction* action = submenu(group, i);
        if (!action) throw RuntimeFailure(kNoControlElement, "more menu items than the menu holds");
        action->setText(Ui(item));
      }
    }
    UpdateMainCaption(app_);
    EnableFileMenu(app_, 0);
  });
  if (!ok) LoadFailed = 1;
}

void mdimain_frm::MDIForm_Activate() {
  if (LoadFailed == 1) QTimer::singleShot(0, this, [this] { close(); });
}

namespace {

// True when the window now holds the opened file: the routine changed what the window holds
// or shows (NoteOpenChangedWindow), whatever it reported afterwards. A routine that returns
// without having changed anything has left the window with its previous file.
bool RunOpenRoutine(App& app, FileWindow& window) {
  app.core.OpenChangedWindow = false;
  try {
    window.openFileRoutine();
  } catch (...) {
  }
  return std::exchange(app.core.OpenChangedWindow, false);
}

// What identifies one version of a file: a save replaces the file with a new one.
std::optional<std::tuple<dev_t, ino_t, std::int64_t, std::int64_t, off_t>> FileVersion(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return std::make_tuple(st.st_dev, st.st_ino, static_cast<std::int64_t>(st.st_mtim.tv_sec),
                         static_cast<std::int64_t>(st.st_mtim.tv_nsec), st.st_size);
}

// True when the save routine wrote the file: a refusal (nothing to save) or a failure leaves
// the file as it was.
bool RunSaveRoutine(FileWindow& window, const std::string& path) {
  const auto before = FileVersion(path);
  try {
    window.saveFileRoutine();
  } catch (...) {
    return false;
  }
  const auto after = FileVersion(path);
  return after && after != before;
}

}  // namespace

void mdimain_frm::mainmenu_Click(int) {
  // A closed port is opened again on any menu title, unless opening failed at start-up or
  // the installation expects the port closed. Every failure here is ignored.
  try {
    SerialPort* port = app_.platform.port;
    if (port && !port->isOpen() && ReadMachineStatusSetting(app_) == 0 && app_.core.PortOpenFailed == 0)
      port->open(app_.core.PortNumber);
  } catch (...) {
  }
}

void mdimain_frm::openWindow(const std::string& name) { windows_->showWindow(name); }

void mdimain_frm::openTestOperationWindow(const std::string& name) {
  try {
    windows_->showWindow(name);
  } catch (const RuntimeFailure& f) {
    if (f.number() == kDeviceUnavailable) ShowMessage(app_, "0003", "", kStyleExclamationOk);
    else ReportFailure(app_, f.number());
  }
}

void mdimain_frm::submenu_Click(int menu, int index) {
  // A menu choice runs from the event loop: a failure that its own steps leave (a message
  // missing from message.dat) is reported here instead of ending the program.
  Trap(app_, [&] { dispatchItem(menu, index); });
}

void mdimain_frm::dispatchItem(int menu, int index) {
  const KindProfile kind = app_.kind();
  switch (menu) {
    case 1: fileMenu(index); return;
    case 2: {
      static const char* names[] = {"sysset_frm", "staset_frm", "autoope_frm"};
      openWindow(names[index]);
      return;
    }
    case 3:
      if (index == 2) {
        if (kind.streamsWaveform() && windows_->loadedChildCount() > 0) {
          ShowMessage(app_, "0052", "", kStyleExclamationOk);
          return;
        }
        openWindow("graph_frm");
        return;
      }
      openWindow(index == 0 ? "monidsp_frm" : "highmoni_frm");
      return;
    case 4: {
      static const char* names[] = {"alarm_frm", "alarmhis_frm", "alarmdsp_frm"};
      openWindow(names[index]);
      return;
    }
    case 5: {
      static const char* names[] = {"didodsp_frm", "funcdsp_frm", "rotrea_frm",  "setting_frm", "poweron_frm",
                                    "swnum_frm",   "motinf_frm",  "inertia_frm", "absdata_frm", "vcauto_frm"};
      openWindow(index == 0 && HasWindowsOfItsOwn(kind) ? "didodsp2_frm" : names[index]);
      return;
    }
    case 6:
      if (index == 0) openWindow("paramet_frm");
      else if (kind.hasPinFunctions()) openWindow(HasWindowsOfItsOwn(kind) ? "funcdev2_frm" : "funcdev_frm");
      return;
    case 7: {
      static const char* names[] = {"jogope_frm", "posope_frm",   "motor_frm",  "doout_frm",
                                    "prgope_frm", "stepsend_frm", "prgtest_frm"};
      openTestOperationWindow(index == 0 && HasWindowsOfItsOwn(kind) ? "jogope2_frm" : names[index]);
      return;
    }
    case 8: {
      static const char* names[] = {"posblock_frm", "spdblock_frm", "teaching_frm", "posvk7dx_frm"};
      openWindow(names[index]);
      return;
    }
    case 9: openWindow(index == 0 ? "prgope2_frm" : "indadr_frm"); return;
    case 10:
      if (index == 0) ShowHelp(app_, 10);
      else openWindow("version_frm");
      return;
    default: return;
  }
}

void mdimain_frm::fileMenu(int index) {
  if (index == 3) {
    // Exit ends the program as the main window's close button does: every child's closing
    // steps run (leaving test mode, asking about unsaved edits), and a child that refuses
    // keeps the program running.
    requestExit();
    return;
  }
  ChildForm* active = windows_->activeForm();
  auto* file = dynamic_cast<FileWindow*>(active);
  // A window on its way out opens and saves nothing more.
  if (!file || active->leaving()) return;
  // The dialog and the routines run as the window's handlers: a close meanwhile waits for them.
  ChildForm::HandlerScope scope(active);
  const std::string ext = file->fileExtension();
  const std::string filter = "*." + ext + "|*." + ext + "|All File|*.*";
  CoreState& c = app_.core;
  try {
    if (index == 0 || index == 1) {
      FileDialogRequest request;
      request.save = index == 1;
      request.defaultExt = ext;
      request.filter = filter;
      std::optional<std::string> chosen = app_.platform.fileDialog->run(request);
      if (!chosen || chosen->empty()) return;
      // The existing file is not deleted first: every save routine replaces it atomically,
      // so a refused or failed save keeps the user's file.
      QLineEdit* box = file->fileNameBox();
      const QString previousName = box ? box->text() : QString();
      c.CurrentFileName = *chosen;
      if (box) box->setText(QString::fromLocal8Bit(chosen->c_str()));
      const bool done = index == 0 ? RunOpenRoutine(app_, *file) : RunSaveRoutine(*file, *chosen);
      // A routine that left the window as it was (an open that changed nothing, a save that
      // wrote nothing) has kept the window's file: so does its name.
      if (!done && box) box->setText(previousName);
      if (index == 0 && active->formName() == "prgope2_frm") c.ProgramFileLoaded = -1;
      c.CurrentFileName.clear();
      return;
    }
    if (index == 2) Trap(app_, [file] { file->printRoutine(); });
  } catch (...) {
    c.CurrentFileName.clear();
  }
}

void mdimain_frm::requestExit() {
  if (exit_ != ExitState::None) return;
  continueExit();
}

void mdimain_frm::continueExit() {
  exit_ = ExitState::Closing;
  // Every run ends first, also one started inside another window's wait: the windows close one
  // after another, and a run left going would hold the close of the window it waits on.
  windows_->endEveryRun();
  QPointer<ChildForm> waitingFor;
  switch (windows_->closeAll(&waitingFor)) {
    case CloseOutcome::Refused: exit_ = ExitState::None; return;
    case CloseOutcome::Pending: {
      // That window's close ends later, closed or refused; the request waits for it alone.
      exit_ = ExitState::Waiting;
      const int wait = ++exitWait_;
      auto ended = [this, wait](bool closed) {
        if (wait != exitWait_ || exit_ != ExitState::Waiting) return;
        if (!closed) {
          ++exitWait_;
          exit_ = ExitState::None;
          return;
        }
        resumeExitLater();
      };
      connect(waitingFor, &ChildForm::closeEnded, this, ended, Qt::SingleShotConnection);
      connect(waitingFor, &QObject::destroyed, this, [ended] { ended(true); }, Qt::SingleShotConnection);
      return;
    }
    case CloseOutcome::Closed: break;
  }
  // Every window has closed. A box still open (the request ran inside its wait) has its
  // answer first: ending the program now would end the box too.
  MessageBoxes* boxes = app_.platform.boxes;
  if (boxes && boxes->openCount() > 0) {
    exit_ = ExitState::Waiting;
    const int wait = ++exitWait_;
    boxes->whenNoneOpen([self = QPointer<mdimain_frm>(this), wait] {
      if (self && wait == self->exitWait_ && self->exit_ == ExitState::Waiting) self->resumeExitLater();
    });
    return;
  }
  exit_ = ExitState::Ending;
  if (!inCloseEvent_) close();
  if (exitProgram) exitProgram();
}

void mdimain_frm::resumeExitLater() {
  // One retry at a time: whatever else was waiting for this request is void from now on.
  const int retry = ++exitWait_;
  QTimer::singleShot(0, this, [this, retry] {
    if (retry == exitWait_ && exit_ == ExitState::Waiting) continueExit();
  });
}

void mdimain_frm::closeEvent(QCloseEvent* event) {
  // The request has closed every window: the main window goes with the program.
  if (exit_ == ExitState::Ending) {
    event->accept();
    return;
  }
  QScopedValueRollback<bool> inside(inCloseEvent_, true);
  requestExit();
  if (exit_ == ExitState::Ending) event->accept();
  else event->ignore();
}

void mdimain_frm::setTopMenuEnabled(int index, bool enabled) {
  if (index >= 0 && index < 10) menus_[index]->menuAction()->setEnabled(enabled);
}

bool mdimain_frm::topMenuEnabled(int index) const {
  return index >= 0 && index < 10 && menus_[index]->menuAction()->isEnabled();
}

void mdimain_frm::setItemEnabled(int menu, int item, bool enabled) {
  if (QAction* a = submenu(menu, item)) a->setEnabled(enabled);
}

bool mdimain_frm::itemEnabled(int menu, int item) const {
  QAction* a = submenu(menu, item);
  return a && a->isEnabled();
}

void mdimain_frm::setItemVisible(int menu, int item, bool visible) {
  if (QAction* a = submenu(menu, item)) a->setVisible(visible);
}

void mdimain_frm::setMainCaption(const std::string& cp932) { setWindowTitle(Ui(cp932)); }

}  // namespace tavrin
