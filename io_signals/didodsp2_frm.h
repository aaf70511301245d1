#pragma once
// The DI/DO status display of model kind 13. Besides the live state of every connector pin
// it shows beside each pin the short name of the signal function that the amplifier's pin
// parameters put on it. The pin functions are read once, at the first activation, which also
// lists the pins without a function in the display's own free-pin lists (the assignment
// window's lists are its own and stay as its edits left them); the layout (pin names and
// functions) is set then, and every 200 ms tick only lights the pins. The DI pins light from
// the first tick on; the DO side's first exchange primes and ends the first tick.

#include <array>
#include <string>
#include <vector>

#include "io_signals/free_pins.h"
#include "io_signals/pin_parameters.h"
#include "io_signals/signal_tables.h"
#include "io_signals/status_display.h"

namespace tavrin {

class didodsp2_frm : public StatusDisplayForm {
  Q_OBJECT

 public:
  static constexpr int kLabels = 30;
  static constexpr int kTableRows = 30;

  explicit didodsp2_frm(App& app);

  void Timer1_Timer() override;
  void Command3D1_Click(int index) override;
  // Fills the pin-function tables and the free-pin lists from the pin parameters.
  void ReadPinFunctions();
  // Names the pin labels and their function labels; false when an exchange failed.
  bool ShowPinLayout();
  // The short name of the function on the pin of the side InputSide names; "" for none.
  std::string GetPinFunctionAbbrev(const std::string& pinName) const;
  void ClearPinTables();
  // One refresh of the looks: "0", or "" when an exchange failed.
  std::string ShowMappedStatus();
  void ClearStatusLabels();

  int PinDirection = 0;
  int InputSide = 1;
  std::array<std::string, kTableRows> InputPinNames, OutputPinNames;
  std::array<int, kTableRows> InputPinCodes{}, OutputPinCodes{};
  std::array<std::string, kTableRows> InputFunctionNames, OutputFunctionNames;
  // The pins that the amplifier's parameters leave without a function, as read.
  FreePins freePins;

  std::vector<QLabel*> Label4;  // DI pins
  std::vector<QLabel*> Label5;  // DO pins
  std::vector<QLabel*> Label6;  // DI pin functions
  std::vector<QLabel*> Label7;  // DO pin functions

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool firstActivation();
  bool readPinFunctions();

  FormCommands commands_;
  PinParameters params_;
  SignalTables tables_;
};

}  // namespace tavrin
