// The number rules of the graphs: scaling of raw samples, the formats of the files and of
// the statistics, and the statistics themselves.
#include "graphs/graph_data.h"

#include <gtest/gtest.h>

#include <cmath>

#include "tests/support/cases.h"
#include "tests/support/failure_of.h"

namespace tavrin {
namespace {

// One row of the scaling table: a code, a raw reading, and the scaled value or no value at all.
struct ScaleCase {
  std::string code;
  double raw;
  Sample expected;
};

class ScaleAnalogValueTest : public ::testing::TestWithParam<ScaleCase> {};

// The cases give each code's rule. 80, 82 and 83 keep the reading, and 81 and 84 divide by ten
// (1234 gives 123.4, 5 gives 0.5). 85 multiplies by 1.125 (1000 gives 1125) and 86 by four (32767
// gives 131068). 87, a code with a leading space and the empty code give no value, so the code is
// matched exactly.
TEST_P(ScaleAnalogValueTest, ScalesByTheExactCode) {
  const ScaleCase& c = GetParam();
  Sample v = ScaleAnalogValue(c.code, c.raw);
  // Presence is compared first, so an unexpected empty result fails here and is never dereferenced
  // below.
  ASSERT_EQ(v.has_value(), c.expected.has_value());
  if (v) {
    EXPECT_DOUBLE_EQ(*v, *c.expected);
  }
}

INSTANTIATE_TEST_SUITE_P(Codes, ScaleAnalogValueTest,
                         ::testing::Values(ScaleCase{"80", 1234, 1234.0}, ScaleCase{"82", -7, -7.0},
                                           ScaleCase{"81", 1234, 123.4}, ScaleCase{"81", -32768, -3276.8},
                                           ScaleCase{"84", 5, 0.5}, ScaleCase{"85", 1000, 1125.0},
                                           ScaleCase{"86", -3, -12.0}, ScaleCase{"86", 32767, 131068.0},
                                           ScaleCase{"83", 7, 7.0}, ScaleCase{"87", 7, std::nullopt},
                                           ScaleCase{" 80", 7, std::nullopt}, ScaleCase{"", 7, std::nullopt}),
                         test::CaseName());

// The four spellings of one value. General. Two decimals with no leading zero (0.5 gives ".50", 0
// gives ".00"). Up to two decimals, keeping the point ("1125.", "."). One or two decimals with a
// leading zero ("0.0", "1125.0").
struct FormatCase {
  double value;
  std::string general, twoDecimals, upToTwo, oneOrTwo;
};

class NumberFormatTest : public ::testing::TestWithParam<FormatCase> {};

TEST_P(NumberFormatTest, WritesTheFileAndStatisticsFormats) {
  const FormatCase& c = GetParam();
  EXPECT_EQ(GeneralNumber(c.value), c.general);
  EXPECT_EQ(TwoDecimals(c.value), c.twoDecimals);
  EXPECT_EQ(UpToTwoDecimals(c.value), c.upToTwo);
  EXPECT_EQ(OneOrTwoDecimals(c.value), c.oneOrTwo);
}

INSTANTIATE_TEST_SUITE_P(Values, NumberFormatTest,
                         ::testing::Values(FormatCase{-3276.8, "-3276.8", "-3276.80", "-3276.8", "-3276.8"},
                                           FormatCase{1125, "1125", "1125.00", "1125.", "1125.0"},
                                           FormatCase{0.5, "0.5", ".50", ".5", "0.5"},
                                           FormatCase{-0.5, "-0.5", "-.50", "-.5", "-0.5"},
                                           FormatCase{1.7777777, "1.7777777", "1.78", "1.78", "1.78"},
                                           FormatCase{-710, "-710", "-710.00", "-710.", "-710.0"},
                                           FormatCase{150.5, "150.5", "150.50", "150.5", "150.5"},
                                           FormatCase{0, "0", ".00", ".", "0.0"},
                                           FormatCase{2.6457513, "2.6457513", "2.65", "2.65", "2.65"}),
                         test::CaseName());

// Leading spaces are skipped and a plus sign is read. A text with no digits, including one of all
// spaces, reads as 0.
TEST(LeadingNumber, ReadsSignDigitsAndOnePointAndIgnoresTheRest) {
  EXPECT_DOUBLE_EQ(LeadingNumber("  -12.5abc"), -12.5);
  EXPECT_DOUBLE_EQ(LeadingNumber(".50           "), 0.5);
  EXPECT_DOUBLE_EQ(LeadingNumber("1.2.3"), 1.2);
  EXPECT_DOUBLE_EQ(LeadingNumber("              "), 0);
  EXPECT_DOUBLE_EQ(LeadingNumber("abc"), 0);
  EXPECT_DOUBLE_EQ(LeadingNumber("+7 "), 7);
}

// A negative divisor is accepted; only the empty and the zero captions fail, each with its own
// number.
TEST(CaptionDivisor, IsAFailureForNoNumberAndForZero) {
  EXPECT_EQ(test::FailureOf([] { CaptionDivisor(""); }), 13);
  EXPECT_EQ(test::FailureOf([] { CaptionDivisor("0"); }), 11);
  EXPECT_DOUBLE_EQ(CaptionDivisor("-500"), -500);
}

// Labels 0 and 5 start the line for each channel, and labels 1 to 4 sit before the four figures.
// Samples round half to even, so 1.4, 2.5 and 3.5 give 1, 2 and 4: max 4, min 1, the average 7/3
// shown as 2.0, and rms sqrt(21/3) = 2.65.
TEST(StatisticsLine, RoundsEachSampleAndJoinsTheLabels) {
  const std::array<std::string, 6> labels{"CH1", " max ", " min ", " avg ", " rms ", "CH2"};
  std::array<Sample, 3> samples{1.4, 2.5, 3.5};
  EXPECT_EQ(StatisticsLine(labels, 0, samples.data(), 3), "CH1 max 4 min 1 avg 2.0 rms 2.65");
  // Samples with no value count as zero in every figure.
  std::array<Sample, 3> none{};
  EXPECT_EQ(StatisticsLine(labels, 5, none.data(), 3), "CH2 max 0 min 0 avg 0.0 rms 0.0");
  // A count of zero divides by nothing.
  EXPECT_EQ(test::FailureOf([&] { StatisticsLine(labels, 0, samples.data(), 0); }), 6);
}

// The result is always exactly the width, padded with spaces when the text is shorter.
TEST(FixedWidth, PadsCutsAndNeverSplitsADoubleByteCharacter) {
  EXPECT_EQ(FixedWidth("CH1", 4), "CH1 ");
  EXPECT_EQ(FixedWidth("Droop pulses", 9), "Droop pul");
  // Two katakana of two bytes each, cut at 3 bytes: the second one is left out.
  EXPECT_EQ(FixedWidth("\x83\x41\x83\x43", 3), "\x83\x41 ");
}

// Digits are upper case and zeros pad up to the minimum width; a longer number is never cut.
TEST(HexText, PadsToTheMinimumOnly) {
  EXPECT_EQ(HexText(10, 2), "0A");
  EXPECT_EQ(HexText(10, 1), "A");
  EXPECT_EQ(HexText(0x109, 2), "109");
  EXPECT_EQ(HexText(0, 1), "0");
}

}  // namespace
}  // namespace tavrin
