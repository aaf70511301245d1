// The function and pin tables and the free-pin lists.
#include "io_signals/signal_tables.h"

#include <gtest/gtest.h>

#include "io_signals/free_pins.h"
#include "tests/support/cases.h"
#include "tests/support/failure_of.h"
#include "tests/io_signals/io_rig.h"

namespace tavrin {
namespace {

using test::Records;
using test::Strings;
using test::FailureOf;

// Builds a 48-byte function record: the name in 38 columns, then code, auto-on parameter and bit
// in three columns each, then the one-character initial. Records with length 50 fills it exactly
// before CR LF.
std::string Function(const std::string& name, const std::string& code, const std::string& param = "",
                     const std::string& bit = "", char initial = '0') {
  auto pad = [](std::string s, std::size_t n) { return s + std::string(n - s.size(), ' '); };
  return pad(name, 38) + pad(code, 3) + pad(param, 3) + pad(bit, 3) + initial;
}

std::string Functions(int n) {
  Strings records;
  for (int i = 1; i <= n; ++i) records.push_back(Function("F" + std::to_string(i) + " :function", "1"));
  return Records(records, 50);
}

// Pin records are 16 bytes: pin name in 8 columns, data number in 3, byte position in 3 and
// initial code in 2. So "P1      62 0  00" is data number 62, byte position 0 and code 00.
std::string Pins(int n) {
  Strings records;
  for (int i = 1; i <= n; ++i) records.push_back("P" + std::to_string(i) + std::string(i < 10 ? 6 : 5, ' ') + "62 0  00");
  return Records(records, 18);
}

class Tables : public ::testing::Test {
 protected:
  Tables() {
    // Kind 2 names the files; kind 1 has a blank record and kind 3 none.
    write("funcdev.idx", Records({"", "fin.dat      fout.dat"}, 27));
    write("parapin.idx", Records({"", "pin.dat      pout.dat"}, 27));
  }
  void write(const std::string& name, const std::string& bytes) { test::WriteFile(dir.path() + name, bytes); }
  // Clears tables first so each load starts from empty tables. Returns the failure code FailureOf
  // reports, or 0 when both reads succeed.
  int load(const TableRows& rows) {
    return FailureOf([&] {
      tables = SignalTables{};
      ReadFunctionTables(dir.path(), 2, rows, tables);
      ReadPinTables(dir.path(), 2, rows, tables);
    });
  }
  test::TempDir dir;
  SignalTables tables;
};

struct SizeCase {
  int inputFunctions, outputFunctions, inputPins, outputPins;
  TableRows rows;
  int failure;
};
class TableSizes : public Tables, public ::testing::WithParamInterface<SizeCase> {};
TEST_P(TableSizes, FilesFitTheirTablesOrFailTheLoad) {
  const SizeCase& c = GetParam();
  write("fin.dat", Functions(c.inputFunctions));
  write("fout.dat", Functions(c.outputFunctions));
  write("pin.dat", Pins(c.inputPins));
  write("pout.dat", Pins(c.outputPins));
  EXPECT_EQ(load(c.rows), c.failure);
  if (c.failure == 0) {
    EXPECT_EQ(static_cast<int>(tables.inputFunctions.size()), c.inputFunctions);
    EXPECT_EQ(static_cast<int>(tables.outputFunctions.size()), c.outputFunctions);
    EXPECT_EQ(static_cast<int>(tables.inputPins.size()), c.inputPins);
    EXPECT_EQ(static_cast<int>(tables.outputPins.size()), c.outputPins);
  }
}
// TableRows gives the most rows of input functions, output functions, input pins and output pins,
// in that order. With kSeven, 21 input functions or 7 output pins fail the load with 9, while 20
// and 6 fit.
constexpr TableRows kSeven{20, 12, 10, 6};
constexpr TableRows kThirteen{23, 17, 10, 6};
INSTANTIATE_TEST_SUITE_P(Cases, TableSizes,
                         ::testing::Values(SizeCase{20, 12, 10, 6, kSeven, 0}, SizeCase{21, 12, 10, 6, kSeven, 9},
                                           SizeCase{20, 13, 10, 6, kSeven, 9}, SizeCase{23, 17, 10, 6, kThirteen, 0},
                                           SizeCase{24, 17, 10, 6, kThirteen, 9}, SizeCase{1, 1, 10, 7, kSeven, 9},
                                           SizeCase{1, 1, 11, 6, kSeven, 9},
                                           // Empty files give empty tables.
                                           SizeCase{0, 0, 0, 0, kSeven, 0}),
                         test::CaseName());

TEST_F(Tables, MissingFilesAndIndexRecordsFailTheLoad) {
  write("fin.dat", Functions(2) + "cut off");  // a trailing partial record is ignored
  write("fout.dat", Functions(1));
  write("pin.dat", Pins(1));
  EXPECT_EQ(load(kSeven), kFileNotFound);  // pout.dat is missing
  write("pout.dat", Pins(1));
  EXPECT_EQ(load(kSeven), 0);
  EXPECT_EQ(tables.inputFunctions.size(), 2u);
  // Kind 3 has no index record, so the read runs past the end. Kind 1's record is blank and names
  // no file, and a folder that does not exist has no index; both give file-not-found.
  EXPECT_EQ(FailureOf([&] { ReadFunctionTables(dir.path(), 3, kSeven, tables); }), kReadPastEnd);
  EXPECT_EQ(FailureOf([&] { ReadPinTables(dir.path(), 1, kSeven, tables); }), kFileNotFound);
  EXPECT_EQ(FailureOf([&] { ReadPinTables(dir.path() + "none/", 2, kSeven, tables); }), kFileNotFound);
}

TEST_F(Tables, FieldsAreTakenAsTheAssignmentUsesThem) {
  write("fin.dat", Records({Function("SON   :Servo-on", "1", "60", "0", '1'), Function("TL1 : Torque", "A", "61", "15"),
                            Function("RES   :Reset", "5"), Function("NOCOLON", "12", "60", "X")},
                           50));
  write("fout.dat", "");
  // "CN1A-19 9  1  0A" is data number 9, byte position 1 and initial code 0A. "CN1B-6  1001  " is
  // data number 100, byte position 1 and a blank initial code.
  write("pin.dat", Records({"CN1A-19 9  1  0A", "CN1B-5  52 0  00", "CN1B-6  1001  "}, 18));
  write("pout.dat", "");
  ASSERT_EQ(load(kSeven), 0);
  const auto& f = tables.inputFunctions;
  EXPECT_EQ(f[0].name, "SON   :Servo-on");
  // The short name is the text before the colon without its blanks; a name with no colon fails
  // with kInvalidArgument.
  EXPECT_EQ(f[0].shortName(), "SON");
  EXPECT_EQ(f[1].shortName(), "TL1");
  EXPECT_EQ(FailureOf([&] { f[3].shortName(); }), kInvalidArgument);
  // Code bytes are two hex digits with a leading zero: "1" gives "01" and "A" gives "0A".
  EXPECT_EQ(f[0].codeByte(), "01");
  EXPECT_EQ(f[1].codeByte(), "0A");
  EXPECT_EQ(f[3].codeByte(), "12");
  EXPECT_TRUE(f[0].canAutoOn());
  EXPECT_TRUE(f[0].autoOnByDefault());
  EXPECT_EQ(f[0].autoOnParam, "60");
  EXPECT_EQ(f[1].autoOnParam, "61");
  // The bit field is a bit number: 15 gives 1 << 15 = 0x8000.
  EXPECT_EQ(f[1].autoOnBit(), 0x8000u);
  EXPECT_EQ(f[3].autoOnBit(), 1u);  // a bit field without digits is bit 0
  // RES has a blank parameter field and cannot auto-on. Only an initial '1' makes auto-on the
  // default.
  EXPECT_FALSE(f[2].canAutoOn());
  EXPECT_FALSE(f[1].autoOnByDefault());

  const auto& p = tables.inputPins;
  EXPECT_EQ(p[0].pinName, "CN1A-19");
  // The data number field reads as decimal and comes back as two hex digits: 9 gives "09", and 52
  // gives 0x34, "34".
  EXPECT_EQ(p[0].dataNumber(), "09");
  EXPECT_EQ(p[1].dataNumber(), "34");
  // Byte position 0 selects the high byte and 1 the low byte. The initial code field is hex, so 0A
  // gives 10.
  EXPECT_FALSE(p[0].highByte());
  EXPECT_TRUE(p[1].highByte());
  EXPECT_EQ(p[0].defaultCode(), 10);
  EXPECT_EQ(p[1].defaultCode(), 0);
  // Byte position "1" of "1001" is a digit run: not 0, so the low byte; no initial code.
  EXPECT_EQ(p[2].param(), 100);
  EXPECT_FALSE(p[2].highByte());
  EXPECT_EQ(p[2].defaultCode(), 0);
}

TEST(PinCodes, TheBytePositionChoosesTheDigits) {
  PinRecord high, low;
  high.byteField = "0  ";
  low.byteField = "1  ";
  // A four-digit text holds two bytes: position 0 reads "0A" and position 1 reads "03".
  EXPECT_EQ(PinCodeOf("0A03", high), 0x0A);
  EXPECT_EQ(PinCodeOf("0A03", low), 0x03);
  EXPECT_EQ(PinCodeOf("3", low), 0x03);  // a short text is a value with leading zeros
  EXPECT_EQ(PinCodeOf("3", high), 0);
  // LeadingHex skips leading blanks and stops at the first non-hex character; a sign or empty text
  // reads as 0.
  EXPECT_EQ(LeadingHex(" 1F"), 0x1F);
  EXPECT_EQ(LeadingHex("1G"), 1);
  EXPECT_EQ(LeadingHex("-5"), 0);
  EXPECT_EQ(LeadingHex(""), 0);
}

TEST(SampleTables, PinFunctionKindsHaveConsistentTables) {
  for (int kind : {7, 11, 13}) {
    SignalTables t;
    // Kind 13 has the larger function tables; kinds 7 and 11 share kSeven.
    const TableRows rows = kind == 13 ? kThirteen : kSeven;
    ReadFunctionTables(TAVRIN_SAMPLE_DIR, kind, rows, t);
    ReadPinTables(TAVRIN_SAMPLE_DIR, kind, rows, t);
    for (bool input : {true, false}) {
      const auto& functions = input ? t.inputFunctions : t.outputFunctions;
      const auto& pins = input ? t.inputPins : t.outputPins;
      // Record n carries code n, every name has a short name, and every initial code names a
      // function of its side.
      for (std::size_t n = 0; n < functions.size(); ++n) {
        EXPECT_EQ(LeadingHex(functions[n].code), static_cast<int>(n + 1)) << kind;
        EXPECT_FALSE(functions[n].shortName().empty());
      }
      int switchable = 0;
      for (const auto& pin : pins) {
        // A pin's initial code is at most the count of functions on its side.
        EXPECT_LE(pin.defaultCode(), static_cast<int>(functions.size())) << pin.pinName;
        switchable += pin.pinName == kSwitchablePin;
      }
      // Each side of each of these kinds has exactly one pin named kSwitchablePin.
      EXPECT_EQ(switchable, 1) << kind;
    }
  }
}

// A run of list operations: "+P" append, "<" take first (result in brackets), "-P" remove.
struct ListCase {
  // The number of slots the list is built with; the steps of a passing case never append past it.
  int capacity;
  Strings steps;
  Strings pins;
  std::string taken;
};
class FreeLists : public ::testing::TestWithParam<ListCase> {};
TEST_P(FreeLists, ListsStayCompactInTheOrderPinsEntered) {
  FreePinList list(GetParam().capacity);
  std::string taken;
  for (const auto& step : GetParam().steps) {
    if (step[0] == '+') list.append(step.substr(1));
    if (step[0] == '-') list.remove(step.substr(1));
    if (step[0] == '<') taken += "[" + list.takeFirst() + "]";
  }
  EXPECT_EQ(list.pins(), GetParam().pins);
  EXPECT_EQ(taken, GetParam().taken);
  // Slots past the listed pins stay empty, so taking and removing pack the remaining pins to the
  // front.
  for (int k = static_cast<int>(GetParam().pins.size()); k < list.slotCount(); ++k) EXPECT_EQ(list.slot(k), "");
}
INSTANTIATE_TEST_SUITE_P(
    Cases, FreeLists,
    ::testing::Values(
        // Take first of three leaves two in slots 0 and 1; an append then fills slot 2.
        ListCase{6, {"+A", "+B", "+C", "<", "+D"}, {"B", "C", "D"}, "[A]"},
        // Taking from an empty list gives the empty text.
        ListCase{6, {"<"}, {}, "[]"},
        // Removing closes the gap; removing a pin that is not there changes nothing.
        ListCase{6, {"+A", "+B", "+C", "-B", "-X", "+D"}, {"A", "C", "D"}, ""},
        // A full list can give up its last slot and be filled again.
        ListCase{2, {"+A", "+B", "<", "+C"}, {"B", "C"}, "[A]"},
        // An empty name enters nothing.
        ListCase{3, {"+", "+A", "+"}, {"A"}, ""}),
    test::CaseName());

TEST(FreeLists, AppendToAFullListFailsAndTheSharedPairHasElevenAndSixSlots) {
  FreePinList list(1);
  list.append("A");
  // Appending to a full list fails with kSubscriptOutOfRange and leaves its pins as they were.
  EXPECT_EQ(FailureOf([&] { list.append("B"); }), kSubscriptOutOfRange);
  EXPECT_EQ(list.pins(), Strings{"A"});
  FreePins pair;
  EXPECT_EQ(pair.input.slotCount(), 11);
  EXPECT_EQ(pair.output.slotCount(), 6);
  pair.output.append("CN1A-19");
  // side(false) is the output list.
  EXPECT_TRUE(pair.side(false).contains("CN1A-19"));
  pair.clear();
  EXPECT_TRUE(pair.output.pins().empty());
}

}  // namespace
}  // namespace tavrin
