#include "core/bit_positions.h"

#include <cstdint>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/serial_link.h"
#include "platform/data_files.h"
#include "platform/failure.h"

namespace tavrin {

namespace {

// The word with bit n set. Bit numbers 0 to 30 are valid: 31 and above are an overflow of
// the 32-bit signed word, a negative number is a faulty record.
std::uint32_t Bit(int n) {
  if (n >= 31) throw RuntimeFailure(kOverflow, "bit number " + std::to_string(n) + " too large");
  if (n < 0) throw RuntimeFailure(kInvalidArgument, "negative bit number");
  return std::uint32_t{1} << n;
}

template <std::size_t N>
std::string Pattern(const std::array<int, N>& bits) {
  std::uint32_t word = 0;
  for (int b : bits) word |= Bit(b);
  return ToHex(word, 8);
}

std::string ReadBit(App& app, const std::string& command, const std::string& data, int& length, int which) {
  // The record is checked before anything is sent: a faulty one must not cost an exchange.
  const std::uint32_t mask = Bit(ReadBitPositionRecord(app).bits[which]);
  app.link().SendRequest(command, data);
  std::string reply = app.link().ReceiveReply(length);
  if (CheckReply(app, reply) != 0) return {};
  auto word = ParseHex(MidText(reply, 3, 8));
  if (!word) throw RuntimeFailure(kTypeMismatch, "status word is not hex");
  return (*word & mask) ? "1" : "0";
}

}  // namespace

BitPositionRecord ReadBitPositionRecord(const App& app) {
  RecordFile file(app.filePath("bitpos.dat"), 20);
  std::string record = file.read(app.core.ModelKind);
  BitPositionRecord r;
  for (int i = 0; i < 6; ++i) r.bits[i] = static_cast<int>(DecimalValue(TrimRight(record.substr(i * 3, 3))));
  return r;
}

std::string BuildStartPattern(App& app, int direction) {
  BitPositionRecord r = ReadBitPositionRecord(app);
  std::array<int, 4> used{r.bits[0], r.bits[1], r.bits[2], direction == 0 ? r.bits[3] : r.bits[4]};
  std::string pattern = Pattern(used);
  app.state<BitPositions>().start = used;
  return pattern;
}

std::string BuildStopPattern(App& app) {
  BitPositionRecord r = ReadBitPositionRecord(app);
  std::array<int, 3> used{r.bits[0], r.bits[1], r.bits[2]};
  std::string pattern = Pattern(used);
  app.state<BitPositions>().stop = used;
  return pattern;
}

std::string ReadStatusBit(App& app, const std::string& command, const std::string& data, int& expectedLength) {
  return ReadBit(app, command, data, expectedLength, 0);
}

std::string ReadFlagBit(App& app, const std::string& command, const std::string& data, int& expectedLength) {
  return ReadBit(app, command, data, expectedLength, 5);
}

std::string WritePatternBit(App& app, const std::string& command, const std::string& data,
                            int& expectedLength, int on) {
  // The record is read even when the bit is to be cleared; its contents then do not matter.
  const BitPositionRecord record = ReadBitPositionRecord(app);
  const std::string pattern = on == 1 ? ToHex(Bit(record.bits[0]), 8) : "00000000";
  app.link().SendRequest(command, data + pattern);
  std::string reply = app.link().ReceiveReply(expectedLength);
  return CheckReply(app, reply) == 0 ? "1" : "";
}

}  // namespace tavrin
