#pragma once
// Motor information: the motor's name (looked up in mottyp.dat by the code the amplifier
// reports) and one motor value, read once at the first activation. The Help menu stays
// disabled from loading until closing.

#include <QPushButton>
#include <string>

#include "core/command_table.h"
#include "window_kit/exchange_form.h"

namespace tavrin {

// The name of the first mottyp.dat line whose first 8 characters equal the code; the last
// line's name when no line carries it; "" for an empty file or a line too short for a name.
// Throws 53 when the file is missing.
std::string LookUpMotorName(const App& app, const std::string& motorCode);

class motinf_frm : public ExchangeForm {
 public:
  explicit motinf_frm(App& app);
  void Command3D1_Click() { closeForm(); }
  int readDone = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool readValues();
  FormCommands commands_;
  std::string unitText_;
  QLabel* Panel3D1[3];
  QLabel* Panel3D2[2];
  QPushButton* Command3D1;
};

}  // namespace tavrin
