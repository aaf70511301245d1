#pragma once
// Runs a modal dialog. The real runner enters the dialog's event loop; tests replace it with
// a script that operates the dialog's controls and returns at once.

#include <functional>

class QDialog;

namespace tavrin {

// Runs the dialog's own event loop, and gives the window that was active before it back
// its activation once the dialog has gone: without a window manager that does so, the
// tool's keys (the close keys, the menu keys) would reach no window until the next click.
int ExecModal(QDialog& dialog);

class ModalRunner {
 public:
  virtual ~ModalRunner() = default;
  // Returns the dialog's result code.
  virtual int run(QDialog* dialog) = 0;
};

class QtModalRunner : public ModalRunner {
 public:
  int run(QDialog* dialog) override;
};

// Calls the script with the shown dialog; the script presses its buttons. The result is the
// dialog's result after the script.
class ScriptedModalRunner : public ModalRunner {
 public:
  int run(QDialog* dialog) override;
  std::function<void(QDialog*)> script;
  int runs = 0;
};

}  // namespace tavrin
