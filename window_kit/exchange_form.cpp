/*
 * Runs a window's exchange steps inside the trap while a flag marks them as under way, so a Timer1
 * tick that arrives during a step skips its turn instead of starting exchanges of its own. A
 * failed step can close the window, stopping Timer1 first. The constructor creates Timer1 only for
 * a positive interval, but it runs only after startPoll. Deactivation and unloading give the Help
 * menu back according to the window's HelpRule.
 */
#include "window_kit/exchange_form.h"

#include "core/texts.h"
#include "platform/cp932.h"
#include "platform/desktop.h"

namespace tavrin {

namespace {
// Marks a window's step as under way for as long as it lives.
class StepGuard {
 public:
  // The prior value is kept so that a nested step restores it: an inner step ending while an outer
  // one still runs leaves the flag true.
  explicit StepGuard(bool& flag) : flag_(flag), previous_(flag) { flag_ = true; }
  ~StepGuard() { flag_ = previous_; }
  StepGuard(const StepGuard&) = delete;
  StepGuard& operator=(const StepGuard&) = delete;

 private:
  bool& flag_;
  bool previous_;
};
}  // namespace

ExchangeForm::ExchangeForm(App& app, std::string formName, HelpRule help, int pollMs)
    : ChildForm(app, std::move(formName)), help_(help), pollMs_(pollMs) {
  // With an interval of zero or less, Timer1 stays null; startPoll and closeWindow check for that.
  if (pollMs_ > 0) {
    Timer1 = makeTimer("Timer1", pollMs_);
    connect(Timer1, &QTimer::timeout, this, [this] { Timer1_Timer(); });
  }
}

void ExchangeForm::Form_Deactivate() {
  if (help_ == HelpRule::WhileActive) EnableHelpMenu(app(), 1);
}

void ExchangeForm::Form_Unload(bool&) {
  if (help_ != HelpRule::Untouched) EnableHelpMenu(app(), 1);
}

QLabel* ExchangeForm::makeLabel(const std::string& name, bool valuePanel, int valueWidth) {
  auto* label = control(new QLabel(this), name);
  if (valuePanel) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(valueWidth);
    AlignAsNumber(label);
  }
  return label;
}

bool ExchangeForm::runStep(const std::function<bool()>& body) {
  StepGuard guard(exchanging_);
  bool ok = false;
  // A failure reported by Trap makes the step fail, whatever ok may hold.
  if (!Trap(app(), [&] { ok = body(); })) ok = false;
  return ok;
}

bool ExchangeForm::runOrClose(const std::function<bool()>& body) {
  const bool ok = runStep(body);
  if (!ok) closeWindow();
  return ok;
}

bool ExchangeForm::tickAllowed() const { return ChildForm::tickAllowed() && !exchanging_; }

void ExchangeForm::pollTick(const std::function<bool()>& poll) {
  if (tickAllowed()) runOrClose(poll);
}

void ExchangeForm::startPoll() {
  if (Timer1) Timer1->start(pollMs_);
}

void ExchangeForm::closeWindow() {
  if (Timer1) Timer1->stop();
  closeForm();
}

void SetText(QLabel* label, const std::string& cp932) { label->setText(Ui(cp932)); }

std::string TextOf(const QLabel* label) { return ToCp932(label->text()); }

}  // namespace tavrin
