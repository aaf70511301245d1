/*
 * Checks the alarm message file. Records have fixed-width fields and are looked up by exact alarm
 * number, and continuation records hold further text lines. Unknown numbers and a missing file
 * give a fallback record.
 */
#include "monitoring/alarm_messages.h"

#include <gtest/gtest.h>

#include "platform/data_files.h"
#include "tests/monitoring/alarm_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

class AlarmMessageFileTest : public ::testing::Test {
 protected:
  AlarmMessageFileTest() {
    // Counting records from 1, 3a is record 2 with its further lines in records 3 and 4. 52 asks
    // for four lines but has only one continuation.
    test::WriteFile(path, test::AlarmRecord("16", " 1", "AL.16", "Encoder error", "No data.   ") +
                              test::AlarmRecord("3a", " 3", "AL.3a", "Lower case", "Line one") +
                              test::ContinuationRecord("Line two   ") + test::ContinuationRecord("Line three") +
                              test::AlarmRecord("50", " 0", "AL.50", "Overload", "Only line") +
                              test::AlarmRecord("52", " 4", "AL.52", "Cut short", "First") +
                              test::ContinuationRecord("Second"));
  }
  test::TempDir dir;
  std::string path = dir.path() + "alarm.dat";
};

TEST_F(AlarmMessageFileTest, LookUpGivesTheRecordAndItsContinuation) {
  AlarmMessageFile file(path);
  AlarmLookup found = LookUpAlarmMessage(file, "3a");
  EXPECT_EQ(found.record.DisplayCode, "AL.3a    ");
  EXPECT_EQ(found.record.Name, "Lower case" + std::string(13, ' '));
  // next is the record after the match, here its first continuation. Each line loses its trailing
  // blanks.
  EXPECT_EQ(found.next, 3);
  EXPECT_EQ(AlarmMessageLines(file, found, found.record.lineCount()),
            (std::vector<std::string>{"Line one", "Line two", "Line three"}));
}

struct LinesCase {
  const char* number;
  std::vector<std::string> lines;
};
class AlarmMessageLinesTest : public AlarmMessageFileTest, public ::testing::WithParamInterface<LinesCase> {};
TEST_P(AlarmMessageLinesTest, LineCountChoosesTheLines) {
  AlarmMessageFile file(path);
  AlarmLookup found = LookUpAlarmMessage(file, GetParam().number);
  EXPECT_EQ(AlarmMessageLines(file, found, found.record.lineCount()), GetParam().lines);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, AlarmMessageLinesTest,
    ::testing::Values(LinesCase{"16", {"No data."}},        // one line, trailing blanks removed
                      LinesCase{"50", {"Only line"}},       // a count of 0 still takes line 1
                      LinesCase{"52", {"First", "Second"}},  // the file ends before line 3
                      LinesCase{"77", {""}}),               // unknown: one empty line
    test::CaseName());

// Matching is case sensitive, so 3A misses 3a. A miss gives AL plus the number padded to 9, a
// 23-blank name and a line count of 0.
TEST_F(AlarmMessageFileTest, ComparisonIsExactAndUnknownNumbersFallBack) {
  AlarmMessageFile file(path);
  for (const char* number : {"3A", "99"}) {
    AlarmLookup found = LookUpAlarmMessage(file, number);
    EXPECT_EQ(found.record.DisplayCode, std::string("AL") + number + "     ") << number;
    EXPECT_EQ(found.record.Name, std::string(23, ' ')) << number;
    EXPECT_EQ(found.record.lineCount(), 0) << number;
  }
}

// A missing file holds no records, looks up as the fallback and is not created by opening it.
TEST(AlarmMessageFile, MissingFileReadsAsEmptyAndIsNotCreated) {
  test::TempDir dir;
  const std::string path = dir.path() + "absent.dat";
  AlarmMessageFile file(path);
  EXPECT_EQ(file.recordCount(), 0);
  EXPECT_EQ(LookUpAlarmMessage(file, "16").record.DisplayCode, "AL16     ");
  EXPECT_FALSE(FileExists(path));
}

}  // namespace
}  // namespace tavrin
