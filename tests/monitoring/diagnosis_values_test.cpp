/*
 * Tests the text conversions for diagnosis values. DataValueText turns an eight-digit field and a
 * kind into display text, and FixedPointText puts a decimal point into a scaled integer.
 * ReadStatusValue runs one exchange with the simulated amplifier and decodes the reply. Each grid
 * pairs an input with the exact text expected, and the failure tests check that a field that is
 * not hex throws RuntimeFailure and that a failed exchange yields empty text.
 */
#include "monitoring/diagnosis_values.h"

#include <gtest/gtest.h>

#include "platform/failure.h"
#include "tests/support/cases.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

// One grid row: the field as the amplifier sends it, the kind passed to DataValueText and the text
// it must return.
struct DataValueCase {
  const char* field;
  int kind;
  const char* text;
};
class DataValueTextTest : public ::testing::TestWithParam<DataValueCase> {};
TEST_P(DataValueTextTest, DecodesAsTheParameterGrid) {
  EXPECT_EQ(DataValueText(GetParam().field, GetParam().kind), GetParam().text);
}
// The decimal cases read the last six digits as a signed 24-bit number: 800000 gives -8388608,
// 008000 gives 32768, and FFFFFF is -1, shown as -0.01 when the second digit is 3. In 02F1F2FF the
// leading F is dropped and the remaining F digits come out as blanks, which gives "1 2  ".
INSTANTIATE_TEST_SUITE_P(
    Cases, DataValueTextTest,
    ::testing::Values(DataValueCase{"13FFFFFF", 1, "-0.01"}, DataValueCase{"13000005", 1, "0.05"},
                      DataValueCase{"13000000", 1, "0.00"}, DataValueCase{"100004D2", 1, "1234"},
                      DataValueCase{"10008000", 1, "32768"}, DataValueCase{"1000FFFF", 1, "65535"},
                      DataValueCase{"10800000", 1, "-8388608"}, DataValueCase{"1100000C", 1, "12."},
                      // Attribute bits other than bit 0 do not change the text.
                      DataValueCase{"F0000010", 1, "16"},
                      // Hexadecimal values: the last four digits (three for kind 4), or the
                      // digits the value needs when the leading ones are sent as F.
                      DataValueCase{"0000001A", 1, "001A"}, DataValueCase{"0000001A", 4, "01A"},
                      DataValueCase{"02FFF123", 1, "123"}, DataValueCase{"02F1F2FF", 1, "1 2  "}),
    test::CaseName());

// A bad digit in the value part and a bad first digit must both throw rather than produce text.
TEST(DataValueText, ValueThatIsNotHexIsARunTimeFailure) {
  EXPECT_THROW(DataValueText("1000XY12", 1), RuntimeFailure);
  EXPECT_THROW(DataValueText("G0000012", 1), RuntimeFailure);
}

struct FixedCase {
  std::int64_t scaled;
  int decimals;
  const char* text;
};
class FixedPointTextTest : public ::testing::TestWithParam<FixedCase> {};
TEST_P(FixedPointTextTest, OneDigitBeforeThePointAtLeast) {
  EXPECT_EQ(FixedPointText(GetParam().scaled, GetParam().decimals), GetParam().text);
}
// Each case divides the scaled integer by ten to the power of decimals and keeps at least one
// digit before the point: 1 with two decimals gives 0.01, and -32768 gives -327.68.
INSTANTIATE_TEST_SUITE_P(Cases, FixedPointTextTest,
                         ::testing::Values(FixedCase{5, 1, "0.5"}, FixedCase{1234, 1, "123.4"}, FixedCase{65535, 1, "6553.5"},
                                           FixedCase{1000, 2, "10.00"}, FixedCase{1, 2, "0.01"},
                                           FixedCase{-1000, 2, "-10.00"}, FixedCase{-1, 2, "-0.01"},
                                           FixedCase{0, 2, "0.00"}, FixedCase{-32768, 2, "-327.68"}),
                         test::CaseName());

// ReadStatusValue against the simulated amplifier: the reply's 12 data characters decide.
struct StatusCase {
  const char* field;
  const char* text;
};
class ReadStatusValueTest : public ::testing::TestWithParam<StatusCase> {};
TEST_P(ReadStatusValueTest, OneExchangeDecodedByTheStatusRule) {
  // The handler returns the given 12 characters for every Q1 request. The test also checks that
  // exactly one request was sent, carrying "07", and that no message was shown.
  test::Rig rig(2);
  std::string field = GetParam().field;
  rig.amp->onCommand("Q1", [field](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Data(field); });
  EXPECT_EQ(ReadStatusValue(*rig.app, "Q1", "07"), GetParam().text);
  ASSERT_EQ(rig.amp->log.size(), 1u);
  EXPECT_EQ(rig.amp->log[0].data, "07");
  EXPECT_TRUE(rig.messages().empty());
}
// In these cases the last eight characters carry the number: 64 hex is 100, FFFFFFFF is -1, and
// 4D2 hex (1234) appears as 12.34 when the third character is 3.
INSTANTIATE_TEST_SUITE_P(Cases, ReadStatusValueTest,
                         ::testing::Values(StatusCase{"000000000064", "100"}, StatusCase{"00017B2E91D4", "7B2E91D4"},
                                           StatusCase{"00000000FFFF", "65535"}, StatusCase{"0000FFFFFFFF", "-1"},
                                           StatusCase{"0030000004D2", "12.34"}, StatusCase{"00210000ABCD", "0000ABC.D"}),
                         test::CaseName());

TEST(ReadStatusValue, FailedExchangeGivesTheEmptyText) {
  test::Rig rig(2);
  rig.amp->onCommand("Q1", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Data("000000000064"); });
  // The injected error makes the exchange fail, so ReadStatusValue reports 0002 and returns empty
  // text instead of the reply's value.
  rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'C');
  EXPECT_EQ(ReadStatusValue(*rig.app, "Q1", "07"), "");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
}

}  // namespace
}  // namespace tavrin
