#pragma once
// How a value of the position data tables travels: the 8 data characters of a read reply
// (attribute digit, decimal code, 6 hex digits) turned into the text a cell shows, a cell's
// text turned back into the decimal code and 6 hex digits of a write, and the checks and
// formatting of an entry typed for a cell.
//
// The attribute digit and the decimal code are read as decimal digits: "0" to "9" count as
// their value, any other character as 0. Bit 0 of the attribute marks a signed decimal
// value, bit 1 a value whose single write asks for a restart, bit 2 a value that verify does
// not compare; the point table also knows bit 3 (the digit read as hex) for a hidden value.

#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// A row or entry number as a data number: two upper-case hex digits. Throws 6 for a number
// outside 0 to 255, which the requests cannot address.
std::string RowNumberText(int number);

// A character read as a decimal digit; any other character is 0.
int DecimalDigitValue(char c);

// The text a hidden value shows.
inline constexpr const char* kHiddenValueText = "------";

struct TableValue {
  std::string text;  // what the cell shows
  std::string pair;  // the attribute digit and the decimal code as received
  std::string raw;   // the 6 value digits as received
  bool hidden = false;
  int attributeBits() const { return pair.empty() ? 0 : DecimalDigitValue(pair[0]); }
};

// Decodes the data characters of a 13-character read reply (reply characters 3 to 10).
//  - signed decimal: the 6 digits as a 24-bit two's-complement number, with a point placed by
//    a decimal code 1..9 (InsertDecimalPoint);
//  - otherwise the last 4 of the 6 digits, or all 6 when wholeHex is set.
// With hiddenBit set, an attribute digit with bit 3 (read as hex) gives kHiddenValueText.
// Throws 13 when a signed value's digits are no hex number.
TableValue DecodeTableValue(std::string_view field, bool wholeHex = false, bool hiddenBit = false);

// Whether a cell's text holds a value of the kind the attribute digit names, once its first
// point is taken out: a signed decimal value needs a number at its start (optional blanks
// and sign, then a digit), a hex-type value one hex digit or more and nothing else. A text
// that holds none (the mark of a hidden value, "--", an empty cell, words) has no value to
// write: writing it would replace the amplifier's value with one nobody typed.
bool HoldsTableValue(std::string_view cellText, char attribute);
// Whether the text holds a value of either kind.
bool HoldsAnyTableValue(std::string_view cellText);

// The decimal code and 6 hex digits that write a cell's text, for the attribute digit the
// amplifier reports:
//  - the decimal code is one more than the number of characters after the text's first
//    point (as a hex digit), "0" without a point; the point is taken out;
//  - a signed decimal value sends the whole number the remaining text starts with as 24-bit
//    two's complement; a hex-type value sends the text, padded with "0" on the left.
// nullopt when the text holds no value of that kind (HoldsTableValue) or cannot travel in
// the field: a signed value outside -8388608 to 8388607, a hex-type text of more than 6
// characters after its leading zeros, or more than 14 characters after the point.
std::optional<std::string> EncodeTableValue(std::string_view cellText, char attribute);
// Whether a field of either kind can carry the text: false for a text that holds no value
// at all, and for one whose value fits neither a signed decimal nor a hex-type field. Such
// a text cannot be sent whatever attribute the amplifier reports, so a write all can look
// for it in the grid before it sends anything.
bool SomeFieldCarries(std::string_view cellText);

// An optional sign, digits with at most one point, and at least one digit.
bool IsNumberText(std::string_view text);
// Whether the number the text starts with (0 when it starts with none) lies within the
// bounds, both included. The bounds are decimal texts.
bool LeadingValueWithin(std::string_view text, std::string_view low, std::string_view high);

// The entry as a cell of the given text takes it on Enter: when the cell holds a point, the
// entry cut (not rounded) and written with exactly as many digits after its point, and at
// least one before it; otherwise the entry as typed.
std::string EntryForCell(std::string_view entry, std::string_view cellText);

// The zero a cleared row takes in a column whose text is given: "0", or "0." with as many
// zeros as the text has characters after its point.
std::string ZeroTextLike(std::string_view text);

}  // namespace tavrin
