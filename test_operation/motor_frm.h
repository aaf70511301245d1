#pragma once
// The motor-less operation window: a button starts the amplifier's motor-less operation
// (test mode 3) while no test mode is active and the first input-pattern bit is off, and
// the window shows, polling every 50 ms, whether the amplifier reports that mode. It neither
// enters a test mode at its opening nor leaves one when it closes: closing sends nothing, so
// a motor-less operation it started goes on. Once it has started one, the window holds the
// amplifier until it closes.

#include <array>
#include <string>

#include "test_operation/test_mode_form.h"

class QFrame;
class QLabel;
class QPushButton;

namespace tavrin {

class motor_frm : public TestModeForm {
  Q_OBJECT

 public:
  explicit motor_frm(App& app);

  void Timer1_Timer() override;
  void Command3D2_Click();
  void Command3D1_Click();

  std::string MotorlessText;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  // The start; otherMode is set when another test mode is active (the window then closes),
  // started when the amplifier took the mode select.
  bool Start(bool& otherMode, bool& started);
  // Its closing sends nothing, so it need not wait for an exchange to end.
  bool closeExchanges() const override { return false; }

  // The window started motor-less operation.
  bool started_ = false;

  std::array<QLabel*, 2> Panel3D1{};
  QLabel* Panel3D2 = nullptr;
  QPushButton* Command3D2 = nullptr;
  QPushButton* Command3D1 = nullptr;
  QFrame* Shape1 = nullptr;
};

}  // namespace tavrin
