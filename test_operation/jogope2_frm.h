#pragma once
// The JOG window of model kind 13. It works like the JOG window, with these differences: a
// notice instead of the confirmation, an identification read and an access check before
// the entry, the speed (when the identification says so) and the acceleration time written
// as amplifier parameters, whose values at the entry are written back when it closes, a
// poll that watches only the link and alarms, warnings about the start inputs when it
// closes, and the Test-operation menu disabled while it is open.

#include <optional>
#include <string>

#include "test_operation/jogope_frm.h"

class QFrame;

namespace tavrin {

class jogope2_frm : public jogope_frm {
  Q_OBJECT

 public:
  explicit jogope2_frm(App& app);

  void Timer2_Timer() override;

  // 1 when the identification ends in "A1", 2 for "A0", else 0: the speed then travels
  // as parameter 0D instead of through the speed command.
  int SpeedByParameter = 0;
  // The values of parameters 0D and 28 read after the mode select, as their writes send them
  // back (7 hex digits).
  std::optional<std::string> SavedSpeedParameter;
  std::optional<std::string> SavedAccelParameter;

  // One parameter by its number (2 hex digits): the display text, nullopt when the exchange
  // failed. format gets the attribute and decimal-places digits, raw the 6 value digits.
  std::optional<std::string> ReadParameterByNumber(const std::string& number, std::string& format, std::string& raw);

 protected:
  void Form_Load() override;
  void Form_Unload(bool& cancel) override;
  bool EnterTestMode() override;
  void ExitTestMode() override;
  std::string commandGroup() const override { return "52"; }
  std::size_t commandCapacity() const override { return 24; }
  bool SendJogSettings() override;
  std::string StartPattern(int direction) override;
  std::string StopPattern() override;
  bool releaseStops(int button) const override { return button == 1; }

 private:
  // Writes a parameter by its number with the value's hex digits; watched writes also close
  // the window on an alarm onset.
  bool WriteParameterByNumber(const std::string& number, const std::string& hexValue, bool watched);
  // Reads a parameter for the write-back at closing; false when the read failed.
  bool SaveParameter(const std::string& number, std::optional<std::string>& saved);
  void ShowInputWarnings(std::uint32_t inputWord);

  QLabel* Label1 = nullptr;
  QLabel* Label2 = nullptr;
  QFrame* Label4 = nullptr;
};

// The 7 hex digits that write a saved parameter back, from its format (attribute and
// decimal-places digits) and the 6 value digits it was read with: a signed value in the
// 16-bit range as that number (four digits for a negative one), any other value as the raw
// digits the amplifier reported.
std::string SavedParameterValue(const std::string& format, const std::string& raw);

}  // namespace tavrin
