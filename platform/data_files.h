#pragma once
// Reading the installation's data files: fixed-length records addressed by record number,
// and text files read line by line. Failures are RuntimeFailure with the numbers the user
// is shown (53 missing file, 62 read past the end).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tavrin {

// A file of fixed-length records; record numbers count from 1.
class RecordFile {
 public:
  // Throws 53 when the file does not exist or cannot be opened for reading.
  RecordFile(const std::string& path, int recordLength);
  int recordLength() const { return recordLength_; }
  // Whole records in the file (a partial last record does not count).
  int recordCount() const;
  // Throws 62 when record n lies (partly) beyond the end of the file, 5 for n < 1.
  std::string read(int n) const;
  const std::string& bytes() const { return bytes_; }

 private:
  std::string bytes_;
  int recordLength_;
};

// A text file read one line at a time. Lines end in CR LF (a lone CR or LF is accepted).
class LineReader {
 public:
  explicit LineReader(const std::string& path);  // throws 53
  static LineReader fromText(std::string text);
  bool atEnd() const { return pos_ >= text_.size(); }
  // Throws 62 when there is no line left.
  std::string next();
  void rewind() { pos_ = 0; }

 private:
  LineReader() = default;
  std::string text_;
  std::size_t pos_ = 0;
};

// The whole file as bytes; throws 53 when it cannot be read.
std::string ReadWholeFile(const std::string& path);
bool FileExists(const std::string& path);
std::optional<std::uint64_t> FileSize(const std::string& path);

}  // namespace tavrin
