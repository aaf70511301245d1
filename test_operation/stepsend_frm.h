#pragma once
// The single-step feed window: the user types a point number and presses start; the
// amplifier moves to that stored point. The stop button and the Shift key interrupt the
// step. Kinds 3 and 8 name the point and start the step with commands of their own and show
// the load; the other kinds carry the point number in the input-pattern word and show a
// notice while the amplifier's step status asks for it.

#include <array>
#include <cstdint>
#include <string>

#include "core/model_kind.h"
#include "test_operation/test_mode_form.h"

class QPushButton;
class QLineEdit;
class QLabel;

namespace tavrin {

class MetafileView;

class stepsend_frm : public TestModeForm {
  Q_OBJECT

 public:
  explicit stepsend_frm(App& app);

  void Timer1_Timer() override;
  void Timer2_Timer() override;
  void Command3D1_Click(int index);
  void Form_KeyDown(int keyCode, int shift) override;

  std::int16_t PointCount = 0;
  std::string StepNoticeText;

  // Whether the step status asks for the notice: the status value (its display text) is not
  // 0, or the status word has bit 0 set and bit 16 clear.
  static bool NoticeWanted(const std::string& statusText, char displayType, std::uint32_t statusWord);

 protected:
  void Form_Load() override;
  bool EnterTestMode() override;
  void ExitTestMode() override;

 private:
  // Kinds 3 and 8 count points from 0 and start steps by command.
  bool commandKind() const { return KindProfile(kind()).hasSubtype(); }
  bool CheckPointNumber();
  bool StartStep();
  bool StartStepByPattern();
  bool PauseMove() { return SendWatched(4, ExecuteCode); }
  bool TogglePause() { return TogglePauseBy(14, 5); }

  std::array<QLabel*, 4> Panel3D1{};
  QLabel* Panel3D2 = nullptr;
  QLabel* Panel3D4 = nullptr;
  MetafileView* Picture1 = nullptr;
  QLineEdit* Text1 = nullptr;
  std::array<QPushButton*, 3> Command3D1{};
};

}  // namespace tavrin
