/*
 * Tests the helpers that take six bit numbers from the record of the rig's kind in bitpos.dat and
 * use them within the 32-bit hexadecimal words exchanged with the simulated amplifier. The start
 * and stop pattern builders set bits from the record, and the read helpers test one bit of a
 * reply's data word. The write helper sends its data followed by a pattern. The tests also cover a
 * failed exchange, which gives empty text, and faulty or absent records, which fail the caller
 * before any request goes out.
 */
#include "core/bit_positions.h"

#include <gtest/gtest.h>

#include <cstdio>

#include "core/app.h"
#include "core/helpers.h"
#include "platform/failure.h"
#include "tests/support/cases.h"
#include "tests/support/failure_of.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

using ampsim::Reply;
using test::FailureOf;
using test::Rig;

// A 20-byte bitpos.dat record from its six 3-character fields.
std::string BitRecord(const std::string& fields) {
  // Fields are padded with spaces to 18 characters, so an empty argument gives a record of blanks,
  // which the cases below read as bit 0.
  std::string r = fields;
  r.resize(18, ' ');
  return r + "\r\n";
}

// A rig of kind 1 whose bitpos.dat holds the one record given; the amplifier answers
// command "31" with the status word `word` and command "42" with no data.
class BitTest : public ::testing::Test {
 protected:
  // Each request for "31" answers with whatever `word` holds at that moment, so a test can change
  // the word between reads.
  BitTest() {
    rig.amp->onCommand("31", [this](ampsim::Amplifier&, const ampsim::Request&) { return Reply::Data(word); });
    rig.amp->onCommand("42", [](ampsim::Amplifier&, const ampsim::Request&) { return Reply::Data(""); });
  }
  void record(const std::string& fields) { test::WriteFile(rig.file("bitpos.dat"), BitRecord(fields)); }
  std::string status() {
    // ReadStatusBit and ReadFlagBit take the length by reference and may change it (see the
    // station test), so each call starts again from 13.
    int length = 13;
    return ReadStatusBit(*rig.app, "31", "00", length);
  }
  std::string flag() {
    int length = 13;
    return ReadFlagBit(*rig.app, "31", "00", length);
  }
  Rig rig;
  std::string word = "00000000";
};

struct PatternCase {
  const char* fields;
  const char* forward;  // direction 0
  const char* reverse;  // any other direction
  const char* stop;
};

class PatternTest : public BitTest, public ::testing::WithParamInterface<PatternCase> {};

TEST_P(PatternTest, StartAndStopWords) {
  const PatternCase& c = GetParam();
  record(c.fields);
  // In the cases below the pattern sets the bits of fields one to three. Direction 0 adds field
  // four's bit and every other direction adds field five's. For example, "0 4 5 1 2 3" gives bits
  // 0, 4 and 5 (0x31), plus bit 1 for 0x33 or bit 2 for 0x35.
  EXPECT_EQ(BuildStartPattern(*rig.app, 0), c.forward);
  EXPECT_EQ(BuildStartPattern(*rig.app, 1), c.reverse);
  EXPECT_EQ(BuildStartPattern(*rig.app, -1), c.reverse);
  EXPECT_EQ(BuildStopPattern(*rig.app), c.stop);
}

INSTANTIATE_TEST_SUITE_P(
    Patterns, PatternTest,
    ::testing::Values(PatternCase{"0  4  5  1  2  3  ", "00000033", "00000035", "00000031"},
                      PatternCase{"30 29 0  1  2  3  ", "60000003", "60000005", "60000001"},
                      PatternCase{"5  5  5  5  5  5  ", "00000020", "00000020", "00000020"},  // set once
                      PatternCase{"", "00000001", "00000001", "00000001"},                    // blank: bit 0
                      PatternCase{"2.53.50  1  2  3  ", "00000017", "00000015", "00000015"}),  // 2.5->2, 3.5->4
    test::CaseName());

TEST_F(BitTest, PatternBuildersKeepTheBitNumbersTheyUsed) {
  record("0  4  5  1  2  3  ");
  BuildStartPattern(*rig.app, 1);
  BuildStopPattern(*rig.app);
  // The start array holds the three shared bit numbers and then the direction bit actually used:
  // bit 2 here, from field five, since direction 1 is not 0.
  EXPECT_EQ(rig.app->state<BitPositions>().start, (std::array<int, 4>{0, 4, 5, 2}));
  EXPECT_EQ(rig.app->state<BitPositions>().stop, (std::array<int, 3>{0, 4, 5}));
}

struct ReadCase {
  const char* fields;
  const char* word;
  const char* status;  // bit 1
  const char* flag;    // bit 6
};

class ReadBitTest : public BitTest, public ::testing::WithParamInterface<ReadCase> {};

