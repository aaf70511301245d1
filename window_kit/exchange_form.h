#pragma once
// The base of every window that polls the amplifier or sends it guarded commands: the
// Help-menu rule a window follows, its labels, the poll timer Timer1 of the windows that
// poll, and the way their exchanges run.
//
// An exchange step (a first activation, a tick of Timer1, a button's action) runs inside the
// trap, so that a run-time failure is shown as "0039", and marks the window's exchanges as
// under way: a tick that arrives meanwhile, for example while a message box of the step runs
// its nested event loop, skips its turn instead of starting exchanges of its own. A failed
// step closes the window unless the window keeps itself open.

#include <QLabel>
#include <QTimer>
#include <functional>
#include <string>

#include "core/child_window.h"

namespace tavrin {

class ExchangeForm : public ChildForm {
  Q_OBJECT

 public:
  // How the window gives the Help menu back: WhileActive enables it at deactivation and at
  // closing, WhileOpen at closing only. Each window disables it itself, when its rule says.
  enum class HelpRule { Untouched, WhileActive, WhileOpen };

  // pollMs > 0 gives the window its poll timer Timer1 with that interval; the timer does not
  // run until the window starts it.
  ExchangeForm(App& app, std::string formName, HelpRule help, int pollMs = 0);

  // One round of the poll: the handler of Timer1.
  virtual void Timer1_Timer() {}

  QTimer* Timer1 = nullptr;

 protected:
  void Form_Deactivate() override;
  void Form_Unload(bool& cancel) override;

  // A label named like "Panel3D2(1)"; value panels are sunken, caption labels flat. Values
  // arrive after the window has taken its size, so value panels keep room for them.
  QLabel* makeLabel(const std::string& name, bool valuePanel, int valueWidth = 200);

  // Runs body as one exchange step; true when it ran to its end and returned true. False
  // means its exchange failed (the reply check has said why) or a run-time failure was
  // reported; the window stays open.
  bool runStep(const std::function<bool()>& body);
  // The same, but a step that does not succeed stops Timer1 and closes the window.
  bool runOrClose(const std::function<bool()>& body);
  // True when a tick may start its exchanges: neither the link nor a step of this window is
  // under way, and the window is not closing.
  bool tickAllowed() const override;
  // One tick of a window that a failed poll closes.
  void pollTick(const std::function<bool()>& poll);
  void startPoll();
  // Stops Timer1 and closes the window.
  void closeWindow();

 private:
  HelpRule help_;
  int pollMs_;
  bool exchanging_ = false;
};

// Sets a label's text from code page 932 bytes.
void SetText(QLabel* label, const std::string& cp932);
// A label's text back in code page 932 (for reading what a window shows).
std::string TextOf(const QLabel* label);

}  // namespace tavrin
