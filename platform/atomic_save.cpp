#include "platform/atomic_save.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "platform/failure.h"

namespace tavrin {

namespace {
int FailureFor(int err) {
  switch (err) {
    case EACCES:
    case EPERM:
    case EROFS: return kPermissionDenied;
    case ENOSPC:
    case EDQUOT: return kDiskFull;
    default: return kPathAccessError;
  }
}
}  // namespace

AtomicFileWriter::AtomicFileWriter(std::string targetPath) : target_(std::move(targetPath)) {}

AtomicFileWriter::~AtomicFileWriter() = default;

void AtomicFileWriter::commit() {
  if (committed_) return;
  std::string dir = ".";
  if (auto slash = target_.rfind('/'); slash != std::string::npos) dir = target_.substr(0, slash + 1);
  std::string pattern = target_ + ".tmpXXXXXX";
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  int fd = ::mkstemp(name.data());
  if (fd < 0) throw RuntimeFailure(FailureFor(errno), "cannot create a file in " + dir);
  std::string tmp(name.data());
  auto fail = [&](int err) {
    ::close(fd);
    ::unlink(tmp.c_str());
    throw RuntimeFailure(FailureFor(err), "cannot write " + target_);
  };
  // Keep the permissions of the file being replaced (a new one gets the usual 0666 & ~umask).
  struct stat st {};
  if (::stat(target_.c_str(), &st) == 0) {
    ::fchmod(fd, st.st_mode & 07777);
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    ::fchmod(fd, 0666 & ~mask);
  }
  std::size_t done = 0;
  while (done < content_.size()) {
    ssize_t n = ::write(fd, content_.data() + done, content_.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      fail(errno);
    }
    done += static_cast<std::size_t>(n);
  }
  if (::fsync(fd) != 0) fail(errno);
  if (::close(fd) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw RuntimeFailure(FailureFor(err), "cannot write " + target_);
  }
  if (::rename(tmp.c_str(), target_.c_str()) != 0) {
    int err = errno;
    ::unlink(tmp.c_str());
    throw RuntimeFailure(FailureFor(err), "cannot replace " + target_);
  }
  committed_ = true;
}

void AtomicSave(const std::string& path, const std::string& bytes) {
  AtomicFileWriter w(path);
  w.write(bytes);
  w.commit();
}

}  // namespace tavrin
