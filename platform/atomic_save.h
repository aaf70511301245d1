#pragma once
// Every user file and settings file is written to a temporary file in the same folder and
// renamed over the target only when the whole content was written and flushed to disk. An
// existing file is never deleted first, so a refused or failed save keeps it.
//
// The temporary file has no name while it is written where the file system allows it, so a
// save killed half-way leaves nothing behind. Elsewhere it is named after the target
// ("<target>.tmpXXXXXX"), and the next save of the same target removes such leftovers.

#include <string>

namespace tavrin {

class AtomicFileWriter {
 public:
  explicit AtomicFileWriter(std::string targetPath);
  ~AtomicFileWriter();  // discards the temporary file unless commit() succeeded
  AtomicFileWriter(const AtomicFileWriter&) = delete;
  AtomicFileWriter& operator=(const AtomicFileWriter&) = delete;

  void write(const std::string& bytes) { content_ += bytes; }
  // Writes, flushes and renames; throws RuntimeFailure (75 path access or a read-only
  // target, 70 permission, 61 disk full) and leaves the target untouched on failure. A
  // target the user may not write, or one with no write permission for anybody, is
  // refused even where the folder would allow replacing it.
  void commit();

 private:
  std::string target_;
  std::string content_;
  bool committed_ = false;
};

// Writes bytes to path atomically; throws RuntimeFailure on failure.
void AtomicSave(const std::string& path, const std::string& bytes);

// Tests turn the unnamed temporary file off to run the named one that file systems without
// unnamed temporary files get. On by default.
void UseUnnamedTemporaryFiles(bool use);

}  // namespace tavrin
