/*
 * Reads data files whole into memory before any access: RecordFile slices fixed-length records out
 * of those bytes, and LineReader moves a cursor through them, splitting at CR, LF or CR LF. A
 * missing or unreadable file throws failure 53 from ReadWholeFile while either object is being
 * built.
 */
#include "platform/data_files.h"

#include <sys/stat.h>

#include <fstream>
#include <sstream>

#include "platform/failure.h"

namespace tavrin {

std::string ReadWholeFile(const std::string& path) {
  struct stat st {};
  // A directory is reported as a missing file, the same as a failed stat.
  if (::stat(path.c_str(), &st) != 0 || S_ISDIR(st.st_mode))
    throw RuntimeFailure(kFileNotFound, "file not found: " + path);
  std::ifstream in(path, std::ios::binary);
  if (!in) throw RuntimeFailure(kFileNotFound, "cannot open: " + path);
  std::ostringstream ss;
  ss << in.rdbuf();
  return ss.str();
}

bool FileExists(const std::string& path) {
  struct stat st {};
  return ::stat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::uint64_t> FileSize(const std::string& path) {
  struct stat st {};
  if (::stat(path.c_str(), &st) != 0) return std::nullopt;
  return static_cast<std::uint64_t>(st.st_size);
}

RecordFile::RecordFile(const std::string& path, int recordLength)
    : bytes_(ReadWholeFile(path)), recordLength_(recordLength) {}

int RecordFile::recordCount() const {
  // A record length of zero or less gives no records instead of a division by zero; 25 bytes at
  // length 10 gives 2.
  return recordLength_ > 0 ? static_cast<int>(bytes_.size() / recordLength_) : 0;
}

std::string RecordFile::read(int n) const {
  if (n < 1) throw RuntimeFailure(kInvalidArgument, "bad record number");
  // Record 1 starts at offset 0; at length 10, record 3 covers bytes 20 to 29 and needs a file of
  // at least 30 bytes.
  std::size_t offset = static_cast<std::size_t>(n - 1) * recordLength_;
  if (offset + recordLength_ > bytes_.size()) throw RuntimeFailure(kReadPastEnd, "record past end");
  return bytes_.substr(offset, recordLength_);
}

LineReader::LineReader(const std::string& path) : text_(ReadWholeFile(path)) {}

LineReader LineReader::fromText(std::string text) {
  LineReader r;
  r.text_ = std::move(text);
  return r;
}

std::string LineReader::next() {
  if (atEnd()) throw RuntimeFailure(kReadPastEnd, "input past end of file");
  std::size_t end = text_.find_first_of("\r\n", pos_);
  // A last line without a terminator is returned whole; after a final terminator atEnd is true, so
  // no empty line follows it.
  if (end == std::string::npos) {
    std::string line = text_.substr(pos_);
    pos_ = text_.size();
    return line;
  }
  std::string line = text_.substr(pos_, end - pos_);
  pos_ = end + 1;
  // CR LF counts as one terminator: "a\r\nb" yields "a" then "b", while "a\n\rb" yields "a", ""
  // and "b".
  if (text_[end] == '\r' && pos_ < text_.size() && text_[pos_] == '\n') ++pos_;
  return line;
}

}  // namespace tavrin
