#pragma once
// The automatic-start setting: three labels Panel3D1(0) to (2), the options on and off
// (Option3D1(0) and (1)) and the buttons OK and cancel (Command3D2(0) and (1)). OK writes
// line 1 of autoope.dat; switching it on also opens the step-program run window.

#include "core/child_window.h"

class QLabel;
class QPushButton;
class QRadioButton;

namespace tavrin {

class autoope_frm : public ChildForm {
  Q_OBJECT

 public:
  explicit autoope_frm(App& app);

  void Option3D1_Click();
  void Command3D2_Click(int index);

  // 1 while Option3D1(0) is selected.
  int AutoStartChoice = 0;
  QRadioButton* Option3D1[2];

 protected:
  void Form_Load() override;

 private:
  QLabel* Panel3D1[3];
  QPushButton* Command3D2[2];
};

}  // namespace tavrin
