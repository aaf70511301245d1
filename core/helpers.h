#pragma once
// Text and number helpers for the fixed-width texts of the data files and the amplifier.
// Characters are compared by their codes; positions in texts count from 1. A malformed
// argument throws RuntimeFailure(5), which the caller's trap reports.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

int HasNonDigit(std::string_view s, int n);
int CheckNumericInput(std::string_view s, std::int32_t lo, std::int32_t hi);
int HasNonHexDigit(std::string_view s, int n);
bool HexOutOfRange(std::string_view minText, std::string_view maxText, std::string_view value);
bool CheckValueRange(std::string_view dataField, std::string_view rangeText);
// Pads s (kept in the caller's variable) and returns it with a point so that n - 1
// characters follow the point.
std::string InsertDecimalPoint(std::string& s, int n);
int FindText(int start, std::string_view s, std::string_view find);
int TextLength(std::string_view s);
std::string MidText(std::string_view s, int start, int length = 0);

// Rounds to the nearest integer, halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
std::int64_t RoundHalfEven(double value);
// The value of a decimal text as an integer, rounded half to even: leading blanks are
// skipped, a sign, digits and one point are read up to the first other character; a text
// with no digits is 0. Throws 6 beyond the 64-bit range.
std::int64_t DecimalValue(std::string_view s);
// The same with a 16-bit result (throws 6 outside -32768..32767).
int DecimalValue16(std::string_view s);
// Strict parse of a whole decimal number (optional sign, digits, surrounding blanks);
// nullopt for anything else.
std::optional<std::int64_t> ParseInteger(std::string_view s);
// Strict parse of upper- or lower-case hex digits; nullopt for anything else or an empty text.
std::optional<std::uint64_t> ParseHex(std::string_view s);
// Upper-case hex, zero-padded on the left to width digits (the low width*4 bits).
std::string ToHex(std::uint64_t value, int width);
// A width-digit hex text as a two's-complement number of width*4 bits.
std::int64_t SignedFromHex(std::string_view hex);

std::string TrimRight(std::string_view s);
std::string TrimLeft(std::string_view s);
std::string Trim(std::string_view s);

}  // namespace tavrin