TEST_P(ReadBitTest, BitOfTheReplysDataWord) {
  const ReadCase& c = GetParam();
  record(c.fields);
  word = c.word;
  // The status bit comes from field one and the flag bit from field six. In the first case word
  // 0x00000008 has bit 3 set, so field one's 3 reads "1" and field six's 2 reads "0".
  EXPECT_EQ(status(), c.status);
  EXPECT_EQ(flag(), c.flag);
  EXPECT_TRUE(rig.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Reads, ReadBitTest,
                         ::testing::Values(ReadCase{"3  0  0  0  0  2  ", "00000008", "1", "0"},
                                           ReadCase{"2  0  0  0  0  3  ", "00000008", "0", "1"},
                                           ReadCase{"30 0  0  0  0  0  ", "40000000", "1", "0"},
                                           ReadCase{"0  0  0  0  0  30 ", "BFFFFFFE", "0", "0"},
                                           ReadCase{"0  0  0  0  0  0  ", "00000000", "0", "0"}),
                         test::CaseName());

TEST_F(BitTest, AllOnesReadsOneForEveryValidBitNumber) {
  word = "FFFFFFFF";
  // Bit 30 is the highest that reads; a 31 in a field that is read fails with kOverflow (see the
  // faulty-records test).
  for (int bit = 0; bit <= 30; ++bit) {
    std::string n = std::to_string(bit);
    n.resize(3, ' ');
    record(n + "0  0  0  0  " + n);
    EXPECT_EQ(status(), "1") << bit;
    EXPECT_EQ(flag(), "1") << bit;
  }
}

struct WriteCase {
  const char* fields;
  int on;
  const char* pattern;
};

class WritePatternBitTest : public BitTest, public ::testing::WithParamInterface<WriteCase> {};

TEST_P(WritePatternBitTest, SendsTheDataFollowedByThePattern) {
  const WriteCase& c = GetParam();
  record(c.fields);
  int length = 5;
  // The returned "1" reports a completed exchange. The pattern has field one's bit set only when
  // `on` is 1, so both 0 and 2 send zeros.
  EXPECT_EQ(WritePatternBit(*rig.app, "42", "10", length, c.on), "1");
  ASSERT_FALSE(rig.amp->log.empty());
  EXPECT_EQ(rig.amp->log.back().command, "42");
  EXPECT_EQ(rig.amp->log.back().data, std::string("10") + c.pattern);
}

INSTANTIATE_TEST_SUITE_P(Writes, WritePatternBitTest,
                         ::testing::Values(WriteCase{"0  4  5  1  2  3  ", 1, "00000001"},
                                           WriteCase{"7  4  5  1  2  3  ", 1, "00000080"},
                                           WriteCase{"7  4  5  1  2  3  ", 0, "00000000"},
                                           WriteCase{"31 4  5  1  2  3  ", 0, "00000000"},  // whatever it holds
                                           WriteCase{"7  4  5  1  2  3  ", 2, "00000000"}),
                         test::CaseName());

TEST_F(BitTest, FailedExchangeGivesTheEmptyTextAfterTheCheckReportedIt) {
  record("0  4  5  1  2  3  ");
  rig.amp->injectFault(ampsim::Fault::ErrorLetter, 6, 'C');
  int length = 5;
  EXPECT_EQ(status(), "");
  EXPECT_EQ(WritePatternBit(*rig.app, "42", "10", length, 1), "");
  // Each failed exchange is announced by its own message, so both calls leave "0002" behind.
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0002", "0002"}));
  EXPECT_EQ(rig.boxes.shown[0].detail, "002");
}

TEST_F(BitTest, FaultyRecordsFailTheCallerBeforeAnythingIsSent) {
  struct Row {
    std::optional<std::string> bytes;  // nullopt: no bitpos.dat
    std::function<void()> operation;
    int failure;
  };
  auto start = [this] { BuildStartPattern(*rig.app, 0); };
  auto reverse = [this] { BuildStartPattern(*rig.app, 1); };
  auto read = [this] { status(); };
  auto readFlag = [this] { flag(); };
  auto clear = [this] {
    int length = 5;
    WritePatternBit(*rig.app, "42", "10", length, 0);
  };
  const std::vector<Row> rows{
      {BitRecord("0  4  5  1  31 3  "), start, 0},  // a bit the operation does not use
      {BitRecord("0  4  5  1  31 3  "), reverse, kOverflow},
      {BitRecord("31 4  5  1  2  3  "), read, kOverflow},
      {BitRecord("0  4  5  1  2  31 "), read, 0},
      {BitRecord("0  4  5  1  2  99 "), readFlag, kOverflow},
      {BitRecord("-1 4  5  1  2  3  "), read, kInvalidArgument},
      {std::nullopt, read, kFileNotFound},
      {std::nullopt, clear, kFileNotFound},  // the record is read even to clear the bit
      {std::string(), start, kReadPastEnd},  // no record for the kind
  };
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Row& row = rows[i];
    if (row.bytes) test::WriteFile(rig.file("bitpos.dat"), *row.bytes);
    else std::remove(rig.file("bitpos.dat").c_str());
    rig.amp->log.clear();
    EXPECT_EQ(FailureOf(row.operation), row.failure) << "row " << i;
    // A failing record must stop the operation before the amplifier sees any request.
    if (row.failure) {
      EXPECT_TRUE(rig.amp->log.empty()) << "row " << i;
    }
  }
}

TEST(BitPositionsStation, TheCallersLengthGrowsByTheStationCharacter) {
  Rig rig(7, 3);
  // Six blank 20-byte records come first, so the record that is read is the seventh in the file,
  // the one for kind 7.
  test::WriteFile(rig.file("bitpos.dat"), std::string(6 * 20, ' ') + BitRecord("3  0  0  0  0  0  "));
  rig.amp->onCommand("31", [](ampsim::Amplifier&, const ampsim::Request&) { return Reply::Data("00000008"); });
  int length = 13;
  EXPECT_EQ(ReadStatusBit(*rig.app, "31", "00", length), "1");
  // The helper adds one to the caller's length for the station character it inserts into the
  // request.
  EXPECT_EQ(length, 14);
}

}  // namespace
}  // namespace tavrin
