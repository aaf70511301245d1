#pragma once
// The simulated amplifier's monitor items: moving values, the bus voltage and the setting
// value. Tests reach it through amp.model<MonitorModel>() to pin values down; the unit
// digits are words of the drive memory (DiagnosisModel).

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace ampsim {

struct MonitorModel {
  // Items the amplifier reports; set from the installation's monitor table when installed.
  int itemCount = 0;
  // Item -> the 12-character status field to answer instead of the moving value.
  std::map<int, std::string> fields;
  // The bus-voltage word; unset: a value moving around 3250.
  std::optional<int> busVoltage;
  // The setting value; unset: a value moving through 0 to 119.
  std::optional<std::int32_t> settingValue;
  // Reads of each item since the last clear: the moving values advance with them.
  std::map<int, long> reads;
  int clears = 0;
  long busReads = 0;
  long settingReads = 0;
};

// The status field of item i after n reads: decimal places, display type, 8 hex digits.
std::string MovingItemField(int item, long n);

}  // namespace ampsim
