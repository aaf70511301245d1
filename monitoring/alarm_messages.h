#pragma once
// The alarm message files: alarmmsg.idx names, per model kind, the file that holds the
// display code, name and message lines of every alarm number. Also the small exchanges the
// alarm windows share.

#include <optional>
#include <string>
#include <vector>

namespace tavrin {

class App;

// One 129-byte record of an alarm message file, fields as stored.
struct AlarmMessageRecord {
  std::string Code;         // 3 bytes; its first 2 are compared with the alarm number
  std::string LineCount;    // 2 bytes, decimal
  std::string DisplayCode;  // 9 bytes, shown as stored
  std::string Name;         // 23 bytes, shown as stored
  std::string MessageText;  // 90 bytes; trailing blanks are removed when used
  // The number of message lines: the value of the leading digits after any blanks; 0 when
  // there are none.
  int lineCount() const;
};

// An alarm message file opened for reading only. A missing file reads as an empty one and
// is not created; a file that exists but cannot be read throws 53.
class AlarmMessageFile {
 public:
  explicit AlarmMessageFile(const std::string& path);
  int recordCount() const;
  // Record n (from 1), or nullopt past the end of the file.
  std::optional<AlarmMessageRecord> read(int n) const;

 private:
  std::string bytes_;
};

// The alarm message file name of the model kind: record ModelKind of alarmmsg.idx without
// its trailing blanks. Throws 53 when the index is missing, 62 when it has no such record.
std::string ReadAlarmMessageFileName(const App& app);

struct AlarmLookup {
  AlarmMessageRecord record;
  int next = 0;  // the record after the found one: the first continuation record
};

// The record of a 2-character alarm number, searched from record 1 with an exact comparison.
// A number that no record carries gives "AL" and the number as display code, a blank name,
// no lines and an empty message.
AlarmLookup LookUpAlarmMessage(const AlarmMessageFile& file, const std::string& number);

// The message lines 1 to `count` of a found alarm, each without trailing blanks: line 1 is
// the record's own text (always taken), the others the texts of the continuation records.
// A file that ends early gives the lines it has.
std::vector<std::string> AlarmMessageLines(const AlarmMessageFile& file, const AlarmLookup& found, int count);

// One exchange with a 9-character reply; its 4 data characters, or "" when it failed (the
// reply check has shown why).
std::string ReadWordReply(App& app, const std::string& command, const std::string& data);

}  // namespace tavrin
