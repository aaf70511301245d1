/*
 * Reads an alarm message file whole into memory and cuts it into fixed 129-byte records, while the
 * 14-byte records of alarmmsg.idx give that file's name per model kind. LookUpAlarmMessage scans
 * from record 1 for the alarm number and returns the record with the number of the one after it.
 * AlarmMessageLines then takes the continuation lines from that number onward.
 */
#include "monitoring/alarm_messages.h"

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "monitoring/diagnosis_values.h"
#include "platform/data_files.h"

namespace tavrin {

namespace {
constexpr int kIndexRecordLength = 14;
// The five fields take 3+2+9+23+90 = 127 bytes; read leaves the last two bytes of each record
// unused.
constexpr int kMessageRecordLength = 129;
}  // namespace

int AlarmMessageRecord::lineCount() const {
  int n = 0;
  std::size_t i = LineCount.find_first_not_of(' ');
  // Parsing stops at the first non-digit: " 3" gives 3 and "1x" gives 1; an all-blank field leaves
  // i at npos and gives 0.
  for (; i < LineCount.size() && LineCount[i] >= '0' && LineCount[i] <= '9'; ++i) n = n * 10 + (LineCount[i] - '0');
  return n;
}

AlarmMessageFile::AlarmMessageFile(const std::string& path) {
  // Opened for reading only: looking an alarm up must never create the file.
  if (FileExists(path)) bytes_ = ReadWholeFile(path);
}

// A trailing partial record is not counted: 300 bytes give 2 records.
int AlarmMessageFile::recordCount() const { return static_cast<int>(bytes_.size() / kMessageRecordLength); }

std::optional<AlarmMessageRecord> AlarmMessageFile::read(int n) const {
  if (n < 1 || n > recordCount()) return std::nullopt;
  std::string r = bytes_.substr(static_cast<std::size_t>(n - 1) * kMessageRecordLength, kMessageRecordLength);
  return AlarmMessageRecord{r.substr(0, 3), r.substr(3, 2), r.substr(5, 9), r.substr(14, 23), r.substr(37, 90)};
}

std::string ReadAlarmMessageFileName(const App& app) {
  RecordFile index(app.filePath("alarmmsg.idx"), kIndexRecordLength);
  // The first 12 of the 14 index bytes hold the name.
  return TrimRight(index.read(app.core.ModelKind).substr(0, 12));
}

AlarmLookup LookUpAlarmMessage(const AlarmMessageFile& file, const std::string& number) {
  for (int n = 1;; ++n) {
    std::optional<AlarmMessageRecord> r = file.read(n);
    if (!r) {
      std::string display = "AL" + number;
      display.resize(9, ' ');
      // For number "37" the display code is "AL37" padded with blanks to 9; next is the first
      // record past the end.
      return {AlarmMessageRecord{"", "0", display, std::string(23, ' '), ""}, n};
    }
    // Records are tried in order, so the first matching one wins.
    if (r->Code.compare(0, 2, number) == 0) return {*r, n + 1};
  }
}

std::vector<std::string> AlarmMessageLines(const AlarmMessageFile& file, const AlarmLookup& found, int count) {
  std::vector<std::string> lines{TrimRight(found.record.MessageText)};
  for (int i = 1; i < count; ++i) {
    // For i = 1 this is found.next, the record right after the found one.
    std::optional<AlarmMessageRecord> r = file.read(found.next + i - 1);
    if (!r) break;
    lines.push_back(TrimRight(r->MessageText));
  }
  return lines;
}

std::string ReadWordReply(App& app, const std::string& command, const std::string& data) {
  std::optional<std::string> reply = Exchange(app, command, data, 9);
  return reply ? ReplyData(*reply, 4) : std::string();
}

}  // namespace tavrin
