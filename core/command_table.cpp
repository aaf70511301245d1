/*
 * Looks up command entries for the current model kind. ReadCommandIndex reads the index record
 * numbered by ModelKind, which gives the first and last record numbers of that kind's range in the
 * data file. Each loader then scans that range for a key with FindKey and reads onwards from the
 * match. An entry is a data record with its first five characters cut off, and CommandCode,
 * DataNumber and SecondNumber slice an entry at fixed 1-based positions.
 */
#include "core/command_table.h"

#include "core/app.h"
#include "core/helpers.h"
#include "platform/data_files.h"
#include "platform/failure.h"

namespace tavrin {

namespace {
constexpr int kIndexRecordLength = 13;
constexpr int kCommandRecordLength = 21;

// Step 2 of every load: the record number of the key within the kind's range.
int FindKey(const RecordFile& table, const CommandIndexRecord& range, const std::string& key) {
  // A linear scan in which the first match wins; the record's first four characters are set
  // against the key, as with a two-character group plus "01".
  for (int n = range.first; n <= range.last; ++n) {
    std::string record = table.read(n);
    if (record.compare(0, 4, key) == 0) return n;
  }
  throw RuntimeFailure(kSubscriptOutOfRange, "command key " + key + " is not in the model kind's table");
}
}  // namespace

CommandIndexRecord ReadCommandIndex(const App& app) {
  RecordFile index(app.filePath("command.idx"), kIndexRecordLength);
  std::string record = index.read(app.core.ModelKind);
  CommandIndexRecord r;
  // Characters 1 to 5 of the index record hold the first record number and characters 7 to 11 the
  // last; DecimalValue skips leading blanks.
  r.first = static_cast<int>(DecimalValue(record.substr(0, 5)));
  r.last = static_cast<int>(DecimalValue(record.substr(6, 5)));
  return r;
}

FormCommands CommandGroupLoad(const App& app, const std::string& group, std::size_t capacity) {
  CommandIndexRecord range = ReadCommandIndex(app);
  RecordFile table(app.filePath("command.dat"), kCommandRecordLength);
  FormCommands list;
  // The kind's last record does not end the group: the next group, or the file's end, does.
  for (int n = FindKey(table, range, group + "01"); n <= table.recordCount(); ++n) {
    std::string record = table.read(n);
    if (record.compare(0, 2, group) != 0) break;
    // Checked before each push, so exactly capacity records fit: with capacity 3, a fourth
    // matching record throws.
    if (list.size() >= capacity) throw RuntimeFailure(kSubscriptOutOfRange, "group " + group + " too long");
    list.push_back(record.substr(5));
  }
  return list;
}

FormCommands CommandFixedCountLoad(const App& app, const std::string& key, int count) {
  CommandIndexRecord range = ReadCommandIndex(app);
  RecordFile table(app.filePath("command.dat"), kCommandRecordLength);
  FormCommands list;
  int n = FindKey(table, range, key);
  // Reads count consecutive records from FindKey's match with no key or range check; a count of 0
  // still needs the key to exist.
  for (int i = 0; i < count; ++i) list.push_back(table.read(n + i).substr(5));
  return list;
}

std::string CommandSingleKeyLoad(const App& app, const std::string& key) {
  CommandIndexRecord range = ReadCommandIndex(app);
  RecordFile table(app.filePath("command.dat"), kCommandRecordLength);
  return table.read(FindKey(table, range, key)).substr(5);
}

const std::string& CommandEntry(const FormCommands& list, int index) {
  if (index < 0 || index >= static_cast<int>(list.size()))
    throw RuntimeFailure(kSubscriptOutOfRange, "no command entry " + std::to_string(index));
  return list[static_cast<std::size_t>(index)];
}

std::string CommandCode(const std::string& entry) { return MidText(entry, 1, 2); }
std::string DataNumber(const std::string& entry) { return MidText(entry, 4, 2); }
std::string SecondNumber(const std::string& entry) { return MidText(entry, 7, 2); }

}  // namespace tavrin
