#pragma once
// VC automatic offset: an execute button that asks the amplifier to adjust its offset, and
// two values polled every 50 ms that show the result.

#include <QPushButton>
#include <string>

#include "core/command_table.h"
#include "window_kit/exchange_form.h"

namespace tavrin {

class vcauto_frm : public ExchangeForm {
 public:
  explicit vcauto_frm(App& app);
  void Timer1_Timer() override;
  void Command3D1_Click();  // execute
  void Command3D2_Click();  // close
  int started = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool readValues();
  FormCommands commands_;
  std::string ValueUnitTexts[2];
  QLabel* Panel3D1[5];
  QLabel* Panel3D2[2];
  QPushButton* Command3D1;
  QPushButton* Command3D2;
};

}  // namespace tavrin
