#pragma once
// The step-program editor: the program as text in Text1, the program file's path in
// Panel3D4 under the label Panel3D1, and the buttons copy, paste, cut, OK and cancel
// (Command3D1(0) to (4)). OK compiles the text into the run window's program and listing and
// closes the editor when the text was accepted; cancel leaves the listing as it was.

#include "core/child_window.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

namespace tavrin {

class prgedit_frm : public ChildForm {
  Q_OBJECT

 public:
  explicit prgedit_frm(App& app);

  void Command3D1_Click(int index);

  QPlainTextEdit* Text1;
  QLineEdit* Panel3D4;

 protected:
  void Form_Load() override;

 private:
  QLabel* Panel3D1;
  QPushButton* Command3D1[5];
};

}  // namespace tavrin
