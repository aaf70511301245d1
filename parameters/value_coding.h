#pragma once
// How one parameter value travels: the 8 data characters of a read reply (attribute digit,
// decimal-places digit, 6 hex digits of a 24-bit two's-complement number) turned into the
// text the grid shows, and a grid text turned back into the decimal-places digit and 6 hex
// digits of a write. Numbers are handled as digit strings and integers only.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace tavrin {

// The decimal value of the digits at the start of the text; 0 when it does not start with one.
int GetLeadingNumber(std::string_view text);

// The attribute digit read as 4 bits; a character that is no hex digit has no bits set.
int AttributeBits(char attribute);
inline bool IsSignedDecimal(int bits) { return (bits & 1) != 0; }
inline bool WantsRestartMessage(int bits) { return (bits & 2) != 0; }
inline bool IsHiddenAttribute(int bits) { return (bits & 8) != 0; }

// The display text of a value field (attribute, decimal places, value digits). A field that
// is shorter than 8 characters shows what its characters allow; nothing here throws.
//  - signed decimal: the digits as a two's-complement number of their width, a point placed
//    by a decimal-places digit 1..9 (any other character: no point);
//  - hex with decimal-places "0": the last 4 digits (the last 3 for model kind 4);
//  - hex with any other decimal-places character: the value's leading "F" padding removed,
//    keeping at least the last digit.
std::string DecodeValue(std::string_view field, int modelKind);

// The decimal-places digit and 6 hex digits that write a grid text, given the attribute pair
// the amplifier reported for the parameter. Empty (nothing may be sent) for an empty text, a
// decimal text that is not a number or does not fit 24 bits, more than 8 digits after the
// point, and a hex text that is empty, longer than 6 digits or holds anything but 0-9, A-F.
std::optional<std::string> EncodeValue(std::string_view cellText, std::string_view attributePair);

// A decimal text split into its parts: sign, whole digits and fraction digits.
struct DecimalText {
  bool negative = false;
  std::string whole;     // without leading zeros
  std::string fraction;  // without trailing zeros
};

// The number at the start of a text: optional blanks, a sign, digits and one point, up to the
// first other character (0 when there is none). Exact, whatever the number of digits.
DecimalText LeadingDecimal(std::string_view text);
// -1, 0 or 1 as a is below, equal to or above b.
int CompareDecimal(const DecimalText& a, const DecimalText& b);

// Whether a value text lies in a setting range text ("min-max", "h" at the end for a hex
// range): the check of an entry and of a row before it is written.
//  - the separator is the first "-", or the next one when the text begins with "-"; a range
//    without one lets nothing pass;
//  - hex range: 1 to max-length characters, each 0-9 or A-F and within the digits of min and
//    max at its position;
//  - decimal range: an optional "-", then digits with at most one point and at least one
//    digit; the number must lie within min and max, both included.
bool InSettingRange(std::string_view value, std::string_view rangeText);

// The text an entry becomes before its range check, given the row's value and range texts
// and whether the row is one of the special parameters.
//  - a value cell with a point: the entry is cut to as many digits after its point and then
//    written with exactly that many (at least one digit before the point);
//  - otherwise, unless special: a hex row brings the entry to the cell's length (leading "0"
//    or cut), a decimal row takes the entry's whole number, halves going to the even
//    neighbour ("ABC" becomes "0").
// The entry is upper-cased first (double-byte characters are left alone).
std::string NormaliseEntry(std::string_view entry, std::string_view cellText, std::string_view rangeText,
                           bool special);

// Upper-cases a-z outside double-byte characters of code page 932.
std::string UpperAscii(std::string_view text);

}  // namespace tavrin
