#pragma once
// Software number: the amplifier's software number, read once at the first activation. The
// Help menu is disabled while the window is active, once the number has been read.

#include <QPushButton>
#include <string>

#include "window_kit/exchange_form.h"

namespace tavrin {

class swnum_frm : public ExchangeForm {
 public:
  explicit swnum_frm(App& app);
  void Command3D1_Click() { closeForm(); }
  int readDone = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool readNumber();
  std::string command_;
  QLabel* Panel3D1[2];
  QLabel* Panel3D2;
  QPushButton* Command3D1;
};

}  // namespace tavrin
