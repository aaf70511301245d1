// Value decoding and encoding of the position data tables, entry checks and formatting.
#include <gtest/gtest.h>

#include "position_tables/table_values.h"
#include "tests/support/cases.h"
#include "tests/support/failure_of.h"

namespace tavrin {
namespace {

struct DecodeCase {
  std::string field;
  bool wholeHex;
  bool hiddenBit;
  std::string text;
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, FieldGivesItsDisplayText) {
  const DecodeCase& c = GetParam();
  EXPECT_EQ(DecodeTableValue(c.field, c.wholeHex, c.hiddenBit).text, c.text) << c.field;
}

INSTANTIATE_TEST_SUITE_P(
    TableValues, DecodeTest,
    ::testing::Values(DecodeCase{"140004D2", false, false, "1.234"},   // signed, three decimals
                      DecodeCase{"13FFFF85", false, false, "-1.23"},   // from 800000 up negative
                      DecodeCase{"10FFFFFF", false, false, "-1"},
                      DecodeCase{"10008000", false, false, "32768"},
                      DecodeCase{"14800000", false, false, "-8388.608"},
                      DecodeCase{"11000005", false, false, "5."},      // code 1: the point after the digits
                      DecodeCase{"1A000005", false, false, "5"},       // a code that is no digit: no point
                      DecodeCase{"00001234", false, false, "1234"},    // hex type: the last 4 digits
                      DecodeCase{"0012ABCD", false, false, "ABCD"},
                      DecodeCase{"0012ABCD", true, false, "12ABCD"},   // the restriction read: all 6
                      DecodeCase{"B0001234", false, false, "1234"},    // "B" reads as 0: no bit set
                      DecodeCase{"B0001234", false, true, "------"},   // but as hex it has bit 3
                      DecodeCase{"9400000A", false, true, "------"},
                      DecodeCase{"5400000A", false, true, "0.010"}),
    test::CaseName());

TEST(TableValues, SignedDigitsThatAreNoHexNumberAreATypeMismatch) {
  EXPECT_EQ(test::FailureOf([] { DecodeTableValue("10GGGGGG"); }), 13);
}

struct EncodeCase {
  std::string cell;
  char attribute;
  std::optional<std::string> field;  // decimal code and 6 hex digits
};

class EncodeTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeTest, CellGivesItsWriteField) {
  const EncodeCase& c = GetParam();
  EXPECT_EQ(EncodeTableValue(c.cell, c.attribute), c.field) << c.cell;
}

INSTANTIATE_TEST_SUITE_P(
    TableValues, EncodeTest,
    ::testing::Values(EncodeCase{"1.234", '1', "40004D2"},
                      EncodeCase{"-12.345", '1', "4FFCFC7"},
                      EncodeCase{"12.5", '3', "200007D"},   // attribute 3 has bit 0
                      EncodeCase{"", '1', std::nullopt},    // no value: never written
                      EncodeCase{"abc", '1', std::nullopt},
                      EncodeCase{"------", '1', std::nullopt},  // the mark of a hidden value
                      EncodeCase{"-", '1', std::nullopt},
                      EncodeCase{".", '1', std::nullopt},
                      EncodeCase{"12abc", '1', "000000C"},  // the number it starts with
                      EncodeCase{"-.5", '1', "2FFFFFB"},
                      EncodeCase{"7", '1', "0000007"},
                      EncodeCase{"8388.607", '1', "47FFFFF"},
                      EncodeCase{"-8388.608", '1', "4800000"},
                      EncodeCase{"8388.608", '1', std::nullopt},    // beyond 24 bits: not sent
                      EncodeCase{"999999.999", '1', std::nullopt},
                      EncodeCase{"1234", '0', "0001234"},           // hex type: the text itself
                      EncodeCase{"", '0', std::nullopt},
                      EncodeCase{"--", '0', std::nullopt},
                      EncodeCase{"12ABCD", '0', "012ABCD"},
                      EncodeCase{"1234567", '0', std::nullopt},     // would lose a digit
                      EncodeCase{"00001234", '0', "0001234"},       // leading zeros beyond the field go
                      EncodeCase{"0000.1234", '0', "5001234"},
                      EncodeCase{"01001234", '0', std::nullopt},
                      EncodeCase{"12G4", '0', std::nullopt},
                      EncodeCase{"1234", 'B', "0001234"}),          // "B": no bit, hex type
    test::CaseName());

struct EntryCase {
  std::string entry;
  std::string cell;
  std::string result;
};

class EntryForCellTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(EntryForCellTest, EntryTakesTheCellsDecimals) {
  const EntryCase& c = GetParam();
  EXPECT_EQ(EntryForCell(c.entry, c.cell), c.result) << c.entry << " into " << c.cell;
}

INSTANTIATE_TEST_SUITE_P(TableValues, EntryForCellTest,
                         ::testing::Values(EntryCase{"7", "0.000", "7.000"},
                                           EntryCase{"5", "0.000", "5.000"},
                                           EntryCase{"12.5", "0.000", "12.500"},
                                           EntryCase{"1.23456", "0.000", "1.234"},     // cut, not rounded
                                           EntryCase{"12.34567", "0.000", "12.345"},
                                           EntryCase{"-1.23456", "0.000", "-1.234"},
                                           EntryCase{".5", "0.000", "0.500"},
                                           EntryCase{"5", ".5", "5.0"},                // a digit before the point
                                           EntryCase{"7", "5", "7"},                   // no point: as typed
                                           EntryCase{"007", "5", "007"}),
                         test::CaseName());

TEST(TableValues, NumbersAndRanges) {
  for (const char* yes : {"0", "-5", "+5", "1.5", ".5", "5.", "-999999.999"}) EXPECT_TRUE(IsNumberText(yes)) << yes;
  for (const char* no : {"", "-", ".", "1.2.3", "1e3", " 5", "5 ", "abc", "1,5"}) EXPECT_FALSE(IsNumberText(no)) << no;

  EXPECT_TRUE(LeadingValueWithin("999999.999", "-999999.999", "999999.999"));
  EXPECT_FALSE(LeadingValueWithin("999999.9991", "-999999.999", "999999.999"));
  EXPECT_TRUE(LeadingValueWithin("-999999.999", "-999999.999", "999999.999"));
  EXPECT_TRUE(LeadingValueWithin("12.5", "0", "20000"));
  EXPECT_TRUE(LeadingValueWithin("abc", "0", "4600"));  // no leading number: 0
  EXPECT_FALSE(LeadingValueWithin("abc", "100", "450"));
  EXPECT_FALSE(LeadingValueWithin("451", "100", "450"));

  // A text that is a value of neither kind is not written whatever the amplifier says.
  for (const char* yes : {"0", "-1.5", "ABCD", "12abc", " 7"}) EXPECT_TRUE(HoldsAnyTableValue(yes)) << yes;
  for (const char* no : {"", "------", "--", "-", ".", "xyz"}) EXPECT_FALSE(HoldsAnyTableValue(no)) << no;

  EXPECT_EQ(ZeroTextLike("12.345"), "0.000");
  EXPECT_EQ(ZeroTextLike("12."), "0.");
  EXPECT_EQ(ZeroTextLike("12"), "0");
  EXPECT_EQ(ZeroTextLike(""), "0");

  EXPECT_EQ(RowNumberText(0), "00");
  EXPECT_EQ(RowNumberText(10), "0A");
  EXPECT_EQ(RowNumberText(255), "FF");
  EXPECT_EQ(test::FailureOf([] { RowNumberText(256); }), 6);  // a third digit would shift the fields
}

}  // namespace
}  // namespace tavrin
