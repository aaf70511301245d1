#pragma once
// The high-speed monitor: up to four monitor items chosen in the item dialog, polled every
// 50 ms and shown in large type. The poll runs once the dialog has closed.

#include <array>
#include <string>

#include "window_kit/exchange_form.h"

class QLabel;
class QPushButton;

namespace tavrin {

class highmoni_frm : public ExchangeForm {
  Q_OBJECT

 public:
  static constexpr int kSlots = 4;
  static constexpr int kPollMs = 50;

  explicit highmoni_frm(App& app);

  // The poll of the filled slots; a failed exchange closes the window.
  void Timer1_Timer() override;
  // 0 choose items, 1 clear, 2 close.
  void Command3D1_Click(int index);
  // Reads and clears every filled slot; a failure closes the window.
  void ClearMonitorValues();

  // What the item dialog changes on its OK.
  void clearSlots();
  void showSlot(int slot, const std::string& name, const std::string& unit);
  void enableClear();

 protected:
  void Form_Load() override;

 private:
  bool pollOnce();
  // The bus-voltage item answers with a word (9 characters), every other item with a
  // status value (17 characters).
  bool busVoltageSlot(int slot) const;

  QLabel* Panel3D1 = nullptr;
  std::array<QLabel*, kSlots> Panel3D2{}, Panel3D3{}, Panel3D4{};
  std::array<QPushButton*, 3> Command3D1{};
};

}  // namespace tavrin
