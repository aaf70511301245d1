#pragma once
// Absolute position data: two head values and a two-by-two table, polled every 50 ms. The
// older kinds read position texts, two scale parameters and two status items; the newer
// kinds read six 32-bit values.

#include <QPushButton>
#include <optional>
#include <string>

#include "core/command_table.h"
#include "window_kit/exchange_form.h"

namespace tavrin {

// Head value 1 of the older kinds: scale1 / scale0 x the head value, rounded half to even;
// empty when it cannot be computed (a scale missing or 0, a result beyond 32 bits).
std::string ScaledHeadValue(std::optional<int> scale0, std::optional<int> scale1, std::int64_t headValue);
// A scale parameter's decoded text as a whole number, rounded half to even; nullopt for a
// text that is not a decimal number or lies outside the 16-bit range.
std::optional<int> ScaleFromText(const std::string& text);

class absdata_frm : public ExchangeForm {
 public:
  explicit absdata_frm(App& app);
  void Timer1_Timer() override;
  void Command3D1_Click();
  int started = 0;

 protected:
  void Form_Load() override;
  void Form_Activate() override;

 private:
  bool olderKinds() const;
  bool tickOlder();
  bool tickNewer();
  FormCommands commands_;
  std::string ScaleParameterNumbers[2];
  std::optional<int> ScaleValues[2];
  int StatusItemOffsets[2] = {0, 0};
  int positionNumber_ = 0;  // entry 0's data number as a decimal number (older kinds)
  int statusItemBase_ = 0;  // entry 2's data number as a hex number (older kinds)
  QLabel* Panel3D1[20];
  QLabel* Panel3D2[6];
  QPushButton* Command3D1;
};

}  // namespace tavrin
