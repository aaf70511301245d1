#pragma once
// The write-group choice: a modal dialog in which the user picks the subtype P or R whose
// initial values are loaded, or cancels. OK sets SubtypeLetter and WriteGroupCancel 0;
// Cancel (or closing the dialog any other way) leaves WriteGroupCancel at 1.

#include "core/child_window.h"

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace tavrin {

class sendsel_frm : public DialogForm {
  Q_OBJECT

 public:
  explicit sendsel_frm(App& app, QWidget* parent = nullptr);

 protected:
  void Form_Load() override;

 private:
  QGroupBox* Frame3D1;
  QRadioButton* Option3D1[2];
  QPushButton* Command3D1[2];
};

}  // namespace tavrin
