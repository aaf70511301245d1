#pragma once
// The simulated amplifier's monitor items: values that follow a slow motion profile, the bus
// voltage and the setting value. Tests reach it through amp.model<MonitorModel>() to pin
// values down; the unit digits are words of the drive memory (DiagnosisModel).

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ampsim {

// A row of the installation's monitor item table: name and unit without trailing blanks.
struct MonitorItem {
  std::string name;
  std::string unit;
};

struct MonitorModel {
  // Items the amplifier reports; set from the installation's monitor table when installed.
  int itemCount = 0;
  // The kind's rows of that table, in item order; an item past them moves as a plain wave.
  std::vector<MonitorItem> table;
  // Item -> the 12-character status field to answer instead of the moving value.
  std::map<int, std::string> fields;
  // The bus-voltage word; unset: near the rated 325 V (in tenths on the kinds that show
  // tenths).
  std::optional<int> busVoltage;
  // The setting value; unset: a value moving through 0 to 119.
  std::optional<std::int32_t> settingValue;
  // Reads of each item since the last clear: the values advance with them, one read
  // standing for one 50 ms poll.
  std::map<int, long> reads;
  int clears = 0;
  long busReads = 0;
  long settingReads = 0;
};

// The status field of item i after n reads: decimal places, display type, 8 hex digits.
// Items whose table unit is "hex" answer hexadecimal text; all others signed decimals.
std::string MovingItemField(const MonitorModel& model, int item, long n);

}  // namespace ampsim
