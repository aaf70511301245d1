#include "parameters/value_coding.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

struct DecodeCase {
  std::string field;
  int kind;
  std::string text;
};

class DecodeValueTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeValueTest, ShowsTheFieldAsTheGridDoes) {
  EXPECT_EQ(DecodeValue(GetParam().field, GetParam().kind), GetParam().text);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DecodeValueTest,
    ::testing::Values(
        // signed decimals, 24-bit two's complement, decimal places
        DecodeCase{"13FFFFFF", 1, "-0.01"}, DecodeCase{"13000005", 1, "0.05"}, DecodeCase{"13000000", 1, "0.00"},
        DecodeCase{"100004D2", 1, "1234"}, DecodeCase{"10008000", 1, "32768"}, DecodeCase{"1000FFFF", 1, "65535"},
        DecodeCase{"10800000", 1, "-8388608"}, DecodeCase{"107FFFFF", 1, "8388607"},
        DecodeCase{"11000007", 1, "7."}, DecodeCase{"1300BC61", 5, "482.25"},
        DecodeCase{"9200000C", 6, "1.2"},  // hidden, still decoded
        // hex text: last four digits, three for kind 4
        DecodeCase{"0000001A", 1, "001A"}, DecodeCase{"0000001A", 4, "01A"},
        DecodeCase{"20ABCDEF", 7, "CDEF"},
        // "F" padding is leading only; a value of all "F" keeps its last digit
        DecodeCase{"02FFF123", 1, "123"}, DecodeCase{"01FF1F2F", 13, "1F2F"},
        DecodeCase{"01FFFFFF", 13, "F"}, DecodeCase{"01FFFFF0", 13, "0"},
        // a decimal-places character that is not a digit gives no point
        DecodeCase{"1A000005", 1, "5"}, DecodeCase{"1:000005", 1, "5"},
        // a field cut short shows what it holds
        DecodeCase{"1300", 1, "0.00"}, DecodeCase{"10FF", 1, "-1"}, DecodeCase{"13", 1, ""},
        DecodeCase{"", 1, ""}, DecodeCase{"00001A", 1, "001A"},
        // value digits that are no hex digits are shown as received
        DecodeCase{"1300XY12", 1, "00XY12"}),
    test::CaseName());

struct EncodeCase {
  std::string cell;
  std::string attributePair;
  std::optional<std::string> sent;  // decimal-places digit and 6 hex digits
};

class EncodeValueTest : public ::testing::TestWithParam<EncodeCase> {};

TEST_P(EncodeValueTest, GivesTheWriteFieldOrNothing) {
  EXPECT_EQ(EncodeValue(GetParam().cell, GetParam().attributePair), GetParam().sent);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EncodeValueTest,
    ::testing::Values(
        EncodeCase{"-0.05", "13", "3FFFFFB"}, EncodeCase{"12.0", "13", "2000078"},
        EncodeCase{"1234", "10", "00004D2"}, EncodeCase{"7.", "11", "1000007"},
        EncodeCase{"12.345", "14", "4003039"},  // exact: not 12344
        EncodeCase{"8388607", "10", "07FFFFF"}, EncodeCase{"-8388608", "10", "0800000"},
        EncodeCase{"1A", "00", "000001A"}, EncodeCase{"001A", "20", "000001A"},
        EncodeCase{"123", "02", "2FFF123"}, EncodeCase{"1F2F", "01", "1FF1F2F"},
        // nothing may be sent for these
        EncodeCase{"", "10", std::nullopt}, EncodeCase{"", "00", std::nullopt},
        EncodeCase{"8388608", "10", std::nullopt}, EncodeCase{"-8388609", "10", std::nullopt},
        EncodeCase{"99999999999", "10", std::nullopt}, EncodeCase{"12a", "10", std::nullopt},
        EncodeCase{"-", "10", std::nullopt}, EncodeCase{"1.2.3", "13", std::nullopt},
        EncodeCase{"0.000000001", "13", std::nullopt},
        EncodeCase{"12G", "00", std::nullopt}, EncodeCase{"00a0", "00", std::nullopt},
        EncodeCase{"1234567", "00", std::nullopt}, EncodeCase{"-1A", "00", std::nullopt},
        EncodeCase{"1A.", "00", std::nullopt}),
    test::CaseName());

TEST(ValueCoding, DecodedValuesWriteBackToTheSameField) {
  for (const char* field : {"13FFFFFB", "10800000", "107FFFFF", "14003039", "02FFF123", "01FF1F2F", "0000ABCD"}) {
    std::string shown = DecodeValue(field, 1);
    EXPECT_EQ(EncodeValue(shown, std::string(field, 2)), std::string(field + 1)) << field;
  }
}

