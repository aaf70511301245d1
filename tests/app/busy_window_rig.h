#pragma once
// The real main window over every registered window, for a second request that arrives while
// a window waits in one of its own handlers: a close key, the window's menu item, another
// window's item, File > Exit, File > Open or Save As. The rig fires the request at a chosen
// moment of the wait (the n-th request of a command key, or while a message box is open), as
// the window system would deliver it there, and keeps what the tests check afterwards: how
// often each question was asked, whether the program ended while a question was open, and
// how many instances of a window were ever loaded at once.

#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/child_window.h"
#include "core/main_window.h"
#include "core/window_manager.h"
#include "platform/message_boxes.h"
#include "tests/app/every_window.h"
#include "tests/support/rig.h"
#include "tests/support/streaming_port.h"
#include "tests/support/user_input.h"

namespace tavrin::test {

// The second request.
enum class Second {
  CloseKey,          // Ctrl+F4 on the active window
  CloseKeyTwice,     // Ctrl+F4, and once more a moment later
  SameItem,          // the waiting window's own menu item
  CloseKeyThenItem,  // Ctrl+F4, then the window's menu item
  SharingItem,       // the item of another window that shares the waiting window's data
  Exit,              // File > Exit
  ExitTwice,         // File > Exit, and once more a moment later
  Open,              // File > Open of a file of the window's type
  SaveAs,            // File > Save As
};

inline const char* SecondName(Second s) {
  switch (s) {
    case Second::CloseKey: return "CloseKey";
    case Second::CloseKeyTwice: return "CloseKeyTwice";
    case Second::SameItem: return "SameItem";
    case Second::CloseKeyThenItem: return "CloseKeyThenItem";
    case Second::SharingItem: return "SharingItem";
    case Second::Exit: return "Exit";
    case Second::ExitTwice: return "ExitTwice";
    case Second::Open: return "Open";
    case Second::SaveAs: return "SaveAs";
  }
  return "?";
}

inline void PrintTo(Second s, std::ostream* out) { *out << SecondName(s); }

inline const std::vector<Second>& EverySecond() {
  static const std::vector<Second> all{Second::CloseKey, Second::CloseKeyTwice, Second::SameItem,
                                       Second::CloseKeyThenItem, Second::SharingItem, Second::Exit,
                                       Second::ExitTwice, Second::Open, Second::SaveAs};
  return all;
}

struct MenuItem {
  int menu = 0, item = 0;  // menu 1..10 as submenu1..submenu10; menu 0: none
};

class BusyWindowRig : public Rig {
 public:
  explicit BusyWindowRig(int kind, bool machineAdd = false) : Rig(kind) {
    if (KindProfile(kind).isStation()) app->core.StationNumber = 0;
    tavrin::FakeSerialPort* line = &port;
    if (KindProfile(kind).streamsWaveform()) {
      // The kind's waveform arrives as a stream of records while the clock advances.
      streaming = UseStreamingPort(*this);
      line = streaming.get();
    }
    RegisterEveryWindow(app->state<WindowFactories>());
    FillUnitTables(*app);
    main = std::make_unique<mdimain_frm>(*app);
    main->exitProgram = [this] {
      ++exits;
      if (questionOpen) exitInsideQuestion = true;
    };
    main->MDIForm_Load();
    if (machineAdd) {
      main->setItemVisible(7, 6, true);
      main->setItemEnabled(7, 6, true);
    }
    main->show();
    // Every request passes here: the moment of the second request, and a count of instances.
    auto forward = line->peer;
    line->peer = [this, forward](const std::string& bytes) {
      const std::size_t before = amp->log.size();
      forward(bytes);
      noteInstances();
      for (std::size_t i = before; i < amp->log.size(); ++i) {
        if (onRequest) onRequest(amp->log[i]);
        if (!fired_ && !atKey_.empty() && amp->log[i].key == atKey_ && ++keySeen_ == atCount_) fireLater();
      }
    };
    boxes.whileShown = [this](const MessageBoxRequest& box) {
      ++asked[box.code];
      noteInstances();
      const bool question = box.code == questionCode;
      if (question) {
        boxes.answers.push_front(closingAnswer);
        questionOpen = true;
      }
      if (!fired_ && !atBox_.empty() && box.code == atBox_) {
        fired_ = true;
        act();
      }
      if (onBox) onBox(box);
      if (question) questionOpen = false;
    };
  }
  ~BusyWindowRig() {
    if (main->windows().loadedChildCount() == 0) expectAtRest();
    main.reset();
    if (streaming) app->platform.port = &port;
  }

