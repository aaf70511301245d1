#pragma once
// The register window: reads and sets the amplifier's registers R1, R2, D1 and D2, which
// point-program steps can name as their argument. Writing checks every entry first, then
// writes the entered registers one by one and reads each back; success is reported only when
// every entered register holds the entered value.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "core/child_window.h"
#include "core/command_table.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

namespace tavrin {

class indadr_frm : public ChildForm {
  Q_OBJECT

 public:
  // The entry boxes in their order.
  enum Register { D1 = 0, D2 = 1, R1 = 2, R2 = 3 };

  explicit indadr_frm(App& app);

  void cmd3Buttons_Click(int index);
  void ReadRegisters();
  void WriteRegisters();

  FormCommands RegisterCommands;

  std::array<QGroupBox*, 2> Fra3Rbase;
  std::array<QLabel*, 2> pnl3RegName;
  QGroupBox* fra3Base;
  std::array<QRadioButton*, 2> opt3R1Write;
  std::array<QRadioButton*, 2> opt3R2Write;
  std::array<QLineEdit*, 4> txtRegVal;
  std::array<QPushButton*, 3> cmd3Buttons;

 protected:
  void Form_Load() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  // Reads one register; nullopt when it failed (already reported).
  std::optional<std::int32_t> readRegister(Register r);
  bool writeRegister(Register r, std::int32_t value);
  std::string entry(int index) const;
  // The message detail of the register being read or written.
  std::string detail_;
};

}  // namespace tavrin
