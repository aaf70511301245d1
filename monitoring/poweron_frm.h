#pragma once
// Power-on counters: two counters read once at the first activation. The Help menu is
// disabled while the window is active.

#include <QPushButton>
#include <string>

#include "core/command_table.h"
#include "window_kit/exchange_form.h"

namespace tavrin {

class poweron_frm : public ExchangeForm {
 public:
  explicit poweron_frm(App& app);
  void Command3D1_Click() { closeForm(); }
  int readDone = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool readCounters();
  FormCommands commands_;
  std::string unitTexts_[2];
  QLabel* Panel3D1[3];
  QLabel* Panel3D2[2];
  QPushButton* Command3D1;
};

}  // namespace tavrin
