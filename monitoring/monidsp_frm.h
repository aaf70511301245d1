#pragma once
// The status monitor: every monitor item of the amplifier (at most 16) with its name, value
// and unit, polled every 50 ms; the bus-voltage kinds show their bus-voltage item last.
// A clear button clears the amplifier's monitor values.

#include <array>
#include <string>
#include <vector>

#include "core/command_table.h"
#include "window_kit/exchange_form.h"

class QLabel;
class QPushButton;

namespace tavrin {

class monidsp_frm : public ExchangeForm {
  Q_OBJECT

 public:
  static constexpr int kRows = 16;
  static constexpr int kPollMs = 50;

  explicit monidsp_frm(App& app);

  // The poll: every item, then the bus-voltage item; a failed exchange closes the window.
  void Timer1_Timer() override;
  // 0 help, 1 clear, 2 close.
  void Command1_Click(int index);
  // Reads and clears every item (not the bus-voltage item); a failure closes the window.
  void ClearMonitorValues();
  // A drive-memory read through the window's memory entry: one character of the reply,
  // or an empty text when the exchange failed.
  std::string ReadMemoryDigit(const std::string& address, int position);

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  // The first activation's exchanges and table reads; false when the window must close.
  bool openMonitor();
  // One round of the poll; false after a failed exchange.
  bool pollOnce();

  FormCommands commands_;
  int FirstActivation = 0;
  int lastRow_ = -1;       // the last row shown
  int lastItemRow_ = -1;   // the last row read through entry 1
  bool busRow_ = false;    // row lastRow_ is the bus-voltage item
  // The data numbers of the item rows, as far as they fit in two hex digits.
  std::vector<std::string> itemNumbers_;

  std::array<QLabel*, kRows> Label1{}, Label2{}, Label3{};
  std::array<QLabel*, 2> Label4{};
  std::array<QPushButton*, 3> Command1{};
};

}  // namespace tavrin
