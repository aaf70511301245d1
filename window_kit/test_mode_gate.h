#pragma once
// The one way into test mode, for every window that enters it (the test windows, the
// step-program run, the program test).
//
// An entry reads the test-mode state, often asks the user to confirm, and only then selects
// its mode: a second window's entry that ran inside that box would find the amplifier free and
// take it, and the first entry's steps would then overwrite its pattern and be refused. So:
//  - One entry at a time. An entry asked for while another window's is under way waits its
//    turn, and runs from the event loop as a handler of its own window.
//  - An entry waits for an idle link: one asked for inside another exchange (its reply
//    check's message box, say) never starts an exchange inside that exchange.
//  - An entry whose window has closed, or is on its way out (leaving()), by its turn does
//    nothing and is dropped. A window asks once: a second request while its entry is under
//    way or waiting is the same request.
//  - The window holds the amplifier (ChildForm::setHoldsAmplifier) from the start of its
//    entry. When the entry ends without the amplifier in the window's test mode and the
//    window stays open, it lets go again; otherwise the hold ends once the window has closed.

#include <QObject>
#include <QPointer>
#include <deque>
#include <functional>

namespace tavrin {

class App;
class ChildForm;

class TestModeGate : public QObject {
  Q_OBJECT

 public:
  // The window's entry: its steps, true when the amplifier is in the window's test mode
  // afterwards.
  using Entry = std::function<bool()>;
  // What follows the entry at once, told whether it entered: it runs with the gate open for
  // the next window's entry (which waits for the event loop), so a run that keeps the user
  // interface alive does not hold the other windows back.
  using Then = std::function<void(bool entered)>;

  // Asks for the window's entry: now, when no other entry and no exchange is under way, else
  // in its turn.
  static void Enter(ChildForm& window, Entry entry, Then then = {});
  // The window's entry is under way or waits its turn.
  static bool Pending(const ChildForm& window);

 private:
  struct Request {
    QPointer<ChildForm> window;
    Entry entry;
    Then then;
  };
  bool pending(const ChildForm* window) const;
  // Runs the first request that is still wanted, once the link is idle.
  void pump(App& app);
  void schedule(App& app);
  void runFirst(App& app);

  QPointer<ChildForm> entering_;
  std::deque<Request> waiting_;
  bool scheduled_ = false;
};

}  // namespace tavrin
