// The signal map readers: index records, the pin-map walk by status word, the signal-map
// walk, the signal-code names, the status-word bits, and the maps of the sample installation.
#include "io_signals/signal_maps.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/cases.h"
#include "tests/support/failure_of.h"
#include "tests/io_signals/io_rig.h"

namespace tavrin {
namespace {

using test::Records;
using test::Strings;
using test::FailureOf;

class MapFiles : public ::testing::Test {
 protected:
  std::string write(const std::string& name, const std::string& bytes) {
    test::WriteFile(dir.path() + name, bytes);
    return dir.path() + name;
  }
  // "name@word.bit" for every record a pin walk offers, word by word.
  Strings walkPins(const std::string& path, int words) {
    Strings offered;
    PinMapWalk walk(path);
    for (int m = 1; m <= words; ++m)
      walk.walkWord(m, [&](const PinMapRecord& r) {
        offered.push_back(r.pinName + "@" + std::to_string(m) + "." + std::to_string(r.bit()));
      });
    return offered;
  }
  Strings walkSignals(const std::string& path, int words) {
    Strings offered;
    SignalMapWalk walk(path);
    for (int m = 1; m <= words; ++m)
      walk.walkWord(m, words, [&](const std::string& name, int bit) {
        offered.push_back(name + "@" + std::to_string(m) + "." + std::to_string(bit));
      });
    return offered;
  }
  test::TempDir dir;
};

TEST_F(MapFiles, IndexRecordOfTheKindNamesTheMapFile) {
  write("dipmap.idx", Records({"first.map", "second.map  ", "x"}, 14));
  EXPECT_EQ(MapFilePath(dir.path(), "dipmap.idx", 1), dir.path() + "first.map");
  EXPECT_EQ(MapFilePath(dir.path(), "dipmap.idx", 2), dir.path() + "second.map");
  // No record for the kind; no index file at all.
  EXPECT_EQ(FailureOf([&] { MapFilePath(dir.path(), "dipmap.idx", 4); }), kReadPastEnd);
  EXPECT_EQ(FailureOf([&] { MapFilePath(dir.path(), "dopmap.idx", 1); }), kFileNotFound);
  // A record cut short at the end of the file is no record.
  write("dopmap.idx", Records({"a.map"}, 14) + "b.map");
  EXPECT_EQ(FailureOf([&] { MapFilePath(dir.path(), "dopmap.idx", 2); }), kReadPastEnd);
}

struct PinWalkCase {
  Strings records;  // pin name (7), word (3), bit (2)
  int words;
  Strings offered;
};
class PinWalk : public MapFiles, public ::testing::WithParamInterface<PinWalkCase> {};
TEST_P(PinWalk, OffersThePinsOfEachWord) {
  const std::string path = write("pins.map", Records(GetParam().records, 14));
  EXPECT_EQ(walkPins(path, GetParam().words), GetParam().offered);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, PinWalk,
    ::testing::Values(
        // A blank pin name takes no slot, and the walk goes on to the records after it.
        PinWalkCase{{"CN1-1  1  0", "CN1-2  1  1", "       1  2", "CN1-4  1  3", "CN1-5  1  4"},
                    1,
                    {"CN1-1@1.0", "CN1-2@1.1", "CN1-4@1.3", "CN1-5@1.4"}},
        // Word 1 written with a leading or a trailing blank; bit 31.
        PinWalkCase{{"A      1  5", "B       1 31", "C        131"}, 1, {"A@1.5", "B@1.31", "C@1.31"}},
        // The second word begins where the first stopped; a record of another word ends a walk.
        PinWalkCase{{"A      1  0", "B      2  0", "C      2  7", "D      1  1"}, 2, {"A@1.0", "B@2.0", "C@2.7"}},
        // A map without records of word 1 shows nothing for it, and word 2 still starts at record 1.
        PinWalkCase{{"B      2  3"}, 2, {"B@2.3"}},
        // A blank or non-numeric bit reads as bit 0; digits stop at the first other character.
        PinWalkCase{{"A      1    ", "B      1  X1", "C      1  4X"}, 1, {"A@1.0", "B@1.0", "C@1.4"}},
        // A blank or non-numeric word reads as 0, which is no word: the walk stops at once.
        PinWalkCase{{"A         0", "B      1  1"}, 1, {}},
        PinWalkCase{{"A      X  0"}, 1, {}},
        // An empty map lights nothing.
        PinWalkCase{{}, 2, {}}),
    test::CaseName());

TEST_F(MapFiles, PinWalkIgnoresACutOffLastRecordAndAMissingFileFails) {
  const std::string path = write("pins.map", Records({"A      1  0"}, 14) + "B      1  ");
  EXPECT_EQ(walkPins(path, 1), Strings{"A@1.0"});
  EXPECT_EQ(FailureOf([&] { PinMapWalk walk(dir.path() + "none.map"); }), kFileNotFound);
}

struct SignalWalkCase {
  Strings records;  // name (4), bit (2)
  int words;
  Strings offered;
};
class SignalWalk : public MapFiles, public ::testing::WithParamInterface<SignalWalkCase> {};
TEST_P(SignalWalk, OffersTheNamedSignals) {
  const std::string path = write("signals.map", Records(GetParam().records, 8));
  EXPECT_EQ(walkSignals(path, GetParam().words), GetParam().offered);
}
// n records "S<i>" with bit i mod 32, and what a walk over the given words offers of them.
Strings ManySignals(int n) {
  Strings out;
  for (int i = 0; i < n; ++i) {
    const std::string name = "S" + std::to_string(i), bit = std::to_string(i % 32);
    out.push_back(name + std::string(4 - name.size(), ' ') + std::string(2 - bit.size(), ' ') + bit);
  }
  return out;
}
Strings ManyOffered(int n, int words) {
  Strings out;
  for (int i = 0; i < n; ++i) {
    const int word = words == 1 || i < 32 ? 1 : 2;
    out.push_back("S" + std::to_string(i) + "@" + std::to_string(word) + "." + std::to_string(i % 32));
  }
  return out;
}
INSTANTIATE_TEST_SUITE_P(
    Cases, SignalWalk,
    ::testing::Values(
        // A blank name takes no slot even with a valid bit; bits may be written with blanks.
        SignalWalkCase{{"SON  0", "     1", "LSP  2", "TL  31", "EMG 5 "}, 1, {"SON@1.0", "LSP@1.2", "TL@1.31", "EMG@1.5"}},
        // One word takes the whole map, however long.
        SignalWalkCase{ManySignals(34), 1, ManyOffered(34, 1)},
        // With two words the first 32 records are word 1's and the rest word 2's.
        SignalWalkCase{ManySignals(34), 2, ManyOffered(34, 2)},
        SignalWalkCase{{}, 1, {}}),
    test::CaseName());

TEST_F(MapFiles, SignalBitMustBeAWholeNumberOfTheWord) {
  struct Case {
    const char* record;
    int failure;
  } cases[] = {{"SON   ", kTypeMismatch}, {"SON X1", kTypeMismatch}, {"SON 1X", kTypeMismatch},
               {"SON 32", kOverflow},     {"SON -1", kOverflow},     {"SON 07", 0}};
  for (const auto& c : cases) {
    const std::string path = write("signals.map", Records({c.record}, 8));
    EXPECT_EQ(FailureOf([&] { walkSignals(path, 1); }), c.failure) << c.record;
  }
  // The failure comes when the record is offered: a blank record with a bad bit is passed over.
  EXPECT_EQ(walkSignals(write("signals.map", Records({"    XX", "RD  3"}, 8)), 1), Strings{"RD@1.3"});
}

TEST_F(MapFiles, SignalMapListHoldsEveryRecordAsStored) {
  const auto records = ReadSignalMap(write("signals.map", Records({"SON  0", "      ", "BWNG 7"}, 8)));
  ASSERT_EQ(records.size(), 3u);
  EXPECT_EQ(records[0].rawName, "SON ");
  EXPECT_EQ(records[0].name, "SON");
  EXPECT_EQ(records[1].name, "");
  EXPECT_EQ(records[2].recordNumber, 3);
  EXPECT_EQ(records[2].bitField, " 7");
}

TEST_F(MapFiles, SignalCodeNameIsTheFirstRecordWhoseThreeCharactersMatch) {
  write("didoinf.dat", Records({"I01 SON", "I05APC", "I05BP-CON", "O01 RD    "}, 12));
  SignalInfoTable table(dir.path());
  EXPECT_EQ(table.nameOf("I01"), "SON");
  EXPECT_EQ(table.nameOf("I05"), "PC");
  EXPECT_EQ(table.nameOf("O01"), "RD");
  EXPECT_EQ(FailureOf([&] { table.nameOf("I02"); }), kReadPastEnd);
  EXPECT_EQ(FailureOf([&] { table.nameOf("I0"); }), kReadPastEnd);
  EXPECT_EQ(FailureOf([&] { SignalInfoTable none(dir.path() + "x/"); }), kFileNotFound);
}

TEST(StatusWords, BitsOfTheWordIncludingTheSignBit) {
  struct Case {
    const char* reply;
    int bit;
    bool set;
  } cases[] = {{"\x02" "A80000000\x03" "00", 31, true}, {"\x02" "A80000000\x03" "00", 30, false},
               {"\x02" "A7FFFFFFF\x03" "00", 31, false}, {"\x02" "AFFFFFFFF\x03" "00", 0, true},
               {"\x02" "AFFFFFFFF\x03" "00", 17, true}, {"\x02" "A00000001\x03" "00", 0, true},
               {"\x02" "A0000a000\x03" "00", 15, true}};
  for (const auto& c : cases) EXPECT_EQ(StatusBitSet(StatusWord(c.reply), c.bit), c.set) << c.reply << " " << c.bit;
  EXPECT_EQ(FailureOf([] { StatusBitSet(1, 32); }), kOverflow);
  EXPECT_EQ(FailureOf([] { StatusWord("\x02" "A0000G000\x03" "00"); }), kTypeMismatch);
  EXPECT_EQ(FailureOf([] { StatusWord("\x02" "A00"); }), kTypeMismatch);
}

// Every kind's index records name maps of the sample installation that walk without failure.
TEST(SampleMaps, EveryKindHasReadableMaps) {
  const std::string folder = TAVRIN_SAMPLE_DIR;
  for (int kind = 1; kind <= 13; ++kind) {
    for (const char* index : {kInputPinMapIndex, kOutputPinMapIndex, kForcedOutputMapIndex}) {
      Strings pins;
      PinMapWalk walk(MapFilePath(folder, index, kind));
      for (int m = 1; m <= 2; ++m) walk.walkWord(m, [&](const PinMapRecord& r) { pins.push_back(r.pinName); });
      EXPECT_FALSE(pins.empty()) << index << " kind " << kind;
      EXPECT_LE(pins.size(), 30u) << index << " kind " << kind;
    }
    for (const char* index : {kInputSignalMapIndex, kOutputSignalMapIndex}) {
      int count = 0;
      SignalMapWalk(MapFilePath(folder, index, kind)).walkWord(1, 1, [&](const std::string&, int) { ++count; });
      EXPECT_GT(count, 0) << index << " kind " << kind;
      EXPECT_LE(count, 50) << index << " kind " << kind;
    }
  }
  SignalInfoTable info(folder);
  EXPECT_EQ(info.nameOf("I01"), "SON");
}

}  // namespace
}  // namespace tavrin
