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

std::uint32_t Bit(int n) { return std::uint32_t{1} << n; }

std::string ReadBit(App& app, const std::string& command, const std::string& data, int& length, int which) {
  BitPositionRecord record = ReadBitPositionRecord(app);
  app.link().SendRequest(command, data);
  std::string reply = app.link().ReceiveReply(length);
  if (CheckReply(app, reply) != 0) return {};
  auto word = ParseHex(MidText(reply, 3, 8));
  if (!word) throw RuntimeFailure(kTypeMismatch, "status word is not hex");
  return (*word & Bit(record.bits[which])) ? "1" : "0";
}

}  // namespace

BitPositionRecord ReadBitPositionRecord(const App& app) {
  RecordFile file(app.filePath("bitpos.dat"), 20);
  std::string record = file.read(app.core.ModelKind);
  BitPositionRecord r;
  for (int i = 0; i < 6; ++i) {
    std::int64_t v = DecimalValue(TrimRight(record.substr(i * 3, 3)));
    if (v >= 31) throw RuntimeFailure(kOverflow, "bit number too large");
    if (v < 0) throw RuntimeFailure(kInvalidArgument, "negative bit number");
    r.bits[i] = static_cast<int>(v);
  }
  return r;
}

std::string BuildStartPattern(App& app, int direction) {
  BitPositionRecord r = ReadBitPositionRecord(app);
  auto& used = app.state<BitPositions>().start;
  used = {r.bits[0], r.bits[1], r.bits[2], direction == 0 ? r.bits[3] : r.bits[4]};
  std::uint32_t word = 0;
  for (int b : used) word |= Bit(b);
  return ToHex(word, 8);
}

std::string BuildStopPattern(App& app) {
  BitPositionRecord r = ReadBitPositionRecord(app);
  auto& used = app.state<BitPositions>().stop;
  used = {r.bits[0], r.bits[1], r.bits[2]};
  std::uint32_t word = 0;
  for (int b : used) word |= Bit(b);
  return ToHex(word, 8);
}

std::string ReadStatusBit(App& app, const std::string& command, const std::string& data, int& expectedLength) {
  return ReadBit(app, command, data, expectedLength, 0);
}

std::string ReadFlagBit(App& app, const std::string& command, const std::string& data, int& expectedLength) {
  return ReadBit(app, command, data, expectedLength, 5);
}

std::string WritePatternBit(App& app, const std::string& command, const std::string& data,
                            int& expectedLength, int on) {
  std::string pattern = "00000000";
  if (on == 1) pattern = ToHex(Bit(ReadBitPositionRecord(app).bits[0]), 8);
  app.link().SendRequest(command, data + pattern);
  std::string reply = app.link().ReceiveReply(expectedLength);
  return CheckReply(app, reply) == 0 ? "1" : "";
}

}  // namespace tavrin
