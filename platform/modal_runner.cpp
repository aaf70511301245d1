#include "platform/modal_runner.h"

#include <QDialog>

namespace tavrin {

int QtModalRunner::run(QDialog* dialog) { return dialog->exec(); }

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
