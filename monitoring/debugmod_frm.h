#pragma once
// The memory monitor, a service window that no menu offers: two blocks of four addresses
// read every 100 ms once an address has been confirmed with Enter, and a write line. Data
// widths of 1, 2 and 4 bytes apply to reads and writes alike; the newer kinds align every
// address to the width and report an identification text.

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <cstdint>
#include <optional>
#include <string>

#include "core/command_table.h"
#include "window_kit/exchange_form.h"

namespace tavrin {

// An address text as the window uses it: 8 hex digits whose access of `bytes` bytes, from
// the address aligned to `alignTo` bytes (1: no alignment), stays at or below FFFFFFFF.
// nullopt for anything else: such an address is refused before anything is sent.
std::optional<std::uint32_t> UsableAddress(const std::string& text, int alignTo, std::uint64_t bytes);
// The address aligned down to the width, as 8 upper-case hex digits (width 2 or 4); width 1
// returns it unchanged, left-padded with "0" to 8 characters. A text that is not hex stays
// as it is.
std::string AlignedAddress(const std::string& text, int width);

class debugmod_frm : public ExchangeForm {
 public:
  explicit debugmod_frm(App& app);

  int CheckAddressText(int index) const;
  std::string AlignAddress(const std::string& text) const { return AlignedAddress(text, DataWidth); }
  void SetDataWidth(int option);
  std::string ReadMemory(int block);
  std::string WriteMemory();

  void Timer1_Timer() override;
  void Command3D1_Click(int index);
  void Option3D1_Click(int index) { SetDataWidth(index); }

  int DataWidth = 4;
  int started = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  bool aligns() const;
  bool picksByParity() const;
  QLineEdit* box(int index) const;
  bool addressAccepted(int index, std::uint64_t bytes) const;
  bool dataAccepted() const;
  void refuse(QLineEdit* entry);
  void upperCase(QLineEdit* entry);
  void alignBox(QLineEdit* entry);
  void enterPressed(QLineEdit* entry);
  bool readIdentification();

  FormCommands commands_;
  QLabel* Panel3D1[9];
  QLineEdit* Text1;
  QLineEdit* Text2;
  QLineEdit* Text3;
  QLineEdit* Text4;
  QLabel* Panel3D2[3];
  QLabel* Panel3D3[4];
  QLabel* Panel3D4[3];
  QLabel* Panel3D5[4];
  QLabel* Panel3D6;
  QGroupBox* Frame3D1;
  QRadioButton* Option3D1[3];
  QPushButton* Command3D1[2];
};

}  // namespace tavrin
