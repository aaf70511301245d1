/*
 * Decodes replies for the monitoring windows. ReadStatusValue and ReadDataValue each make one
 * Exchange with a fixed reply length and hand the reply to a decoder; they return empty text when
 * Exchange gives nothing. The other functions take the data digits that start at the reply's third
 * character and turn them into numbers or label text. Malformed fields throw RuntimeFailure
 * instead of returning a value.
 */
#include "monitoring/diagnosis_values.h"

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "monitoring/status_value.h"
#include "platform/failure.h"

namespace tavrin {

std::string ReadStatusValue(App& app, const std::string& command, const std::string& data) {
  auto reply = Exchange(app, command, data, 17);
  if (!reply) return {};
  return StatusValueDisplayText(*reply);
}

std::string DataValueText(const std::string& field, int modelKind) {
  if (field.size() < 8) throw RuntimeFailure(kInvalidArgument, "data value field too short");
  auto attribute = ParseHex(field.substr(0, 1));
  if (!attribute) throw RuntimeFailure(kTypeMismatch, "attribute digit is not hex");
  const char decimals = field[1];
  std::string raw = field.substr(2, 6);
  // An odd attribute digit selects the signed decimal form. A decimals digit outside 1 to 9 leaves
  // the number without a point.
  if (*attribute & 1) {
    std::string text = std::to_string(SignedFromHex(raw));
    if (decimals >= '1' && decimals <= '9') text = InsertDecimalPoint(text, decimals - '0');
    return text;
  }
  // With an even attribute and a decimals digit other than '0', the F padding becomes blanks and
  // is trimmed, so "FF1234" shows as "1234".
  if (decimals != '0') {
    // Leading digits the value does not need are sent as "F".
    for (char& c : raw)
      if (c == 'F') c = ' ';
    return TrimLeft(raw);
  }
  // With decimals '0', the raw hex digits are shown with their first three dropped for
  // waveform-streaming kinds and their first two otherwise, so "001234" shows as "234" or "1234".
  return raw.substr(KindProfile(modelKind).streamsWaveform() ? 3 : 2);
}

std::string ReadDataValue(App& app, const std::string& command, const std::string& data) {
  auto reply = Exchange(app, command, data, 13);
  if (!reply) return {};
  // The 8-character field starts after the reply's first two characters, inside the 13-character
  // reply.
  return DataValueText(reply->substr(2, 8), app.core.ModelKind);
}

std::string ReplyData(const std::string& reply, std::size_t length) {
  if (reply.size() < 2 + length) throw RuntimeFailure(kInvalidArgument, "reply too short");
  return reply.substr(2, length);
}

std::int64_t SignedWord(const std::string& reply) { return SignedFromHex(ReplyData(reply, 4)); }

std::int64_t UnsignedWord(const std::string& reply) {
  auto v = ParseHex(ReplyData(reply, 4));
  if (!v) throw RuntimeFailure(kTypeMismatch, "word is not hex");
  return static_cast<std::int64_t>(*v);
}

std::int64_t SignedLong(const std::string& reply) { return SignedFromHex(ReplyData(reply, 8)); }

std::string FixedPointText(std::int64_t scaled, int decimals) {
  if (decimals <= 0) return std::to_string(scaled);
  std::int64_t unit = 1;
  for (int i = 0; i < decimals; ++i) unit *= 10;
  const bool negative = scaled < 0;
  // The negation is done in unsigned arithmetic, so even the most negative int64 gets a magnitude.
  // For example, -1000 with decimals 2 gives magnitude 1000 and unit 100, whole part 10, fraction
  // "0".
  const std::uint64_t magnitude = negative ? 0 - static_cast<std::uint64_t>(scaled) : static_cast<std::uint64_t>(scaled);
  std::string fraction = std::to_string(magnitude % static_cast<std::uint64_t>(unit));
  // The remainder is left-padded to exactly `decimals` digits. For example, 5 with decimals 2
  // gives "5", which becomes "05", so the text is "0.05"; the -1000 example ends as "-10.00".
  fraction.insert(0, static_cast<std::size_t>(decimals) - fraction.size(), '0');
  return (negative ? "-" : "") + std::to_string(magnitude / static_cast<std::uint64_t>(unit)) + "." + fraction;
}

std::string HexDigits(std::uint64_t value) {
  std::string hex = ToHex(value, 16);
  std::size_t first = hex.find_first_not_of('0');
  // A value of zero has no non-zero digit, so the result is "0". 0x0A gives "A", and HexAtLeastTwo
  // then makes it "0A".
  return first == std::string::npos ? "0" : hex.substr(first);
}

std::string HexAtLeastTwo(std::uint64_t value) {
  std::string hex = HexDigits(value);
  return hex.size() < 2 ? "0" + hex : hex;
}

}  // namespace tavrin
