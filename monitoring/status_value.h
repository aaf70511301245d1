#pragma once
// The monitor item table (monitor.idx, monitor.dat) and the status value display rule that
// every window showing a 17-character status reply uses.

#include <string>

namespace tavrin {

class App;

// The display text of a 17-character reply: the 8 value digits (reply characters 7 to 14) as
// a signed 32-bit decimal when the display type (character 6) is "0", else as received; then,
// when the decimal-places digit (character 5) is 1..9, a point so that one digit fewer
// follows it. A decimal-places character other than a digit gives no point.
std::string StatusValueDisplayText(const std::string& reply);

// The same rule on its three parts.
std::string StatusValueText(char decimals, char displayType, const std::string& valueDigits);

struct MonitorItemRecord {
  std::string prefix;  // 3 bytes, not used
  std::string name;    // trailing blanks removed
  std::string unit;    // trailing blanks removed
};

// The first monitor.dat record of the model kind (record ModelKind of monitor.idx).
int MonitorFirstRecord(const App& app);
// Record n of monitor.dat (46-byte records). Throws 53/62.
MonitorItemRecord ReadMonitorItem(const App& app, int recordNumber);

}  // namespace tavrin