  // Closes every window that is left, answering each closing question with the answer that
  // lets the window close, as a user who ends the session does.
  void closeEverything() {
    for (int i = 0; i < 5 && main->windows().loadedChildCount() > 0; ++i) {
      main->windows().closeAll();
      flush();
    }
    EXPECT_EQ(main->windows().loadedChildCount(), 0) << "a window stays open";
  }

  // The second request goes out once the amplifier has received the n-th request of `key`
  // from now on; it reaches the tool with the next events the tool processes.
  void fireAtRequest(const std::string& key, int n) {
    atKey_ = key;
    atCount_ = n;
    keySeen_ = 0;
  }
  // The second request arrives while the box with this code is open.
  void fireInBox(const std::string& code) { atBox_ = code; }
  bool fired() const { return fired_; }

  // The waiting window: its menu item, its name, the item of a window that shares its data,
  // the file File > Open opens, and the closing question it may ask with the answer that
  // lets it close.
  MenuItem item, sharing;
  std::string window, sharingWindow, openFile, questionCode;
  int closingAnswer = kButtonCancel;
  // File > Open asks the closing question too (over data the user has edited), and the
  // closing answer lets it open.
  bool openAsks = false;
  Second second = Second::CloseKey;
  // Runs inside every message box after the rig's own work.
  std::function<void(const MessageBoxRequest&)> onBox;
  // Runs for every request the amplifier has answered.
  std::function<void(const ampsim::Request&)> onRequest;

  // Presses a button of a window as the window system delivers a click: as one of the
  // window's handlers.
  void press(QWidget* window, const char* button) {
    auto* b = window->findChild<QPushButton*>(QString::fromLatin1(button));
    ASSERT_NE(b, nullptr) << button;
    ClickAsUser(b);
  }

  QWidget* open(MenuItem at) {
    main->submenu(at.menu, at.item)->trigger();
    flush();
    return main->windows().findWindow(window);
  }
  ChildForm* waiting() const { return dynamic_cast<ChildForm*>(main->windows().findWindow(window)); }
  // The window whose handler waited: null once that window has closed, even if its item
  // opened it again afterwards.
  ChildForm* waited() const { return waited_; }
  void noteWaited() {
    if (!waited_) waited_ = waiting();
  }
  void flush() {
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }
  int loaded(const std::string& name) const {
    int n = 0;
    for (QMdiSubWindow* frame : main->windows().area()->subWindowList()) {
      auto* form = qobject_cast<ChildForm*>(frame->widget());
      if (form && form->formName() == name && !form->closed()) ++n;
    }
    return n;
  }
  // The most instances of each window loaded at once, seen at every request and every box.
  std::map<std::string, int> mostLoaded;
  std::map<std::string, int> asked;
  // What a row keeps between its preparation and its check: the values the amplifier holds
  // before the wait, and those of the file File > Open opens.
  std::vector<std::string> amplifierValues, fileValues;
  int exits = 0;
  bool questionOpen = false;
  bool exitInsideQuestion = false;
  std::unique_ptr<mdimain_frm> main;
  // The line of the streaming kind.
  std::unique_ptr<ampsim::StreamingSerialPort> streaming;

