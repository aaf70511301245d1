/*
 * Base of the alarm windows. ExchangeForm runs Timer1 every 50 ms, and each tick runs the
 * subclass's poll through pollTick. Activation sets the shared AlarmWindowActive flag, and
 * deactivation and unloading clear it.
 */
#include "core/command_table.h"
#include "monitoring/alarm_poll_form.h"

#include "core/app.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/alarm_messages.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace tavrin {

AlarmPollForm::AlarmPollForm(App& app, std::string formName)
    : ExchangeForm(app, std::move(formName), HelpRule::Untouched, 50) {}

void AlarmPollForm::Form_Activate() {
  // Only the first activation after loadStarts starts the poll, so later activations never restart
  // it.
  if (!activatedOnce_) {
    activatedOnce_ = true;
    startPoll();
  }
  app().alarm.AlarmWindowActive = 1;
}

void AlarmPollForm::Form_Deactivate() {
  ExchangeForm::Form_Deactivate();
  app().alarm.AlarmWindowActive = 0;
}

void AlarmPollForm::Form_Unload(bool& cancel) {
  ExchangeForm::Form_Unload(cancel);
  app().alarm.AlarmWindowActive = 0;
}

void AlarmPollForm::Timer1_Timer() {
  pollTick([this] { return poll(); });
}

void AlarmPollForm::confirmThen(const std::string& messageCode, const std::function<bool()>& action) {
  runOrClose([&] {
    // Cancel counts as success, so only a failed action closes the window; the action runs only
    // after OK.
    return ShowMessage(app(), messageCode, "", kStyleExclamationOkCancel) != kButtonOk || action();
  });
}

bool AlarmPollForm::executeEntry(int index) {
  const std::string& e = entry(index);
  return Exchange(app(), CommandCode(e), DataNumber(e) + ExecuteCode, 5).has_value();
}

std::string AlarmPollForm::readEntryWord(int index) {
  const std::string& e = entry(index);
  return ReadWordReply(app(), CommandCode(e), DataNumber(e));
}

const std::string& AlarmPollForm::entry(int index) const { return CommandEntry(commands_, index); }

}  // namespace tavrin
