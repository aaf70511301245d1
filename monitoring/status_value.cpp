/*
 * Turns a status reply into its display text, and reads monitor item names and units from the
 * installation's monitor tables. StatusValueDisplayText checks the reply length and splits the
 * reply at fixed offsets; StatusValueText then applies the rule.
 */
#include "monitoring/status_value.h"

#include "core/app.h"
#include "core/helpers.h"
#include "platform/data_files.h"
#include "platform/failure.h"

namespace tavrin {

// For example, digits "FFFFFF9C" with type '0' become "-100"; a decimals character of '2' then
// passes 2 to InsertDecimalPoint, while '0' or a letter leaves the text as it is.
std::string StatusValueText(char decimals, char displayType, const std::string& valueDigits) {
  std::string text = valueDigits;
  if (displayType == '0') text = std::to_string(SignedFromHex(valueDigits));
  if (decimals >= '1' && decimals <= '9') text = InsertDecimalPoint(text, decimals - '0');
  return text;
}

std::string StatusValueDisplayText(const std::string& reply) {
  // Indices 4 to 13 are read, so a reply shorter than 14 characters throws before any substr.
  if (reply.size() < 14) throw RuntimeFailure(kInvalidArgument, "status reply too short");
  return StatusValueText(reply[4], reply[5], reply.substr(6, 8));
}

// monitor.idx has 7-byte records; the first five characters of record ModelKind are the record
// number in decimal.
int MonitorFirstRecord(const App& app) {
  RecordFile index(app.filePath("monitor.idx"), 7);
  return static_cast<int>(DecimalValue(index.read(app.core.ModelKind).substr(0, 5)));
}

MonitorItemRecord ReadMonitorItem(const App& app, int recordNumber) {
  RecordFile table(app.filePath("monitor.dat"), 46);
  std::string r = table.read(recordNumber);
  return {r.substr(0, 3), TrimRight(r.substr(3, 35)), TrimRight(r.substr(38, 6))};
}

}  // namespace tavrin
