/*
 * Table-driven tests of StatusValueDisplayText on a whole framed reply: STX, 'A', two filler
 * characters, a decimals digit, a type digit, eight hex digits, ETX and "00".
 */
#include "monitoring/status_value.h"

#include <gtest/gtest.h>

#include "tests/support/cases.h"

namespace tavrin {
namespace {

struct ValueCase {
  char decimals, type;
  const char* digits;
  const char* text;
};
class StatusValueTest : public ::testing::TestWithParam<ValueCase> {};
TEST_P(StatusValueTest, DisplayRule) {
  const auto& c = GetParam();
  std::string reply = std::string("\x02") + "A" + "xx" + c.decimals + c.type + c.digits + "\x03" + "00";
  EXPECT_EQ(StatusValueDisplayText(reply), c.text);
}
// With type 0, the digits are signed 32-bit values: 0000FFFF gives 65535, not -1. A decimals digit
// of 3 puts the point two places in (1234 gives 12.34), 2 puts it one place in (-5 gives -0.5),
// and x gives none. Type 1 shows the digits as received.
INSTANTIATE_TEST_SUITE_P(Cases, StatusValueTest,
                         ::testing::Values(ValueCase{'3', '0', "000004D2", "12.34"}, ValueCase{'0', '0', "000004D2", "1234"},
                                           ValueCase{'0', '0', "00008000", "32768"}, ValueCase{'0', '0', "FFFF8000", "-32768"},
                                           ValueCase{'0', '0', "80000000", "-2147483648"},
                                           ValueCase{'0', '1', "00003F7E", "00003F7E"},
                                           ValueCase{'0', '0', "0000FFFF", "65535"}, ValueCase{'0', '0', "FFFFFFFF", "-1"},
                                           ValueCase{'2', '0', "FFFFFFFB", "-0.5"},
                                           ValueCase{'x', '0', "000004D2", "1234"}),
                         test::CaseName());

}  // namespace
}  // namespace tavrin