TEST(ValueCoding, GetLeadingNumber) {
  EXPECT_EQ(GetLeadingNumber("12NB"), 12);
  EXPECT_EQ(GetLeadingNumber("7"), 7);
  EXPECT_EQ(GetLeadingNumber("N12"), 0);
  EXPECT_EQ(GetLeadingNumber(""), 0);
  EXPECT_THROW(GetLeadingNumber("99999"), RuntimeFailure);
}

struct RangeCase {
  std::string value;
  std::string range;
  bool passes;
};

class SettingRangeTest : public ::testing::TestWithParam<RangeCase> {};

TEST_P(SettingRangeTest, DecidesWhetherTheValuePasses) {
  EXPECT_EQ(InSettingRange(GetParam().value, GetParam().range), GetParam().passes);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SettingRangeTest,
    ::testing::Values(
        RangeCase{"-5", "-10-10", true}, RangeCase{"1.5", "-10-10", true}, RangeCase{"-10", "-10-10", true},
        RangeCase{"10", "-10-10", true}, RangeCase{"11", "-10-10", false}, RangeCase{"-11", "-10-10", false},
        RangeCase{"1.2.3", "-10-10", false}, RangeCase{"12a", "-10-10", false},
        // a leading "-" does not skip the character check
        RangeCase{"-5x", "-10-10", false}, RangeCase{"-", "-10-10", false}, RangeCase{".", "0-10", false},
        // exact decimal comparison at the bounds
        RangeCase{"12.345", "0.000-12.345", true}, RangeCase{"12.346", "0.000-12.345", false},
        RangeCase{"0.1", "0.1-100.0", true}, RangeCase{"0.09", "0.1-100.0", false},
        RangeCase{"-10.00", "-10.00-10.00", true}, RangeCase{"99999999999999999999", "0-10", false},
        // hex ranges compare digit by digit
        RangeCase{"00A0", "0000-FFFFh", true}, RangeCase{"00a0", "0000-FFFFh", false},
        RangeCase{"0101", "0000-0111h", true}, RangeCase{"0120", "0000-0111h", false},
        RangeCase{"00:0", "0000-FFFFh", false}, RangeCase{"", "0000-FFFFh", false},
        // a value longer than the bounds, or a range without a separator, never passes
        RangeCase{"00000", "0000-FFFFh", false}, RangeCase{"5", "10", false}, RangeCase{"5", "", false}),
    test::CaseName());

struct EntryCase {
  std::string entry;
  std::string cell;
  std::string range;
  bool special;
  std::string normalised;
};

class NormaliseEntryTest : public ::testing::TestWithParam<EntryCase> {};

TEST_P(NormaliseEntryTest, BringsTheEntryToTheRowsFormat) {
  const EntryCase& c = GetParam();
  EXPECT_EQ(NormaliseEntry(c.entry, c.cell, c.range, c.special), c.normalised);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, NormaliseEntryTest,
    ::testing::Values(
        // decimals from the cell
        EntryCase{"2.345", "1.50", "0.00-50.00", false, "2.34"}, EntryCase{"3", "1.50", "0.00-50.00", false, "3.00"},
        EntryCase{"-.5", "1.50", "-9.00-9.00", false, "-0.50"}, EntryCase{"-0", "1.50", "-9.00-9.00", false, "0.00"},
        EntryCase{"007.5", "1.50", "0.00-50.00", false, "7.50"}, EntryCase{"12", "7.", "0-99", false, "12."},
        EntryCase{"abc", "1.50", "0.00-50.00", false, "ABC"},
        // whole numbers, halves to even
        EntryCase{"12.7", "10", "0-100", false, "13"}, EntryCase{"12.5", "10", "0-100", false, "12"},
        EntryCase{"13.5", "10", "0-100", false, "14"}, EntryCase{"ABC", "10", "0-100", false, "0"},
        EntryCase{"-2.5", "10", "-9-9", false, "-2"},
        // hex rows: the cell's width
        EntryCase{"a", "0001", "0000-FFFFh", false, "000A"}, EntryCase{"12345", "0001", "0000-FFFFh", false, "1234"},
        EntryCase{"f", "01A", "000-FFFh", false, "00F"},
        // special rows are left as typed (upper-cased)
        EntryCase{"1a", "0", "00-1Fh", true, "1A"}, EntryCase{"12.5", "10", "0-100", true, "12.5"}),
    test::CaseName());

TEST(ValueCoding, UpperCasesOnlySingleByteLetters) {
  // B1 is a single-byte katakana; 83 62 is a double-byte character whose trail byte is "b".
  EXPECT_EQ(UpperAscii("ab\xb1z"), "AB\xb1Z");
  EXPECT_EQ(UpperAscii("a\x83\x62" "b"), "A\x83\x62" "B");
}

}  // namespace
}  // namespace tavrin
