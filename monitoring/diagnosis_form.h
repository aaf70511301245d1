#pragma once
// What the diagnosis windows share: their labels, and running an activation or a tick so
// that a failed exchange or a run-time failure closes the window.

#include <QLabel>
#include <functional>
#include <string>

#include "core/child_window.h"

class QGridLayout;

namespace tavrin {

class DiagnosisForm : public ChildForm {
 public:
  // How the window gives the Help menu back: WhileActive enables it at deactivation and at
  // closing, WhileOpen at closing only. Each window disables it itself, when its rule says.
  enum class HelpRule { Untouched, WhileActive, WhileOpen };
  DiagnosisForm(App& app, std::string formName, HelpRule help);

 protected:
  void Form_Deactivate() override;
  void Form_Unload(bool& cancel) override;

  // A label named like "Panel3D2(1)"; value panels are sunken, caption labels flat. Values
  // arrive after the window has taken its size, so value panels keep room for them.
  QLabel* makeLabel(const std::string& name, bool valuePanel, int valueWidth = 200);
  // Runs body in the trap: a run-time failure is reported as "0039". The window closes when
  // body returns false (its exchange failed and the reply check has said why) or failed.
  bool runOrClose(const std::function<bool()>& body);
  // Stops the named timer and closes the window when body does not run to its end.
  void tickOrClose(QTimer* timer, const std::function<bool()>& body);

 private:
  HelpRule help_;
};

// Sets a label's text from code page 932 bytes.
void SetText(QLabel* label, const std::string& cp932);
// A label's text back in code page 932 (for reading what a window shows).
std::string TextOf(const QLabel* label);

}  // namespace tavrin
