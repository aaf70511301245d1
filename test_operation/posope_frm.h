#pragma once
// The positioning window: the user types a speed, an acceleration time and a travel
// distance and presses forward or reverse; the motor travels that distance and stops by
// itself. The pause button and the Shift key interrupt a move. Kinds 7, 11 and 13 move by
// writing five amplifier parameters and two input-pattern words; the parameters found at
// the entry are written back when the window closes. The window shows the load (kinds 1, 2,
// 3 and 8) or closes when the amplifier leaves test mode (every other kind).

#include <array>
#include <cstdint>
#include <optional>
#include <string>

#include "test_operation/test_mode_form.h"

class QPushButton;
class QLineEdit;
class QLabel;

namespace tavrin {

class MetafileView;

class posope_frm : public TestModeForm {
  Q_OBJECT

 public:
  explicit posope_frm(App& app);

  void Timer1_Timer() override;
  void Timer2_Timer() override;
  void Command3D1_Click(int index);
  void Form_KeyDown(int keyCode, int shift) override;

  std::int32_t DistanceLimit = 9999999;
  std::string DistanceDecimals = "0";
  std::int16_t RatioNumerator = 0;
  std::int16_t RatioDenominator = 0;
  std::array<std::optional<std::string>, 5> SavedParameters;

  // A distance text brought to the decimal places of code n (n - 1 digits after the point,
  // at most three of them kept from the text first): nullopt for a text that is no plain
  // decimal number.
  static std::optional<std::string> NormaliseDistance(const std::string& text, int n);

 protected:
  void Form_Load() override;
  bool EnterTestMode() override;
  void ExitTestMode() override;

 private:
  bool Move(int direction);
  bool StartMove(int direction);
  bool StartMoveByParameters(int direction);
  bool PauseMove();
  bool TogglePause();
  // The distance check, with the normalisation of the kinds that use decimal places.
  bool CheckDistance();
  int WriteMoveParameter(int i, const std::string& text) { return WriteParameter(17 + i, 22 + i, "1", text); }
  void ShowTravel(const std::string& distance);
  bool pauseByPattern() const { return IsParameterMoveKind(kind()); }

  std::array<QLabel*, 12> Panel3D1{};
  QLabel* Panel3D2 = nullptr;
  std::array<QLabel*, 2> Panel3D4{};
  MetafileView* Picture1 = nullptr;
  QLineEdit* Text1 = nullptr;
  QLineEdit* Text2 = nullptr;
  QLineEdit* Text3 = nullptr;
  std::array<QPushButton*, 4> Command3D1{};
};

}  // namespace tavrin
