#pragma once
// Per-kind bit numbers (bitpos.dat) of the test input-pattern word and the status words.

#include <array>
#include <string>

namespace tavrin {

class App;

struct BitPositionRecord {
  // bit 1 status/pattern, 2, 3, 4 forward start, 5 reverse start, 6 the second read bit
  std::array<int, 6> bits{};
};

// Record ModelKind of bitpos.dat, read afresh. Throws 53/62 for a missing file or record.
// The numbers are returned as written; the operations below throw 6 when they use a bit
// number of 31 or more and 5 when they use a negative one.
BitPositionRecord ReadBitPositionRecord(const App& app);

// The word with bits 1, 2, 3 and, by direction, 4 (0) or 5 (any other) set: 8 hex digits.
std::string BuildStartPattern(App& app, int direction);
// The word with bits 1, 2 and 3 set.
std::string BuildStopPattern(App& app);
// One exchange; "1"/"0" for status bit 1 of the reply's 8 data digits, "" when it failed.
std::string ReadStatusBit(App& app, const std::string& command, const std::string& data, int& expectedLength);
// The same with bit 6.
std::string ReadFlagBit(App& app, const std::string& command, const std::string& data, int& expectedLength);
// Sends the data followed by a pattern of bit 1 alone (on = 1) or "00000000"; "1" when the
// reply checks, "" otherwise.
std::string WritePatternBit(App& app, const std::string& command, const std::string& data,
                            int& expectedLength, int on);

// The bit numbers last used by the pattern builders.
struct BitPositions {
  std::array<int, 4> start{};
  std::array<int, 3> stop{};
};

}  // namespace tavrin
