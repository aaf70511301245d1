#pragma once
// The JOG window: the motor turns at the set speed for as long as the user holds the
// forward or reverse button, with the mouse or the Space key, and stops when the button is
// released. The window holds the amplifier in JOG test mode while it is open; on the kinds
// 1, 2, 3 and 8 it shows the load, on the others it watches that the amplifier stays in
// test mode. Kinds 7 and 11 write the acceleration time to two amplifier parameters, whose
// values found at the entry are written back when the window closes. However it closes, a
// motor that a press started and no release has stopped yet is stopped first, as the release
// would stop it, and then test mode is left.

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "test_operation/test_mode_form.h"
#include "window_kit/key_release_gate.h"

class QPushButton;
class QLineEdit;
class QLabel;
class QVBoxLayout;

namespace tavrin {

class MetafileView;

class jogope_frm : public TestModeForm {
  Q_OBJECT

 public:
  explicit jogope_frm(App& app) : jogope_frm(app, "jogope_frm") {}

  void Timer1_Timer() override;
  void Timer2_Timer() override;

  // Mouse buttons as 1 left, 2 right, 4 middle.
  void Command3D2_MouseDown(int index, int button);
  void Command3D2_MouseUp(int index, int button);
  void Command3D2_KeyDown(int index, int keyCode);
  void Command3D2_KeyUp(int index, int keyCode);
  void Command3D1_Click(int index);

  int JogHeld = 0;
  std::optional<std::int16_t> SavedJogSpeed;
  std::array<std::optional<std::string>, 2> SavedParameters;

 protected:
  jogope_frm(App& app, std::string formName);

  void Form_Load() override;
  void EveryActivation() override { JogHeld = 0; }
  bool EnterTestMode() override;
  void ExitTestMode() override;

  // The command group and its capacity.
  virtual std::string commandGroup() const { return "23"; }
  virtual std::size_t commandCapacity() const { return 19; }
  // Sends the speed and the acceleration time; false when the window must close.
  virtual bool SendJogSettings();
  virtual std::string StartPattern(int direction);
  virtual std::string StopPattern();
  // Whether a release of this mouse button stops the motor.
  virtual bool releaseStops(int button) const { return true; }

  // The press of a direction button; false when the window must close.
  bool Press(int index);
  bool StopJog();
  // A close while the motor may turn (a press started it and no release has stopped it yet)
  // stops it first, as the release would: the stop pattern, then speed "0000". False when
  // an exchange failed, which ends the closing there.
  bool StopTurning();
  // The JOG parameters of kinds 7 and 11: read entry 15 + index, write entry 17 + index.
  int WriteJogParameter(int index, const std::string& text) { return WriteParameter(15 + index, 17 + index, "1", text); }
  // A direction button lost the focus: that counts as its release when a press held it or
  // a release of Space was still being told from a repeat (released). When an exchange is
  // under way at that moment (a message box of a reply check has the focus), the next tick
  // sends the stop.
  void HoldLost(bool released);
  // The final release of Space on a direction button. The gate may decide it while an
  // exchange is under way (its timer fired in a message box's event loop): the next tick
  // sends the stop then.
  void SpaceReleased(int index);
  // The stop of a release that could not be sent when it happened, when one is still due
  // and exchanges may run.
  void SendDueStop();

  std::array<QLabel*, 8> Panel3D1{};
  QLabel* Panel3D4 = nullptr;
  QLabel* Panel3D2 = nullptr;
  MetafileView* Picture1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  std::array<QPushButton*, 2> Command3D2{};
  std::array<QPushButton*, 2> Command3D1{};
  std::string alternativeAccelerationRange_;
  QVBoxLayout* layout_ = nullptr;
  // A button was released (or lost the focus while held) and its stop has not been sent yet.
  bool stopDue_ = false;
  // A press has sent its start pattern and no stop has been sent since.
  bool turning_ = false;
  // Tells a final release of Space from the repeat of a held Space key.
  KeyReleaseGate* spaceRelease_ = nullptr;

  bool eventFilter(QObject* watched, QEvent* event) override;
};

}  // namespace tavrin
