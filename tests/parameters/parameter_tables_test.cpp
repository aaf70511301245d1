#include "parameters/parameter_tables.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/parameters/parameter_test_support.h"
#include "tests/support/cases.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

struct WalkCase {
  int kind;
  WalkRule rule;
  std::string classLetter;
  std::string subtype;
  std::vector<std::string> fields;  // number fields; each record's initial value is its field
  std::vector<std::string> picked;  // the record picked for the numbers 0, 1, ...; "" = file ended
};

class ParameterWalkTest : public ::testing::TestWithParam<WalkCase> {};

TEST_P(ParameterWalkTest, PicksTheRecordOfEachNumber) {
  const WalkCase& c = GetParam();
  test::Rig rig(c.kind);
  std::string dat;
  for (const auto& f : c.fields) dat += test::ParameterRecordBytes(f, "Name " + f, "", "0-9", f);
  test::WriteFile(rig.file("paramet.dat"), dat);
  ParameterTable table(*rig.app);
  ParameterWalk walk(table, 1, c.kind, c.rule, c.classLetter, c.subtype);
  std::vector<std::string> picked;
  for (int i = 0; i < static_cast<int>(c.picked.size()); ++i) {
    auto r = walk.next(i);
    picked.push_back(r ? TrimRight(r->initial) : "");
  }
  EXPECT_EQ(picked, c.picked);
}

const std::vector<std::string> kClassVariantFirst = {"0N", "1N", "2N", "3N", "4N", "5B", "5N", "6N"};
const std::vector<std::string> kCommonFirst = {"0N", "1N", "2N", "3N", "4N", "5N", "5B", "6N"};

INSTANTIATE_TEST_SUITE_P(
    Cases, ParameterWalkTest,
    ::testing::Values(
        // a class variant before the common record: each class gets its own; the common
        // record is passed over when the next number is looked for
        WalkCase{1, WalkRule::ReadAll, "N", "", kClassVariantFirst, {"0N", "1N", "2N", "3N", "4N", "5N", "6N"}},
        WalkCase{1, WalkRule::ReadAll, "B", "", kClassVariantFirst, {"0N", "1N", "2N", "3N", "4N", "5B", "6N"}},
        // the common record first: every class gets it
        WalkCase{1, WalkRule::ReadAll, "B", "", kCommonFirst, {"0N", "1N", "2N", "3N", "4N", "5N", "6N"}},
        // a number without an applicable record takes the next one; then the file ends
        WalkCase{2, WalkRule::ReadAll, "M", "", {"0N", "1S", "2N"}, {"0N", "2N", ""}},
        // subtypes with the class or the common letter
        WalkCase{3, WalkRule::ReadAll, "N", "P", {"0NRP", "1NR", "1NP", "2BP", "2NP"}, {"0NRP", "1NP", "2NP"}},
        WalkCase{3, WalkRule::ReadAll, "B", "R", {"0NRP", "1NR", "1NP", "2BR", "2NR"}, {"0NRP", "1NR", "2BR"}},
        // newer kinds: one record per number, letters not looked at
        WalkCase{5, WalkRule::ReadAll, "N", "", {"0", "1B", "7", "3"}, {"0", "1B", "7", "3", ""}},
        // initial values of kind 8: the next record, or the one after it
        WalkCase{8, WalkRule::InitialValues, "", "P", {"0NRP", "1NR", "1NP", "2NRP"}, {"0NRP", "1NP", "2NRP"}},
        WalkCase{8, WalkRule::InitialValues, "", "R", {"0NRP", "1NR", "1NP", "2NRP"}, {"0NRP", "1NR", "2NRP"}},
        // the changed list of kind 3 looks at the subtype only
        WalkCase{3, WalkRule::ChangedList, "N", "R", {"0NRP", "1BR", "1NR", "2NRP"}, {"0NRP", "1BR", "2NRP"}},
        WalkCase{8, WalkRule::ChangedList, "N", "P", {"0NRP", "1NR", "1NP", "2NRP"}, {"0NRP", "1NP", "2NRP"}}),
    test::CaseName());

TEST(ParameterTables, IndexAndDefinitionRecords) {
  test::Rig rig(13);
  test::WriteFile(rig.file("paramet.idx"), std::string(12 * 7, ' ') + "  642\r\n");
  EXPECT_EQ(ParameterFirstRecord(*rig.app), 642);
  test::WriteFile(rig.file("paramet.idx"), std::string(12 * 7, ' ') + "  x42\r\n");
  EXPECT_THROW(ParameterFirstRecord(*rig.app), RuntimeFailure);

  std::string def(12 * 11, ' ');
  test::WriteFile(rig.file("paradef.dat"), def + "11930    \r\n");
  ParameterDefRecord d = ReadParameterDef(*rig.app);
  EXPECT_EQ(d.offlineCount, 119);
  EXPECT_EQ(d.special[0], "30 ");
  EXPECT_EQ(d.special[1], "");
}

}  // namespace
}  // namespace tavrin
