/*
 * Runs a dialog in one of two ways: through its own event loop, giving the previously active
 * window its activation back afterward, or through a script that acts on the shown dialog without
 * blocking.
 */
#include "platform/modal_runner.h"

#include <QApplication>
#include <QDialog>
#include <QPointer>

namespace tavrin {

int ExecModal(QDialog& dialog) {
  QPointer<QWidget> before = QApplication::activeWindow();
  const int result = dialog.exec();
  if (before && before->isVisible() && before != &dialog) before->activateWindow();
  return result;
}

int QtModalRunner::run(QDialog* dialog) { return ExecModal(*dialog); }

int ScriptedModalRunner::run(QDialog* dialog) {
  ++runs;
  dialog->setModal(true);
  dialog->show();
  if (script) script(dialog);
  int result = dialog->result();
  dialog->hide();
  return result;
}

}  // namespace tavrin
