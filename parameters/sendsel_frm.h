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
  QGroupBox* frame_;
  QRadioButton* option_[2];
  QPushButton* ok_;
  QPushButton* cancel_;
};

}  // namespace tavrin
