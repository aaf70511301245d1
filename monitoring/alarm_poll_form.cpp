#include "monitoring/alarm_poll_form.h"

#include "core/app.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "monitoring/alarm_messages.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"

namespace tavrin {

AlarmPollForm::AlarmPollForm(App& app, std::string formName) : ChildForm(app, std::move(formName)) {
  Timer1 = makeTimer("Timer1", 50);
  connect(Timer1, &QTimer::timeout, this, &AlarmPollForm::Timer1_Timer);
}

void AlarmPollForm::Form_Activate() {
  if (!activatedOnce_) {
    activatedOnce_ = true;
    Timer1->start();
  }
  app().alarm.AlarmWindowActive = 1;
}

void AlarmPollForm::Form_Deactivate() { app().alarm.AlarmWindowActive = 0; }

void AlarmPollForm::Form_Unload(bool&) { app().alarm.AlarmWindowActive = 0; }

void AlarmPollForm::Timer1_Timer() {
  if (!tickAllowed()) return;
  if (!poll()) stopAndClose();
}

void AlarmPollForm::stopAndClose() {
  Timer1->stop();
  closeForm();
}

void AlarmPollForm::confirmThen(const std::string& messageCode, const std::function<bool()>& action) {
  bool ok = true;
  Trap(app(), [&] {
    if (ShowMessage(app(), messageCode, "", kStyleExclamationOkCancel) == kButtonOk) ok = action();
  });
  if (!ok) stopAndClose();
}

bool AlarmPollForm::executeEntry(int index) {
  const std::string& e = entry(index);
  return Exchange(app(), CommandCode(e), DataNumber(e) + ExecuteCode, 5).has_value();
}

std::string AlarmPollForm::readEntryWord(int index) {
  const std::string& e = entry(index);
  return ReadWordReply(app(), CommandCode(e), DataNumber(e));
}

const std::string& AlarmPollForm::entry(int index) const {
  if (index < 0 || index >= static_cast<int>(commands_.size()))
    throw RuntimeFailure(kSubscriptOutOfRange, formName() + ": command entry " + std::to_string(index) + " missing");
  return commands_[index];
}

}  // namespace tavrin
