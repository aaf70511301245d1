/*
 * Gives the diagnosis windows their shared behaviour. The help rule decides whether deactivation
 * and unloading enable the Help menu again. Labels are made named and, for value panels, sunken. A
 * body runs inside Trap, so a false result or a trapped failure closes the window.
 */
#include "monitoring/diagnosis_form.h"

#include <QTimer>

#include "core/texts.h"
#include "platform/cp932.h"

namespace tavrin {

DiagnosisForm::DiagnosisForm(App& app, std::string formName, HelpRule help)
    : ChildForm(app, std::move(formName)), help_(help) {}

void DiagnosisForm::Form_Deactivate() {
  if (help_ == HelpRule::WhileActive) EnableHelpMenu(app(), 1);
}

void DiagnosisForm::Form_Unload(bool&) {
  if (help_ != HelpRule::Untouched) EnableHelpMenu(app(), 1);
}

QLabel* DiagnosisForm::makeLabel(const std::string& name, bool valuePanel, int valueWidth) {
  auto* label = control(new QLabel(this), name);
  if (valuePanel) {
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    label->setMinimumWidth(valueWidth);
  }
  return label;
}

bool DiagnosisForm::runOrClose(const std::function<bool()>& body) {
  bool ok = false;
  // A trapped failure counts as a failure, whatever ok held when the body stopped.
  if (!Trap(app(), [&] { ok = body(); })) ok = false;
  if (!ok) closeForm();
  return ok;
}

void DiagnosisForm::tickOrClose(QTimer* timer, const std::function<bool()>& body) {
  if (!runOrClose(body)) timer->stop();
}

void SetText(QLabel* label, const std::string& cp932) { label->setText(Ui(cp932)); }

std::string TextOf(const QLabel* label) { return ToCp932(label->text()); }

}  // namespace tavrin
