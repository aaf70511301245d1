#pragma once
// The program test: holds the amplifier in test mode 5 so that the user can try its stored
// point programs without wiring. Check boxes drive 22 input signals (simulated input
// devices) and lamps show 15 output signals; every 400 ms the two simulated input words are
// sent and the output word is read. The program monitor shows the running program. Closing
// warns about external inputs that are still on and leaves the test mode.

#include <QWidget>
#include <array>
#include <cstdint>
#include <string>

#include "core/command_table.h"
#include "window_kit/exchange_form.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

namespace tavrin {

inline constexpr int kInputDevices = 22;
inline constexpr int kOutputLamps = 15;

// What outlives the window.
struct ProgramTestState {
  FormCommands ProgramTestCommands;
  // 1 while the amplifier is held in the program test: set when the entry completes,
  // cleared when the exit completes.
  int ProgramTestActive = 0;
  std::array<int, kInputDevices> InputDeviceBits{};
  std::array<int, kOutputLamps> OutputDeviceBits{};
  // The input words and the amplifier variant as an exit that did not complete left them,
  // so that a window opened again keeps sending them.
  std::uint32_t KeptWord1 = 0;
  std::uint32_t KeptWord2 = 0;
  int KeptVariant = 0;
};

// An output lamp: lit, it is drawn filled with a border; unlit, not at all.
class OutputLamp : public QWidget {
 public:
  OutputLamp();
  bool lit() const { return lit_; }
  void setLit(bool lit);

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  bool lit_ = false;
};

class prgtest_frm : public ExchangeForm {
  Q_OBJECT

 public:
  explicit prgtest_frm(App& app);

  void Timer1_Timer() override;
  void Check3D1_Click(int device);
  void Command3D1_Click(int index);
  void UpdateSimulatedInputs(int device);
  int CheckInputWarnings();
  void ExitTestMode();
  void SendReleaseCommand();
  void ClearOutputLamps();

  std::uint32_t SimulatedInputWord1 = 0;
  std::uint32_t SimulatedInputWord2 = 0;
  std::string SimulatedInputText1;
  std::string SimulatedInputText2;
  int FirstPatternBit = 0;
  int AmplifierVariant = 0;
  int TestModeBusy = 0;
  int EntryCommFailed = 0;
  int PollStarted = 0;

  std::array<QCheckBox*, kInputDevices> Check3D1;
  std::array<OutputLamp*, kOutputLamps> Shape1;
  std::array<QLabel*, kOutputLamps> Panel3D4;
  QLabel* Panel3D1;
  std::array<QLabel*, 2> Panel3D2;
  QLineEdit* Panel3D5;
  std::array<QPushButton*, 2> Command3D1;

 protected:
  void Form_Load() override;
  void Form_Activate() override;
  void Form_Unload(bool& cancel) override;

 private:
  ProgramTestState& state();
  std::string entry(int index);
  // The entry into test mode; false when a step failed (the window then closes).
  bool enterTestMode();
  // One exchange of an entry with the data after its data number; false when it failed.
  bool send(int entryIndex, const std::string& data, int length, std::string* reply = nullptr);
  // One exchange of the poll; false when it failed (the window closes) or, for a reply
  // asked for, a new alarm arose (the monitor and the window close).
  bool pollExchange(int entryIndex, const std::string& data, int length, std::string* reply = nullptr);
  // Stops both polls and closes the monitor and this window after a new alarm.
  void closeOnAlarm();
  void closeMonitor();
  void rebuildTexts();
  bool closingSteps();
  bool loaded_ = false;
  // The entry has begun (it may have waited for another window's first).
  bool entryStarted_ = false;
};

}  // namespace tavrin
