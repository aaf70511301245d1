#pragma once
// Every user file and settings file is written to a temporary file in the same folder and
// renamed over the target only when the whole content was written. An existing file is
// never deleted first, so a refused or failed save keeps it.

#include <string>

namespace tavrin {

class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string targetPath);
  ~AtomicFileWriter();  // discards the temporary file unless commit() succeeded
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void write(const std::string& bytes) { content_ += bytes; }
  // Writes, flushes and renames; throws RuntimeFailure (75 path access, 70 permission,
  // 61 disk full) and leaves the target untouched on failure.
  void commit();

 private:
  std::string target_;
  std::string content_;
  bool committed_ = false;
};

// Writes bytes to path atomically; throws RuntimeFailure on failure.
void AtomicSave(const std::string& path, const std::string& bytes);

}  // namespace tavrin
