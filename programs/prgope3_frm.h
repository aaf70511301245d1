#pragma once
// The program monitor: while the program test holds the amplifier in test mode, it lists the
// program the amplifier has selected and keeps the running step's line selected. Each
// activation reads the selected program and the whole program memory again and restarts the
// step poll (50 ms). A failed poll closes the monitor; a new alarm closes it and the program
// test.
//
// The memory read puts the amplifier's programs into the program store and the open editors,
// so that they follow the amplifier; while any point program is edited (an editor with
// unapplied text, or applied programs in no file) it leaves them, and the edited state, as
// the user left them.

#include <QTimer>
#include <array>
#include <optional>
#include <string>

#include "core/command_table.h"
#include "programs/point_transfer.h"
#include "window_kit/exchange_form.h"

class QLabel;
class QListWidget;
class QPushButton;

namespace tavrin {

class prgope3_frm : public ExchangeForm {
  Q_OBJECT

 public:
  explicit prgope3_frm(App& app);

  void Timer1_Timer() override;
  void Command3D1_Click();
  // The program the amplifier has selected, 0..7; nullopt when the exchange failed.
  std::optional<int> GetSelectedProgramNo();
  void ShowCurrentStep();

  FormCommands MonitorCommands;
  ProgramMemoryTransfer transfer;
  std::string CurrentStepReply;
  int CurrentStepLine = -1;

  QListWidget* List1;
  std::array<QLabel*, 2> Panel3D1;
  QPushButton* Command3D1;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  std::string entry(int index) const;
  // Closes the monitor and the program test after a new alarm.
  void closeBoth();
  void unselectCurrentLine();
};

}  // namespace tavrin
