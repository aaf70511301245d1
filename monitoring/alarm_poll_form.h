#pragma once
// What the current-alarm and alarm-history windows share: the first activation starts a
// 50 ms poll that runs until the window closes, also while another window is active; the
// window's activation decides AlarmWindowActive, so that the reply check leaves announcing
// a new alarm to the window; a failed poll or a failed guarded command closes the window.

#include <functional>
#include <string>

#include "core/command_table.h"
#include "window_kit/exchange_form.h"

namespace tavrin {

class AlarmPollForm : public ExchangeForm {
 public:
  AlarmPollForm(App& app, std::string formName);

  void Timer1_Timer() override;

 protected:
  // One poll; false when it failed (the reason has been shown).
  virtual bool poll() = 0;

  void Form_Activate() override;
  void Form_Deactivate() override;
  void Form_Unload(bool& cancel) override;

  // Loading starts over: the next activation is a first one again.
  void loadStarts() { activatedOnce_ = false; }
  // Asks with the message (OK / Cancel); on OK runs the action, and closes the window when
  // it fails.
  void confirmThen(const std::string& messageCode, const std::function<bool()>& action);
  // Sends the entry's guarded command (data number and ExecuteCode) with a 5-character reply.
  bool executeEntry(int index);
  // Sends the entry with its own data number and a 9-character reply: the 4 data
  // characters, or "" when the exchange failed.
  std::string readEntryWord(int index);
  // Entry of the window's command list; a missing one is failure 9.
  const std::string& entry(int index) const;

  FormCommands commands_;

 private:
  bool activatedOnce_ = false;
};

}  // namespace tavrin
