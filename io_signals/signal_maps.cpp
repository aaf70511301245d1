/*
 * Implements the map readers. A pin map walk keeps its file position between words, and a signal
 * map walk works over records read when it is built. A linear lookup searches didoinf.dat, and
 * helpers decode numeric fields and status replies. Bad numbers and bits raise RuntimeFailure.
 */
#include "io_signals/signal_maps.h"

#include "core/helpers.h"
#include "platform/failure.h"

namespace tavrin {

std::string MapFilePath(const std::string& folder, const std::string& indexFile, int modelKind) {
  RecordFile index(folder + indexFile, kMapIndexRecordLength);
  const std::string record = index.read(modelKind);
  // The last 2 of the 14 record bytes are the line end, so bytes 1-12 are the file name; kind 7
  // reads record 7.
  return folder + TrimRight(record.substr(0, kMapIndexRecordLength - 2));
}

int FieldNumber(std::string_view field) {
  std::int64_t value = 0;
  for (char c : field) {
    if (c == ' ') continue;
    // The first non-digit ends the field: "1 2" reads as 12 because blanks are skipped, and "3A"
    // reads as 3.
    if (c < '0' || c > '9') break;
    value = value * 10 + (c - '0');
    // The check runs after every digit, so the 64-bit sum catches the limit before it can
    // overflow.
    if (value > 0x7FFFFFFF) throw RuntimeFailure(kOverflow, "number field too large");
  }
  return static_cast<int>(value);
}

bool StatusBitSet(std::uint32_t word, int bit) {
  if (bit < 0 || bit >= kBitsPerStatusWord) throw RuntimeFailure(kOverflow, "bit number outside the status word");
  return (word & (std::uint32_t{1} << bit)) != 0;
}

std::uint32_t StatusWord(const std::string& reply) {
  // The reply needs at least 10 characters, because characters 3-10 are the hex word. A shorter
  // reply is reported as not hex.
  auto value = reply.size() >= 10 ? ParseHex(std::string_view(reply).substr(2, 8)) : std::nullopt;
  if (!value) throw RuntimeFailure(kTypeMismatch, "status word is not hex");
  return static_cast<std::uint32_t>(*value);
}

PinMapWalk::PinMapWalk(const std::string& path) : file_(path, kPinMapRecordLength) {}

void PinMapWalk::walkWord(int word, const std::function<void(const PinMapRecord&)>& offer) {
  // next_ is kept between calls, so each walk resumes where the walk of the previous word stopped.
  // The record that ends a walk is left unconsumed for the next word.
  for (; next_ <= file_.recordCount(); ++next_) {
    const std::string raw = file_.read(next_);
    PinMapRecord record;
    record.recordNumber = next_;
    record.pinName = TrimRight(raw.substr(0, 7));
    record.wordField = raw.substr(7, 3);
    record.bitField = raw.substr(10, 2);
    // The word check comes before the blank check, so a blank record that carries the next word's
    // number still ends the walk.
    if (record.word() != word) return;
    if (raw.compare(0, 7, "       ") == 0) continue;
    offer(record);
  }
}

int SignalMapRecord::bit() const {
  auto value = ParseInteger(bitField);
  if (!value) throw RuntimeFailure(kTypeMismatch, "signal bit number is not a number");
  // Unlike PinMapRecord, a field that is not a number throws here instead of reading as 0.
  if (*value < 0 || *value >= kBitsPerStatusWord) throw RuntimeFailure(kOverflow, "signal bit number outside 0..31");
  return static_cast<int>(*value);
}

std::vector<SignalMapRecord> ReadSignalMap(const std::string& path) {
  RecordFile file(path, kSignalMapRecordLength);
  std::vector<SignalMapRecord> records;
  for (int n = 1; n <= file.recordCount(); ++n) {
    const std::string raw = file.read(n);
    SignalMapRecord record;
    record.recordNumber = n;
    record.rawName = raw.substr(0, 4);
    record.name = TrimRight(record.rawName);
    record.bitField = raw.substr(4, 2);
    records.push_back(std::move(record));
  }
  return records;
}

SignalMapWalk::SignalMapWalk(const std::string& path) : records_(ReadSignalMap(path)) {}

void SignalMapWalk::walkWord(int word, int wordCount,
                             const std::function<void(const std::string& name, int bit)>& offer) {
  if (word < 1 || word > wordCount) return;
  const std::size_t first = static_cast<std::size_t>(word - 1) * kBitsPerStatusWord;
  // With 3 words and 100 records, word 1 covers indices 0-31, word 2 covers 32-63, and word 3
  // takes 64-99.
  const std::size_t end = word == wordCount ? records_.size() : first + kBitsPerStatusWord;
  // The size check stops a file shorter than the word count implies from being read past its end.
  for (std::size_t i = first; i < end && i < records_.size(); ++i) {
    const SignalMapRecord& record = records_[i];
    if (record.rawName == "    ") continue;
    offer(record.name, record.bit());
  }
}

SignalInfoTable::SignalInfoTable(const std::string& folder) : file_(folder + kSignalInfoFile, kSignalInfoRecordLength) {}

std::string SignalInfoTable::nameOf(std::string_view code) const {
  // A code whose length is not 3 skips the search and throws as not found.
  for (int n = 1; code.size() == 3 && n <= file_.recordCount(); ++n) {
    const std::string record = file_.read(n);
    // Byte 4 is skipped; bytes 5-10 are the name.
    if (record.compare(0, 3, code) == 0) return TrimRight(record.substr(4, 6));
  }
  throw RuntimeFailure(kReadPastEnd, "signal code " + std::string(code) + " is not in didoinf.dat");
}

}  // namespace tavrin
