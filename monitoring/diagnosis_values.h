#pragma once
// Reading and decoding the values that the monitoring windows show: status values, parameter
// data values, the data digits of replies, and the small number formats of their labels.

#include <cstdint>
#include <optional>
#include <string>

namespace tavrin {

class App;

// One request with a 17-character reply turned into display text by the status value rule;
// the empty text when the exchange failed (the reply check has shown why).
std::string ReadStatusValue(App& app, const std::string& command, const std::string& data);

// The display text of the 8 data characters of a parameter value reply (attribute digit,
// decimal-places digit, 6 hex digits of a 24-bit value), as the parameter grid shows it.
// Throws 13 when the attribute or a signed value is not hex.
std::string DataValueText(const std::string& field, int modelKind);

// One request with a 13-character reply decoded by DataValueText; the empty text when the
// exchange failed.
std::string ReadDataValue(App& app, const std::string& command, const std::string& data);

// The 4 or 8 data digits of a reply that starts at its third character.
std::string ReplyData(const std::string& reply, std::size_t length);
// Reply data as numbers; throw 13 when the digits are not hex.
std::int64_t SignedWord(const std::string& reply);    // 4 digits, -32768..32767
std::int64_t UnsignedWord(const std::string& reply);  // 4 digits, 0..65535
std::int64_t SignedLong(const std::string& reply);    // 8 digits, 32-bit two's complement

// A whole number of hundredths (decimals 2) or tenths (decimals 1) with at least one digit
// before the point and exactly `decimals` after it: 5 tenths -> "0.5", -1000 hundredths
// -> "-10.00".
std::string FixedPointText(std::int64_t scaled, int decimals);

// Upper-case hex without leading zeros ("0" for 0), and with at least two digits.
std::string HexDigits(std::uint64_t value);
std::string HexAtLeastTwo(std::uint64_t value);

}  // namespace tavrin
