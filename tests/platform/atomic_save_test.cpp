// Saves over protected files, and what a save killed half-way leaves behind, with the
// unnamed temporary file and with the named one that other file systems get.
#include <dirent.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <random>
#include <string>
#include <tuple>
#include <vector>

#include "platform/atomic_save.h"
#include "platform/failure.h"
#include "tests/support/failure_of.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

using test::FailureOf;
using test::ReadFile;
using test::TempDir;
using test::WriteFile;

std::vector<std::string> FolderEntries(const std::string& dir) {
  std::vector<std::string> names;
  if (DIR* d = ::opendir(dir.c_str())) {
    while (const dirent* e = ::readdir(d))
      if (std::string(e->d_name) != "." && std::string(e->d_name) != "..") names.push_back(e->d_name);
    ::closedir(d);
  }
  std::sort(names.begin(), names.end());
  return names;
}

mode_t ModeOf(const std::string& path) {
  struct stat st {};
  ::stat(path.c_str(), &st);
  return st.st_mode & 07777;
}

// Every test runs with both kinds of temporary file.
class TemporaryKind {
 public:
  explicit TemporaryKind(bool unnamed) { UseUnnamedTemporaryFiles(unnamed); }
  ~TemporaryKind() { UseUnnamedTemporaryFiles(true); }
};

struct ModeCase {
  mode_t mode;
  bool refused;
};

class AtomicSaveModeTest : public ::testing::TestWithParam<std::tuple<ModeCase, bool>> {};

// A file nobody may write is refused even for the superuser, who could write it anyway;
// a writable file is replaced and keeps its permissions.
TEST_P(AtomicSaveModeTest, ProtectedFilesAreRefusedAndOthersKeepTheirMode) {
  const auto [c, unnamed] = GetParam();
  TemporaryKind kind(unnamed);
  TempDir dir;
  const std::string target = dir.path() + "user.prm";
  WriteFile(target, "old");
  ASSERT_EQ(::chmod(target.c_str(), c.mode), 0);
  EXPECT_EQ(FailureOf([&] { AtomicSave(target, "new content"); }), c.refused ? kPathAccessError : 0);
  EXPECT_EQ(ModeOf(target), c.mode);
  ::chmod(target.c_str(), 0600);
  EXPECT_EQ(ReadFile(target), c.refused ? "old" : "new content");
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"user.prm"});
}

INSTANTIATE_TEST_SUITE_P(Modes, AtomicSaveModeTest,
                         ::testing::Combine(::testing::Values(ModeCase{0444, true}, ModeCase{0400, true},
                                                              ModeCase{0555, true}, ModeCase{0000, true},
                                                              ModeCase{0644, false}, ModeCase{0600, false},
                                                              ModeCase{0660, false}, ModeCase{0755, false}),
                                            ::testing::Bool()),
                         [](const ::testing::TestParamInfo<std::tuple<ModeCase, bool>>& info) {
                           char name[32];
                           std::snprintf(name, sizeof name, "mode%04o_%s", std::get<0>(info.param).mode,
                                         std::get<1>(info.param) ? "unnamed" : "named");
                           return std::string(name);
                         });

class AtomicSaveKindTest : public ::testing::TestWithParam<bool> {};

TEST_P(AtomicSaveKindTest, ANewFileGetsTheUsualModeAndAFailedOneLeavesNothing) {
  TemporaryKind kind(GetParam());
  TempDir dir;
  const mode_t mask = ::umask(022);
  AtomicSave(dir.path() + "new.prg", "SPN(1)\r\n");
  ::umask(mask);
  EXPECT_EQ(ModeOf(dir.path() + "new.prg"), 0644u);
  EXPECT_EQ(ReadFile(dir.path() + "new.prg"), "SPN(1)\r\n");
  EXPECT_EQ(FailureOf([&] { AtomicSave(dir.path() + "no/such/folder/x.prm", "x"); }), kPathAccessError);
  EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"new.prg"});
}

// Leftovers of killed saves of the same target go at the next save; files that merely look
// alike, other targets' leftovers and the temporary of a save still under way stay.
TEST_P(AtomicSaveKindTest, TheNextSaveRemovesOnlyTheTargetsOwnLeftovers) {
  TemporaryKind kind(GetParam());
  TempDir dir;
  const std::string target = dir.path() + "a.prm";
  WriteFile(target, "old");
  for (const char* name : {"a.prm.tmpAb12Cd", "a.prm.tmp000000", "a.prm.tmpAb12C", "a.prm.tmpAb12Cde",
                           "a.prm.tmp-b12Cd", "b.prm.tmpAb12Cd", "a.prm.tmpLive00", "xa.prm.tmpAb12Cd"})
    WriteFile(dir.path() + name, "debris");
  const int live = ::open((dir.path() + "a.prm.tmpLive00").c_str(), O_RDONLY | O_CLOEXEC);
  ASSERT_GE(live, 0);
  ASSERT_EQ(::flock(live, LOCK_EX), 0);
  AtomicSave(target, "new");
  ::close(live);
  EXPECT_EQ(ReadFile(target), "new");
  EXPECT_EQ(FolderEntries(dir.path()),
            (std::vector<std::string>{"a.prm", "a.prm.tmp-b12Cd", "a.prm.tmpAb12C", "a.prm.tmpAb12Cde",
                                      "a.prm.tmpLive00", "b.prm.tmpAb12Cd", "xa.prm.tmpAb12Cd"}));
}

// A child process saves two contents in turn and is killed at a random moment. The target
// holds one content whole; a temporary left by the kill is complete when it has a name at
// all (the unnamed file gets its name only after its data reached the disk), and the next
// save leaves none.
TEST_P(AtomicSaveKindTest, ASaveKilledAtAnyMomentLeavesTheTargetWholeAndNoDebrisAfterTheNextSave) {
  TemporaryKind kind(GetParam());
  TempDir dir;
  const std::string target = dir.path() + "big.grf";
  const std::size_t size = 2u << 20;
  const std::string first(size, 'a'), second(size, 'b');
  WriteFile(target, first);
  std::mt19937 random(12345);
  auto isWhole = [&](const std::string& bytes) { return bytes == first || bytes == second; };
  for (int round = 0; round < 12; ++round) {
    int started[2];
    ASSERT_EQ(::pipe(started), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      ::close(started[0]);
      if (::write(started[1], "x", 1) != 1) ::_exit(1);
      for (int i = 0;; ++i) {
        try {
          AtomicSave(target, i % 2 ? first : second);
        } catch (...) {
          ::_exit(2);
        }
      }
    }
    ::close(started[1]);
    char x;
    EXPECT_EQ(::read(started[0], &x, 1), 1);
    ::close(started[0]);
    ::usleep(std::uniform_int_distribution<unsigned>(0, 150000)(random));
    ::kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(::waitpid(child, &status, 0), child);
    EXPECT_TRUE(WIFSIGNALED(status)) << "round " << round;
    EXPECT_TRUE(isWhole(ReadFile(target))) << "round " << round;
    for (const std::string& name : FolderEntries(dir.path())) {
      if (GetParam() && name != "big.grf") {
        EXPECT_TRUE(isWhole(ReadFile(dir.path() + name))) << name;
      }
    }
    AtomicSave(target, first);
    EXPECT_EQ(FolderEntries(dir.path()), std::vector<std::string>{"big.grf"}) << "round " << round;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, AtomicSaveKindTest, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? std::string("unnamed") : std::string("named");
                         });

}  // namespace
}  // namespace tavrin
