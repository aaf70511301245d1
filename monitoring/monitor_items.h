#pragma once
// What the windows that list the amplifier's monitor items share: the item count, the rows
// of the model kind's table with their units (some units come from a digit of the drive
// memory), the data number of each item, and the bus-voltage item of the kinds that have
// one.

#include <optional>
#include <string>
#include <vector>

namespace tavrin {

class App;

// Kinds 5, 6, 7 and 9 to 13: the table holds one row more than the amplifier's item count,
// the bus-voltage item, read by a request of its own.
bool HasBusVoltageItem(int kind);

// The last table row for an item count N: N for the bus-voltage kinds, else N - 1.
int LastMonitorRow(int kind, int itemCount);

// The item count: the word value of the count entry's reply; nullopt when the exchange
// failed (the reply check has shown why).
std::optional<int> ReadItemCount(App& app, const std::string& countEntry);

// A drive-memory read: the entry's code with its data number followed by the 8-hex-digit
// address; returns the one character at position (counted from 1) of the 9-character
// reply, or an empty text when the exchange failed.
std::string ReadMemoryDigit(App& app, const std::string& memoryEntry, const std::string& address, int position);

// The unit tables that a memory digit indexes.
enum class UnitTable { Speed, Length, Feed };

struct UnitDigitSource {
  std::string address;  // 8 hex digits
  int position;         // character of the 9-character reply
  UnitTable table;
};

// Where the unit of a row comes from, when it is a memory digit: kind 1 row 14 (speed),
// kinds 3 and 8 rows 0 to 2 (length) and row 6 (feed).
std::optional<UnitDigitSource> UnitDigitSourceFor(int kind, int row);

// The unit name that a digit character selects: "0".."9" give their value, any other
// character 0. Throws 9 when the value is beyond the table.
std::string UnitFromDigit(const App& app, UnitTable table, const std::string& digit);

// The unit of a row of the kind's table: the table's own unit, or the unit-table entry that
// a drive-memory digit selects for the rows that take one (one memory read through
// memoryEntry). nullopt when the memory read failed. Throws 9 for a digit beyond its table.
std::optional<std::string> MonitorRowUnit(App& app, int row, const std::string& tableUnit,
                                          const std::string& memoryEntry);

struct MonitorRow {
  std::string name;  // trailing blanks removed
  std::string unit;
};

// Rows 0 to lastRow of the kind's table, each with its unit (one memory read through
// memoryEntry per memory-digit row). nullopt when a memory read failed. Throws
// tooManyFailure when lastRow is not below maxRows, 53/62 for a file that cannot be read,
// 9 for a digit beyond its unit table.
std::optional<std::vector<MonitorRow>> ReadMonitorRows(App& app, int lastRow, const std::string& memoryEntry,
                                                       int maxRows, int tooManyFailure);

// The data number of an item: the entry's data number plus the item index, as two
// upper-case hex digits; nullopt when the sum does not fit in two digits. Throws 13 when
// the entry's data number is not hex.
std::optional<std::string> ItemDataNumber(const std::string& entry, int item);

// One item of the monitor clear: reads the item (its reply is not shown), then sends the
// clear entry with its data number and ExecuteCode. False when an exchange failed.
bool ReadAndClearItem(App& app, const std::string& command, const std::string& data, int readLength,
                      const std::string& clearEntry);

// The display text of a bus-voltage reply (9 characters): the word value as a decimal
// integer, or for kinds 9, 10 and 11 in tenths with one decimal and no leading zero
// ("325.0", ".0", "-.5").
std::string BusVoltageText(int kind, const std::string& reply);

}  // namespace tavrin
