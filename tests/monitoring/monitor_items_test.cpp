/*
 * Tests the helpers that build monitor rows. They cover where a unit digit is read in drive memory
 * and which unit it picks, how bus-voltage replies become text, how item data numbers come from a
 * command entry, and how ReadMonitorRows combines these. The unit tests read the digit through a
 * real exchange with the simulated amplifier before passing it to UnitFromDigit. Failures arrive
 * as RuntimeFailure carrying a number.
 */
#include "monitoring/monitor_items.h"

#include <gtest/gtest.h>

#include "core/serial_link.h"
#include "platform/failure.h"
#include "tests/monitoring/monitor_rig.h"
#include "tests/support/cases.h"
#include "tools/ampsim/diagnosis_model.h"

namespace tavrin {
namespace {

// The command entry passed as the memory-read entry throughout these tests.
const char* kMemoryEntry = "04 00 00";

// A unit digit read from the drive memory and the unit it selects ("!" + number: failure).
struct UnitDigitCase {
  int kind, row;
  const char* word;  // the memory word the amplifier holds
  const char* unit;
};
class UnitDigitTest : public ::testing::TestWithParam<UnitDigitCase> {};
TEST_P(UnitDigitTest, DigitSelectsUnitOrFails) {
  const auto& c = GetParam();
  test::Rig rig(c.kind);
  test::FillUnitNames(*rig.app);
  // UnitDigitSourceFor gives the address, digit position and unit table for the row. The memory
  // word is placed at that address before the read.
  auto source = UnitDigitSourceFor(c.kind, c.row);
  ASSERT_TRUE(source);
  rig.amp->model<ampsim::DiagnosisModel>().setWord(source->address, c.word);

  std::string digit = ReadMemoryDigit(*rig.app, kMemoryEntry, source->address, source->position);
  // The read request carries "00" followed by the address.
  EXPECT_EQ(rig.amp->log.back().data, "00" + source->address);
  std::string expected = c.unit;
  // An expected text starting with ! means UnitFromDigit must throw, and the rest of the text is
  // the failure number.
  if (expected[0] == '!') {
    try {
      UnitFromDigit(*rig.app, source->table, digit);
      ADD_FAILURE() << "no failure";
    } catch (const RuntimeFailure& f) {
      EXPECT_EQ(std::to_string(f.number()), expected.substr(1));
    }
  } else {
    EXPECT_EQ(UnitFromDigit(*rig.app, source->table, digit), expected);
  }
}
// On kind 3 the digit is the third of the word, so 0010 gives inch and 0100 gives mm. On kind 8
// the letter B in that place also counts as 0, which gives mm.
INSTANTIATE_TEST_SUITE_P(
    Cases, UnitDigitTest,
    ::testing::Values(UnitDigitCase{1, 14, "0000", "m/min"}, UnitDigitCase{1, 14, "0002", "deg/min"},
                      UnitDigitCase{1, 14, "FFF1", "m/sec"},     // only the fourth digit counts
                      UnitDigitCase{1, 14, "000A", "m/min"},     // a hex letter counts as 0
                      UnitDigitCase{1, 14, "0003", "!9"},        // beyond the speed units
                      UnitDigitCase{3, 0, "0010", "inch"}, UnitDigitCase{3, 2, "0100", "mm"},  // third digit only
                      UnitDigitCase{3, 6, "0010", "inch/min"}, UnitDigitCase{8, 1, "00B0", "mm"},
                      UnitDigitCase{8, 6, "0020", "!9"}),
    test::CaseName());

TEST(UnitDigitSource, OnlyTheListedRowsOfKinds138) {
  // Rows and kinds that are not listed give no source at all.
  EXPECT_FALSE(UnitDigitSourceFor(1, 13));
  EXPECT_FALSE(UnitDigitSourceFor(2, 14));
  EXPECT_FALSE(UnitDigitSourceFor(3, 3));
  EXPECT_FALSE(UnitDigitSourceFor(8, 14));
  EXPECT_FALSE(UnitDigitSourceFor(13, 0));
}

TEST(MemoryDigit, FailedExchangeGivesEmptyTextAfterTheCheckReported) {
  test::Rig rig(1);
  rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');
  EXPECT_EQ(ReadMemoryDigit(*rig.app, kMemoryEntry, "20001E56", 6), "");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  // A failed exchange must not leave the link busy.
  EXPECT_FALSE(rig.app->link().busy());
}

struct BusCase {
  int kind;
  const char* word;
  const char* text;
};
class BusVoltageTest : public ::testing::TestWithParam<BusCase> {};
TEST_P(BusVoltageTest, WordAsIntegerOrTenths) {
  const auto& c = GetParam();
  // Builds a reply frame: STX, the letter A, the four-digit word, ETX and two more characters.
  std::string reply = std::string("\x02") + "A" + c.word + "\x03" + "00";
  EXPECT_EQ(BusVoltageText(c.kind, reply), c.text);
}
// The word is a signed 16-bit value: FFFB is -5, shown in tenths as -.5 with no zero before the
// point. Kinds 9 to 11 use tenths; kinds 5, 12 and 13 show the plain integer.
INSTANTIATE_TEST_SUITE_P(Cases, BusVoltageTest,
                         ::testing::Values(BusCase{10, "0CB2", "325.0"}, BusCase{10, "0000", ".0"},
                                           BusCase{9, "0007", ".7"}, BusCase{11, "FFFB", "-.5"},
                                           BusCase{11, "FF9C", "-10.0"}, BusCase{12, "0136", "310"},
                                           BusCase{5, "FFFF", "-1"}, BusCase{13, "8000", "-32768"}),
                         test::CaseName());

struct NumberCase {
  const char* entry;
  int item;
  const char* number;  // "" when it does not fit
};
class ItemDataNumberTest : public ::testing::TestWithParam<NumberCase> {};
TEST_P(ItemDataNumberTest, BasePlusItemInTwoHexDigits) {
  const auto& c = GetParam();
  // The entry's second field is a hex base. The item is added and the sum is written as two
  // uppercase digits: 0A + 6 = 10 and F8 + 7 = FF, while F8 + 8 = 100 does not fit and gives no
  // value.
  auto n = ItemDataNumber(c.entry, c.item);
  EXPECT_EQ(n.value_or(""), c.number);
}
INSTANTIATE_TEST_SUITE_P(Cases, ItemDataNumberTest,
                         ::testing::Values(NumberCase{"01 00 00", 5, "05"}, NumberCase{"01 0A 00", 6, "10"},
                                           NumberCase{"01 F8 00", 7, "FF"}, NumberCase{"01 F8 00", 8, ""},
                                           NumberCase{"01 ff 00", 0, "FF"}),
                         test::CaseName());

TEST(ItemDataNumber, NonHexBaseIsATypeMismatch) {
  try {
    // G is not a hex digit, so the base cannot be parsed.
    ItemDataNumber("01 G0 00", 0);
    ADD_FAILURE();
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(f.number(), kTypeMismatch);
  }
}

TEST(MonitorRows, Kind3ReadsTheMemoryOncePerUnitRow) {
  test::Rig rig(3);
  test::FillUnitNames(*rig.app);
  rig.amp->model<ampsim::DiagnosisModel>().setWord("20001E08", "0010");
  // On kind 3, count 11 yields twelve rows with one memory read for each of unit rows 0, 1, 2 and
  // 6. Row 7 keeps the unit from the table.
  auto rows = ReadMonitorRows(*rig.app, 11, kMemoryEntry, 16, kNoControlElement);
  ASSERT_TRUE(rows);
  ASSERT_EQ(rows->size(), 12u);
  EXPECT_EQ(rig.amp->log.size(), 4u);
  for (int row : {0, 1, 2}) EXPECT_EQ((*rows)[row].unit, "inch") << row;
  EXPECT_EQ((*rows)[6].unit, "inch/min");
  EXPECT_EQ((*rows)[0].name, "Current position");
  EXPECT_EQ((*rows)[7].unit, "r/min");  // from the table
}

TEST(MonitorRows, MoreRowsThanTheWindowHasFailsBeforeAnyRead) {
  test::Rig rig(1);
  try {
    // Count 16 against a limit of 16 throws the number passed as the last argument, before any
    // exchange.
    ReadMonitorRows(*rig.app, 16, kMemoryEntry, 16, kNoControlElement);
    ADD_FAILURE();
  } catch (const RuntimeFailure& f) {
    EXPECT_EQ(f.number(), kNoControlElement);
  }
  EXPECT_TRUE(rig.amp->log.empty());
}

}  // namespace
}  // namespace tavrin
