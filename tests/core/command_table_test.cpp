#include "core/command_table.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/app.h"
#include "platform/failure.h"
#include "tests/support/cases.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

// A 21-byte command record: key, code, data number, second number, further characters.
std::string Record(const char* key, const char* code, const char* dataNumber, const char* second,
                   std::string further = "") {
  further.resize(6, ' ');
  return std::string(key) + " " + code + " " + dataNumber + " " + second + further + "\r\n";
}

// Kind 1 holds records 1 to 5, kind 2 records 6 to 8; kind 3 has no index record. Group 30
// is the last group of kind 1 and is followed by kind 2's first record (group 31); kind 2's
// group 30 runs to the end of the file.
class CommandTableTest : public ::testing::Test {
 protected:
  CommandTableTest() {
    test::WriteFile(rig.file("command.idx"), "00001 00005\r\n00006 00008\r\n");
    test::WriteFile(rig.file("command.dat"),
                    Record("1001", "02", "00", "00") + Record("2101", "10", "00", "01") +
                        Record("2102", "11", "01", "02") + Record("2103", "12", "05", "07", "ABCDEF") +
                        Record("3001", "20", "00", "00") +  // kind 2 from here
                        Record("3101", "30", "00", "00") + Record("3001", "21", "10", "00") +
                        Record("3002", "22", "11", "00"));
  }
  void setKind(int kind) { rig.app->core.ModelKind = kind; }
  test::Rig rig;
};

std::vector<std::string> Codes(const FormCommands& list) {
  std::vector<std::string> codes;
  for (const auto& e : list) codes.push_back(CommandCode(e));
  return codes;
}

// Runs the load; the codes of its entries, or the failure number as text.
std::vector<std::string> CodesOrFailure(const std::function<FormCommands()>& load) {
  try {
    return Codes(load());
  } catch (const RuntimeFailure& f) {
    return {"failure " + std::to_string(f.number())};
  }
}

TEST_F(CommandTableTest, EntriesAreTheRecordFromItsSixthCharacter) {
  FormCommands list = CommandGroupLoad(*rig.app, "21", 3);
  ASSERT_EQ(list.size(), 3u);
  EXPECT_EQ(list[2], "12 05 07ABCDEF\r\n");
  EXPECT_EQ(CommandCode(list[2]), "12");
  EXPECT_EQ(DataNumber(list[2]), "05");
  EXPECT_EQ(SecondNumber(list[2]), "07");
  EXPECT_EQ(std::string(ExecuteCode), "1EA5");
}

// A group load ("group", capacity n) or a fixed-count load ("fixed", count n).
struct LoadCase {
  int kind;
  std::string how;
  const char* key;
  int n;
  std::vector<std::string> expected;
};

class LoadTest : public CommandTableTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, Rule) {
  const LoadCase& c = GetParam();
  setKind(c.kind);
  EXPECT_EQ(CodesOrFailure([&] {
              return c.how == "group" ? CommandGroupLoad(*rig.app, c.key, static_cast<std::size_t>(c.n))
                                      : CommandFixedCountLoad(*rig.app, c.key, c.n);
            }),
            c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Loads, LoadTest,
    ::testing::Values(LoadCase{1, "group", "21", 3, {"10", "11", "12"}},
                      LoadCase{1, "group", "21", 2, {"failure 9"}},  // one record more than the list holds
                      LoadCase{1, "group", "30", 4, {"20"}},         // the next kind's first record ends it
                      LoadCase{2, "group", "30", 4, {"21", "22"}},   // the end of the file ends it
                      LoadCase{2, "group", "21", 4, {"failure 9"}},  // only in another kind's range
                      LoadCase{1, "group", "40", 4, {"failure 9"}},  // nowhere
                      LoadCase{3, "group", "21", 4, {"failure 62"}},
                      LoadCase{1, "fixed", "2102", 3, {"11", "12", "20"}},  // whatever the keys that follow
                      LoadCase{1, "fixed", "3001", 2, {"20", "30"}},        // not limited by the kind's range
                      LoadCase{2, "fixed", "3002", 2, {"failure 62"}},      // past the end of the file
                      LoadCase{2, "fixed", "2102", 1, {"failure 9"}}),      // key outside the kind's range
    test::CaseName());

TEST_F(CommandTableTest, SingleKeyComesFromTheKindsOwnRange) {
  EXPECT_EQ(CommandCode(CommandSingleKeyLoad(*rig.app, "3001")), "20");
  setKind(2);
  EXPECT_EQ(CommandCode(CommandSingleKeyLoad(*rig.app, "3001")), "21");
  try {
    CommandSingleKeyLoad(*rig.app, "1001");  // kind 1 has it, kind 2 does not
    ADD_FAILURE() << "another kind's record was taken";
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(f.number(), kSubscriptOutOfRange);
  }
}

TEST_F(CommandTableTest, MissingFilesAreFileNotFound) {
  const std::string index = test::ReadFile(rig.file("command.idx"));
  const std::string table = test::ReadFile(rig.file("command.dat"));
  for (const char* name : {"command.idx", "command.dat"}) {
    test::WriteFile(rig.file("command.idx"), index);
    test::WriteFile(rig.file("command.dat"), table);
    std::remove(rig.file(name).c_str());
    EXPECT_EQ(CodesOrFailure([&] { return CommandGroupLoad(*rig.app, "21", 3); }),
              std::vector<std::string>{"failure 53"})
        << name;
  }
}

}  // namespace
}  // namespace tavrin
