#pragma once
// The free-pin window: a small modal dialog that lists the free input pins and the free
// output pins of the assignment window that opens it, ten cells per side in two columns of
// five. A side without a free pin shows the "no free pin" text in its first cell. It reads the
// lists and changes nothing.

#include <QLabel>
#include <QPushButton>
#include <array>
#include <string>

#include "core/child_window.h"
#include "io_signals/free_pins.h"

namespace tavrin {

class spacepin_frm : public DialogForm {
  Q_OBJECT

 public:
  static constexpr int kCells = 10;

  spacepin_frm(App& app, const FreePins& lists, QWidget* parent = nullptr);
  void Command3D1_Click() { accept(); }

  std::array<QLabel*, 2> Panel3D1{};
  std::array<QLabel*, kCells> Label1{};  // free input pins
  std::array<QLabel*, kCells> Label2{};  // free output pins
  QPushButton* Command3D1 = nullptr;
  std::string NoFreePinText;

 protected:
  void Form_Load() override;

 private:
  const FreePins& lists_;
};

}  // namespace tavrin
