#pragma once
// Load inertia: the load inertia ratio and five further values, polled every 50 ms. The
// older kinds read the five values from fixed drive-memory addresses and the ratio by a
// request of its own; the other kinds read six consecutive items.

#include <QPushButton>
#include <string>

#include "core/command_table.h"
#include "window_kit/exchange_form.h"

namespace tavrin {

class inertia_frm : public ExchangeForm {
 public:
  explicit inertia_frm(App& app);
  void Timer1_Timer() override;
  void Command3D1_Click();
  // Reads the six items of the newer kinds: "0" when all were read and shown, "" when an
  // exchange failed.
  std::string ReadInertiaItems();
  int started = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool readMemoryRows();
  void showRow(int row, std::int64_t value);
  void showRatio(const std::string& ratio);
  FormCommands commands_;
  std::string InertiaMemoryAddresses[5];
  std::string RatioUnitText;
  std::string InertiaItemNames[5];
  QLabel* Panel3D1[3];
  QLabel* Panel3D2;
  QLabel* Panel3D3[5];
  QLabel* Panel3D4[5];
  QLabel* Panel3D5[5];
  QPushButton* Command3D1;
};

}  // namespace tavrin
