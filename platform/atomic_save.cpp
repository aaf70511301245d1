#include "platform/atomic_save.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/failure.h"

namespace tavrin {

namespace {

bool g_useUnnamed = true;

constexpr std::string_view kTemporaryMark = ".tmp";
constexpr std::size_t kSuffixLength = 6;  // as mkstemp's "XXXXXX"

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

bool IsSuffixCharacter(char c) {
  return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}

// A temporary file of the target's saves: its name followed by the mark and six letters
// or digits.
bool IsTemporaryOf(std::string_view name, std::string_view base) {
  if (name.size() != base.size() + kTemporaryMark.size() + kSuffixLength) return false;
  if (name.substr(0, base.size()) != base) return false;
  if (name.substr(base.size(), kTemporaryMark.size()) != kTemporaryMark) return false;
  for (char c : name.substr(base.size() + kTemporaryMark.size()))
    if (!IsSuffixCharacter(c)) return false;
  return true;
}

// Leftovers of earlier saves of the same target that were killed before their rename. A
// save still under way elsewhere holds a lock on its temporary file, so its file stays.
void RemoveStaleTemporaries(const std::string& dir, const std::string& base) {
  DIR* d = ::opendir(dir.c_str());
  if (!d) return;
  while (const dirent* e = ::readdir(d)) {
    if (!IsTemporaryOf(e->d_name, base)) continue;
    int fd = ::openat(::dirfd(d), e->d_name, O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) continue;
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && ::flock(fd, LOCK_EX | LOCK_NB) == 0)
      ::unlinkat(::dirfd(d), e->d_name, 0);
    ::close(fd);
  }
  ::closedir(d);
}

std::string RandomSuffix() {
  static constexpr char kLetters[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
  static std::uint64_t counter = 0;
  timespec now {};
  ::clock_gettime(CLOCK_MONOTONIC, &now);
  std::uint64_t v = static_cast<std::uint64_t>(now.tv_nsec) ^ (static_cast<std::uint64_t>(now.tv_sec) << 30) ^
                    (static_cast<std::uint64_t>(::getpid()) << 16) ^ (++counter * 0x9E3779B97F4A7C15ull);
  std::string s;
  for (std::size_t i = 0; i < kSuffixLength; ++i) {
    v = v * 6364136223846793005ull + 1442695040888963407ull;
    s += kLetters[(v >> 33) % (sizeof kLetters - 1)];
  }
  return s;
}

// The temporary file being written. It holds a lock from its creation until after the
// rename, so that a concurrent save of the same target does not take it for a leftover.
struct Temporary {
  int fd = -1;
  std::string name;  // empty while the file has no name
};

// An unnamed file in the target's folder, or fd -1 where the file system offers none.
Temporary CreateUnnamed(const std::string& dir) {
  Temporary t;
#ifdef O_TMPFILE
  if (g_useUnnamed) t.fd = ::open(dir.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
#endif
  if (t.fd >= 0) ::flock(t.fd, LOCK_EX);
  return t;
}

Temporary CreateNamed(const std::string& target) {
  std::string pattern = target + std::string(kTemporaryMark) + std::string(kSuffixLength, 'X');
  std::vector<char> name(pattern.begin(), pattern.end());
  name.push_back('\0');
  Temporary t;
  t.fd = ::mkostemp(name.data(), O_CLOEXEC);
  if (t.fd < 0) return t;
  ::flock(t.fd, LOCK_EX);
  t.name = name.data();
  return t;
}

// Gives the unnamed file a temporary name next to the target: a name cannot be linked over
// an existing file, and the rename that follows replaces the target in one step. False when
// the link is not possible here (no /proc, a file system that refuses it).
bool LinkUnnamed(Temporary& t, const std::string& target) {
  const std::string self = "/proc/self/fd/" + std::to_string(t.fd);
  for (int attempt = 0; attempt < 100; ++attempt) {
    std::string name = target + std::string(kTemporaryMark) + RandomSuffix();
    if (::linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) {
      t.name = std::move(name);
      return true;
    }
    if (errno != EEXIST) return false;
  }
  return false;
}

int WriteAll(int fd, const std::string& bytes) {
  std::size_t done = 0;
  while (done < bytes.size()) {
    ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += static_cast<std::size_t>(n);
  }
  return ::fsync(fd) == 0 ? 0 : errno;
}

void Discard(Temporary& t) {
  if (!t.name.empty()) ::unlink(t.name.c_str());
  if (t.fd >= 0) ::close(t.fd);
  t = {};
}

// The user protected the file: either the system denies us writing to it, or nobody at all
// may write it (the system lets the superuser write anything, but a file without any write
// permission was meant to stay as it is).
bool IsProtected(const std::string& path, const struct stat& st) {
  if (!S_ISREG(st.st_mode)) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  return ::faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0 && errno == EACCES;
}

}  // namespace

void UseUnnamedTemporaryFiles(bool use) { g_useUnnamed = use; }

AtomicFileWriter::AtomicFileWriter(std::string targetPath) : target_(std::move(targetPath)) {}

AtomicFileWriter::~AtomicFileWriter() = default;

void AtomicFileWriter::commit() {
  if (committed_) return;
  std::string dir = ".";
  std::string base = target_;
  if (auto slash = target_.rfind('/'); slash != std::string::npos) {
    dir = target_.substr(0, slash + 1);
    base = target_.substr(slash + 1);
  }
  // Keep the permissions of the file being replaced (a new one gets the usual 0666 & ~umask).
  struct stat st {};
  mode_t mode = 0;
  if (::stat(target_.c_str(), &st) == 0) {
    if (IsProtected(target_, st)) throw RuntimeFailure(kPathAccessError, target_ + " is read-only");
    mode = st.st_mode & 07777;
  } else {
    mode_t mask = ::umask(0);
    ::umask(mask);
    mode = 0666 & ~mask;
  }
  RemoveStaleTemporaries(dir, base);

  auto fail = [&](Temporary& t, int err, const std::string& what) {
    Discard(t);
    throw RuntimeFailure(FailureFor(err), what + target_);
  };
  Temporary t = CreateUnnamed(dir);
  if (t.fd >= 0) {
    ::fchmod(t.fd, mode);
    if (int err = WriteAll(t.fd, content_)) fail(t, err, "cannot write ");
    if (!LinkUnnamed(t, target_)) Discard(t);  // written again below under a name
  }
  if (t.fd < 0) {
    t = CreateNamed(target_);
    if (t.fd < 0) throw RuntimeFailure(FailureFor(errno), "cannot create a file in " + dir);
    ::fchmod(t.fd, mode);
    if (int err = WriteAll(t.fd, content_)) fail(t, err, "cannot write ");
  }
  if (::rename(t.name.c_str(), target_.c_str()) != 0) fail(t, errno, "cannot replace ");
  // The data reached the disk before the rename; the lock ends with the descriptor.
  ::close(t.fd);
  committed_ = true;
}

void AtomicSave(const std::string& path, const std::string& bytes) {
  AtomicFileWriter w(path);
  w.write(bytes);
  w.commit();
}

}  // namespace tavrin
