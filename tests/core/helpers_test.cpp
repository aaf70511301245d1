/*
 * Exercises the core's text and number helpers: digit and hex checks, numeric input and value
 * range checks, decimal point insertion, one-based text primitives, and rounding from decimal
 * text. Most rules are table-driven through parameterized suites named by test::CaseName, so a new
 * case is one more row. Thrown failures are compared through the number FailureOf returns for the
 * wrapped call.
 */
#include "core/helpers.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/support/cases.h"
#include "tests/support/failure_of.h"

namespace tavrin {
namespace {

using test::FailureOf;

// Both checks look at only the first n characters, so "12a" with n 2 passes; an n beyond the
// text's length is kInvalidArgument rather than a short read.
TEST(Helpers, CharacterClassChecks) {
  EXPECT_EQ(HasNonDigit("123", 3), 0);
  EXPECT_EQ(HasNonDigit("12a", 2), 0);
  EXPECT_EQ(HasNonDigit("12a", 3), 1);
  EXPECT_EQ(HasNonDigit("", 0), 0);
  EXPECT_EQ(HasNonHexDigit("1a", 2), 1);  // lower case lies above "F"
  EXPECT_EQ(HasNonHexDigit("1:", 2), 0);  // a colon lies below "F"
  // The check accepts any character from "0" to "F", so "-", below "0", fails while ":", between
  // "9" and "A", passes.
  EXPECT_EQ(HasNonHexDigit("-1", 2), 1);
  EXPECT_EQ(HasNonHexDigit("FF", 2), 0);
  EXPECT_EQ(FailureOf([] { HasNonDigit("12", 3); }), kInvalidArgument);
  EXPECT_EQ(FailureOf([] { HasNonHexDigit("12", 3); }), kInvalidArgument);
}

// One CheckNumericInput case: the text, the inclusive bounds and the expected result, 1 for
// rejected and 0 for accepted.
struct NumericCase {
  const char* s;
  int lo, hi, expected;
};
class CheckNumericInputTest : public ::testing::TestWithParam<NumericCase> {};
TEST_P(CheckNumericInputTest, Rule) {
  const auto& c = GetParam();
  EXPECT_EQ(CheckNumericInput(c.s, c.lo, c.hi), c.expected) << c.s;
}
// "100" at the upper bound passes and empty text passes; a leading space, a fraction and a value
// far past int range are rejected, not trimmed, truncated or wrapped.
INSTANTIATE_TEST_SUITE_P(Cases, CheckNumericInputTest,
                         ::testing::Values(NumericCase{"", 0, 100, 0}, NumericCase{"-5", -10, 10, 1},
                                           NumericCase{"101", 0, 100, 1}, NumericCase{"100", 0, 100, 0},
                                           NumericCase{"5", 10, 100, 1}, NumericCase{"1.5", 0, 100, 1},
                                           NumericCase{" 5", 0, 100, 1},
                                           NumericCase{"99999999999999999999999", 0, 100, 1}), test::CaseName());

// n is the digit count after any sign plus the point's place: the text is zero-padded in place to
// n digits, then the point goes before the last n-1, e.g. "5" with 3 pads to "005" and gives
// "0.05".
struct PointCase {
  const char* s;
  int n;
  const char* result;
  const char* padded;
};
class InsertDecimalPointTest : public ::testing::TestWithParam<PointCase> {};
TEST_P(InsertDecimalPointTest, PadsAndInserts) {
  const auto& c = GetParam();
  std::string s = c.s;
  EXPECT_EQ(InsertDecimalPoint(s, c.n), c.result);
  // The argument is changed in place; text already n digits long or longer stays as it was.
  EXPECT_EQ(s, c.padded);
}
INSTANTIATE_TEST_SUITE_P(Cases, InsertDecimalPointTest,
                         ::testing::Values(PointCase{"12345", 3, "123.45", "12345"}, PointCase{"5", 3, "0.05", "005"},
                                           PointCase{"-5", 3, "-0.05", "-005"}, PointCase{"0", 3, "0.00", "000"},
                                           PointCase{"-12345", 3, "-123.45", "-12345"},
                                           PointCase{"7", 1, "7.", "7"}, PointCase{"123", 3, "1.23", "123"}), test::CaseName());

// The field is eight hex characters; its last six are the value, and outside is the expected
// result of the check.
struct RangeCase {
  const char* field;
  const char* range;
  bool outside;
};
class CheckValueRangeTest : public ::testing::TestWithParam<RangeCase> {};
TEST_P(CheckValueRangeTest, Rule) {
  const auto& c = GetParam();
  EXPECT_EQ(CheckValueRange(c.field, c.range), c.outside) << c.field << " " << c.range;
}
// Trace of the first row: 0x12C is 300, and "-10.0-50.0" with one decimal scales to -100..500, so
// it is inside, while 0x1F5 (501) is outside.
INSTANTIATE_TEST_SUITE_P(
    Cases, CheckValueRangeTest,
    ::testing::Values(RangeCase{"1100012C", "-10.0-50.0", false},  // 300 within -100..500
                      RangeCase{"110001F5", "-10.0-50.0", true},   // 501
                      RangeCase{"11FFFF9C", "-10.0-50.0", false},  // -100
                      RangeCase{"11FFFF9B", "-10.0-50.0", true},   // -101
                      RangeCase{"000000A5", "0000-00FFh", false}, RangeCase{"00000101", "0000-0111h", false},
                      RangeCase{"00000120", "0000-0111h", true},   // fifth digit 2 above 1
                      RangeCase{"01000120", "0000-0111h", false},  // decimals digit set: no check
                      RangeCase{"10008000", "0-40000", false},     // 008000 is 32768, not negative
                      RangeCase{"10800000", "0-40000", true},      // 800000 is negative
                      RangeCase{"B00001F5", "-10.0-50.0", true},   // attribute B: signed and not shown
                      RangeCase{"A00000A5", "0000-00FFh", false}),
    test::CaseName());

// A range without a separator, or whose two bounds differ in their count of decimals, is
// kInvalidArgument; HexOutOfRange wants a value as long as its bounds.
TEST(Helpers, CheckValueRangeFailures) {
  EXPECT_EQ(FailureOf([] { CheckValueRange("10000001", "100"); }), kInvalidArgument);
  EXPECT_EQ(FailureOf([] { CheckValueRange("10000001", "0-10.00"); }), kInvalidArgument);
  EXPECT_EQ(FailureOf([] { CheckValueRange("10000001", "-10-50.0"); }), kInvalidArgument);
  EXPECT_EQ(FailureOf([] { CheckValueRange("10000001", "10-50.0"); }), kInvalidArgument);
  EXPECT_EQ(FailureOf([] { CheckValueRange("00000001", "0-1234567h"); }), 0);
  EXPECT_EQ(FailureOf([] { HexOutOfRange("00", "FF", "000"); }), kInvalidArgument);
}

// Positions are one-based: MidText with length 0 runs to the end, and a start past the text gives
// "". FindText gives the one-based position of the first match at or after the start, 0 for none.
TEST(Helpers, TextPrimitives) {
  EXPECT_EQ(MidText("PQRSTU", 3, 0), "RSTU");
  EXPECT_EQ(MidText("PQR", 2, 5), "QR");
  EXPECT_EQ(MidText("PQR", 4, 1), "");
  EXPECT_EQ(FindText(4, "A-B-C", "-"), 4);
  EXPECT_EQ(FindText(5, "A-B-C", "-"), 0);
  EXPECT_EQ(FindText(1, "A-B-C", "-"), 2);
  EXPECT_EQ(TextLength("abc"), 3);
  EXPECT_EQ(FailureOf([] { MidText("abc", 0, 1); }), kInvalidArgument);
  EXPECT_EQ(FailureOf([] { MidText("abc", 1, -1); }), kInvalidArgument);
  EXPECT_EQ(FailureOf([] { FindText(0, "abc", "a"); }), kInvalidArgument);
  EXPECT_EQ(FailureOf([] { TextLength(std::string(40000, 'x')); }), kOverflow);
}

// Ties go to the even neighbour, also below zero, so -2.5 rounds to -2.
TEST(Helpers, NumbersRoundHalfToEvenWithoutBinaryFractions) {
  EXPECT_EQ(RoundHalfEven(2.5), 2);
  EXPECT_EQ(RoundHalfEven(3.5), 4);
  EXPECT_EQ(RoundHalfEven(-2.5), -2);
  // DecimalValue rounds the decimal text itself: " -7.5x" skips the space, stops at "x" and rounds
  // -7.5 to even -8; text with no number gives 0.
  EXPECT_EQ(DecimalValue("2.5"), 2);
  EXPECT_EQ(DecimalValue("3.5"), 4);
  EXPECT_EQ(DecimalValue("2.51"), 3);
  EXPECT_EQ(DecimalValue(" -7.5x"), -8);
  EXPECT_EQ(DecimalValue("abc"), 0);
  EXPECT_EQ(DecimalValue("12345"), 12345);
  // Spaces around the number are allowed, but any other trailing character gives nullopt.
  EXPECT_EQ(ParseInteger(" 1 "), 1);
  EXPECT_EQ(ParseInteger("1a"), std::nullopt);
  // Six hex digits are read as a signed 24-bit value: "800000" is the lowest, -8388608.
  EXPECT_EQ(SignedFromHex("FFFFFF"), -1);
  EXPECT_EQ(SignedFromHex("7FFFFF"), 8388607);
  EXPECT_EQ(SignedFromHex("800000"), -8388608);
  EXPECT_EQ(ToHex(0x31, 8), "00000031");
  EXPECT_EQ(FailureOf([] { DecimalValue16("40000"); }), kOverflow);
}

}  // namespace
}  // namespace tavrin