 private:
  void noteInstances() {
    for (const std::string& name : {window, sharingWindow})
      if (!name.empty()) mostLoaded[name] = std::max(mostLoaded[name], loaded(name));
  }
  // A key or a menu choice reaches the tool from the event loop, not from the window's code.
  void fireLater() {
    fired_ = true;
    QTimer::singleShot(0, main.get(), [this] { act(); });
  }
  void later(std::function<void()> fn) { QTimer::singleShot(0, main.get(), std::move(fn)); }
  void closeKey() {
    if (QMdiSubWindow* frame = main->windows().area()->activeSubWindow()) frame->close();
  }
  void choose(MenuItem at) {
    if (at.menu != 0) main->submenu(at.menu, at.item)->trigger();
  }
  void act() {
    noteInstances();
    switch (second) {
      case Second::CloseKey: closeKey(); break;
      case Second::CloseKeyTwice:
        closeKey();
        later([this] { closeKey(); });
        break;
      case Second::SameItem: choose(item); break;
      case Second::CloseKeyThenItem:
        closeKey();
        later([this] { choose(item); });
        break;
      case Second::SharingItem: choose(sharing); break;
      case Second::Exit: choose({1, 3}); break;
      case Second::ExitTwice:
        choose({1, 3});
        later([this] { choose({1, 3}); });
        break;
      case Second::Open:
        fileDialog.next = openFile;
        choose({1, 0});
        break;
      case Second::SaveAs:
        fileDialog.next = file("busy-save." + extension());
        choose({1, 1});
        break;
    }
    noteInstances();
  }
  std::string extension() {
    auto* w = dynamic_cast<FileWindow*>(waiting());
    return w ? w->fileExtension() : "dat";
  }
  std::string atKey_, atBox_;
  int atCount_ = 0, keySeen_ = 0;
  bool fired_ = false;
  QPointer<ChildForm> waited_;
};

// A window that waits, as a row of the matrix.
struct BusyCase {
  const char* name;
  int kind;
  bool machineAdd;  // the program test is offered
  // A close takes effect before a request that follows it: the wait holds the user-interface
  // thread in plain exchanges, so the requests wait in the queue and reach an idle window once
  // the handler has returned; or the window's run waits where a close goes ahead of it (the
  // run ends at its next check).
  bool closedAtOnce;
  // Opens the window (unless the wait is its opening), makes it ready and says when the
  // second request fires.
  std::function<void(BusyWindowRig&)> prepare;
  // Starts the wait: a click of the window's button, a tick of its timer, or its menu item.
  std::function<void(BusyWindowRig&)> start;
  // What the wait did with the data it shares, checked once all is done (may be empty).
  std::function<void(BusyWindowRig&)> check;
};

inline void PrintTo(const BusyCase& c, std::ostream* out) { *out << c.name; }

// The waits in a loop of the window's own that keeps the user interface alive.
const std::vector<BusyCase>& LoopWaits();
// The waits inside a message box of the handler, or in plain exchanges.
const std::vector<BusyCase>& BoxAndExchangeWaits();

// What every second request has left once all is done. `closedAtOnce`: a close took effect
// before the request that followed it (BusyCase::closedAtOnce).
inline void ExpectSecondRequestHandled(BusyWindowRig& rig, bool closedAtOnce) {
  EXPECT_LE(rig.mostLoaded[rig.window], 1) << "a second instance of " << rig.window;
  if (!rig.sharingWindow.empty()) {
    EXPECT_LE(rig.mostLoaded[rig.sharingWindow], 1);
  }
  const int questions = rig.questionCode.empty() ? 0 : rig.asked[rig.questionCode];
  switch (rig.second) {
    case Second::CloseKeyThenItem:
      if (closedAtOnce) {
        // The close closed the window at once; the item that followed opened the window
        // anew, not a second one.
        EXPECT_EQ(rig.waited(), nullptr);
        EXPECT_EQ(rig.loaded(rig.window), 1);
        break;
      }
      [[fallthrough]];
    case Second::CloseKey:
    case Second::CloseKeyTwice:
      // Closed once the handler returned, with its question asked once; the item chosen while
      // it closed made no new window.
      EXPECT_EQ(rig.waiting(), nullptr);
      EXPECT_EQ(rig.loaded(rig.window), 0);
      if (!rig.questionCode.empty()) {
        EXPECT_EQ(questions, 1);
      }
      break;
    case Second::Open:
      EXPECT_NE(rig.waiting(), nullptr);
      EXPECT_EQ(questions, rig.openAsks ? 1 : 0);
      break;
    case Second::SameItem:
    case Second::SharingItem:
    case Second::SaveAs:
      EXPECT_NE(rig.waiting(), nullptr);
      EXPECT_EQ(questions, 0);
      break;
    case Second::Exit:
    case Second::ExitTwice:
      // The program ended once, after the question had its answer.
      EXPECT_EQ(rig.exits, 1);
      EXPECT_FALSE(rig.exitInsideQuestion);
      EXPECT_EQ(rig.main->windows().loadedChildCount(), 0);
      EXPECT_FALSE(rig.main->isVisible());
      if (!rig.questionCode.empty()) {
        EXPECT_EQ(questions, 1);
      }
      break;
  }
  if (rig.second != Second::Exit && rig.second != Second::ExitTwice) {
    EXPECT_EQ(rig.exits, 0);
  }
}

}  // namespace tavrin::test
