/*
 * Holds the pieces shared by the monitor-item windows: bus-voltage kinds, the last row for a
 * count, the count and memory-digit reads, per-row units, item data numbers, the read-and-clear
 * step and bus-voltage text. ReadMonitorRows ties the row pieces together. For each row it reads
 * the kind's table record and then, through MonitorRowUnit and UnitDigitSourceFor, either keeps
 * the table's unit or reads a drive-memory digit that indexes one of the app's unit-name lists.
 */
#include "monitoring/monitor_items.h"

#include <cstdlib>

#include "core/app.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "monitoring/diagnosis_values.h"
#include "monitoring/status_value.h"
#include "platform/failure.h"

namespace tavrin {

bool HasBusVoltageItem(int kind) { return (kind >= 5 && kind <= 7) || (kind >= 9 && kind <= 13); }

// Example: a count of 8 gives last row 8 on kind 10, which has the extra bus-voltage row, and 7 on
// kind 1.
int LastMonitorRow(int kind, int itemCount) { return HasBusVoltageItem(kind) ? itemCount : itemCount - 1; }

std::optional<int> ReadItemCount(App& app, const std::string& countEntry) {
  auto reply = Exchange(app, CommandCode(countEntry), DataNumber(countEntry), 9);
  if (!reply) return std::nullopt;
  // Read as a signed word, so a negative count can come back; callers must handle it.
  return static_cast<int>(SignedWord(*reply));
}

std::string ReadMemoryDigit(App& app, const std::string& memoryEntry, const std::string& address, int position) {
  auto reply = Exchange(app, CommandCode(memoryEntry), DataNumber(memoryEntry) + address, 9);
  if (!reply) return {};
  return MidText(*reply, position, 1);
}

std::optional<UnitDigitSource> UnitDigitSourceFor(int kind, int row) {
  if (kind == 1 && row == 14) return UnitDigitSource{"20001E56", 6, UnitTable::Speed};
  // Kind 1 row 14 is tested first, so the subtype rows apply only when that test does not match.
  if (KindProfile(kind).hasSubtype()) {
    if (row >= 0 && row <= 2) return UnitDigitSource{"20001E08", 5, UnitTable::Length};
    if (row == 6) return UnitDigitSource{"20001E08", 5, UnitTable::Feed};
  }
  return std::nullopt;
}

std::string UnitFromDigit(const App& app, UnitTable table, const std::string& digit) {
  const std::vector<std::string>& names = table == UnitTable::Speed    ? app.core.SpeedUnitNames
                                          : table == UnitTable::Length ? app.core.LengthUnitNames
                                                                       : app.core.FeedUnitNames;
  std::size_t index = 0;
  // Anything other than a single decimal digit selects index 0. For example, "3" picks names[3],
  // and "A" or "" pick names[0].
  if (digit.size() == 1 && digit[0] >= '0' && digit[0] <= '9') index = static_cast<std::size_t>(digit[0] - '0');
  // An empty name list throws even for index 0.
  if (index >= names.size()) throw RuntimeFailure(kSubscriptOutOfRange, "unit digit beyond its unit table");
  return names[index];
}

std::optional<std::string> MonitorRowUnit(App& app, int row, const std::string& tableUnit,
                                          const std::string& memoryEntry) {
  auto source = UnitDigitSourceFor(app.core.ModelKind, row);
  if (!source) return tableUnit;
  std::string digit = ReadMemoryDigit(app, memoryEntry, source->address, source->position);
  if (digit.empty()) return std::nullopt;
  return UnitFromDigit(app, source->table, digit);
}

std::optional<std::vector<MonitorRow>> ReadMonitorRows(App& app, int lastRow, const std::string& memoryEntry,
                                                       int maxRows, int tooManyFailure) {
  // Checked before any read, so a lastRow equal to maxRows throws without touching the table.
  if (lastRow >= maxRows) throw RuntimeFailure(tooManyFailure, "more monitor items than rows");
  std::vector<MonitorRow> rows;
  // A negative lastRow yields an empty list and reads nothing.
  if (lastRow < 0) return rows;
  // Row r is table record first + r.
  const int first = MonitorFirstRecord(app);
  for (int row = 0; row <= lastRow; ++row) {
    MonitorItemRecord record = ReadMonitorItem(app, first + row);
    auto unit = MonitorRowUnit(app, row, record.unit, memoryEntry);
    // One failed memory read discards every row read so far.
    if (!unit) return std::nullopt;
    rows.push_back(MonitorRow{record.name, *unit});
  }
  return rows;
}

std::optional<std::string> ItemDataNumber(const std::string& entry, int item) {
  auto base = ParseHex(DataNumber(entry));
  if (!base) throw RuntimeFailure(kTypeMismatch, "data number is not hex");
  // Widened to long long so that a negative item or a large base cannot wrap around. Example: base
  // "F0" with item 15 gives "FF", and with item 16 gives 256, which returns nullopt.
  const auto number = static_cast<long long>(*base) + item;
  if (number < 0 || number > 0xFF) return std::nullopt;
  return ToHex(static_cast<std::uint64_t>(number), 2);
}

bool ReadAndClearItem(App& app, const std::string& command, const std::string& data, int readLength,
                      const std::string& clearEntry) {
  // The && stops after a failed read, so the clear entry is sent only for an item that was read.
  return Exchange(app, command, data, readLength) &&
         Exchange(app, CommandCode(clearEntry), DataNumber(clearEntry) + ExecuteCode, 5);
}

std::string BusVoltageText(int kind, const std::string& reply) {
  const int value = static_cast<int>(SignedWord(reply));
  // Kinds outside 9 to 11 show the plain integer.
  if (kind < 9 || kind > 11) return std::to_string(value);
  // Tenths: no digit before the point when the whole part is 0.
  const int magnitude = std::abs(value);
  std::string text = value < 0 ? "-" : "";
  // Trace: -5 gives magnitude 5, and 5/10 is 0, so no whole part is added, which gives "-.5". 3250
  // gives "325" then ".0".
  if (magnitude / 10 != 0) text += std::to_string(magnitude / 10);
  return text + "." + std::to_string(magnitude % 10);
}

}  // namespace tavrin
