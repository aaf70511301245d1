/*
 * Text and number helpers with 1-based positions, each raising a RuntimeFailure with an error code
 * on bad arguments or overflow. Decimal text is parsed digit by digit without floating point and
 * rounded half to even; hex text is parsed unsigned and, through SignedFromHex, read as two's
 * complement of its own width. CheckValueRange ties these together: it splits a range text, strips
 * its decimal point, and compares a data field either as a signed number or character by character
 * as hex.
 */
#include "core/helpers.h"

#include <cmath>
#include <limits>

#include "platform/failure.h"

namespace tavrin {

namespace {
// n may equal the text's length, covering the whole text; a negative n or one past the end throws.
void RequireWithin(std::string_view s, int n) {
  if (n < 0 || static_cast<std::size_t>(n) > s.size())
    throw RuntimeFailure(kInvalidArgument, "length beyond the text");
}
}  // namespace

int HasNonDigit(std::string_view s, int n) {
  RequireWithin(s, n);
  for (int i = 0; i < n; ++i)
    if (s[i] < '0' || s[i] > '9') return 1;
  return 0;
}

int CheckNumericInput(std::string_view s, std::int32_t lo, std::int32_t hi) {
  if (HasNonDigit(s, static_cast<int>(s.size()))) return 1;
  // Digits only: the value cannot be negative; very long texts are certainly above hi.
  std::size_t first = s.find_first_not_of('0');
  std::string_view digits = first == std::string_view::npos ? std::string_view{} : s.substr(first);
  // Leading zeros are stripped first, so a long run of zeros before a small value is still read;
  // more than 18 significant digits would not fit int64 and lie far above any int32 hi.
  if (digits.size() > 18) return 1;
  std::int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  return (v < lo || v > hi) ? 1 : 0;
}

int HasNonHexDigit(std::string_view s, int n) {
  RequireWithin(s, n);
  // Only '-' and characters above 'F' are rejected, so lowercase hex is refused while characters
  // that sort below 'F' pass.
  for (int i = 0; i < n; ++i)
    if (s[i] == '-' || static_cast<unsigned char>(s[i]) > 'F') return 1;
  return 0;
}

bool HexOutOfRange(std::string_view minText, std::string_view maxText, std::string_view value) {
  if (minText.size() < value.size() || maxText.size() < value.size())
    throw RuntimeFailure(kInvalidArgument, "range shorter than the value");
  for (std::size_t i = 0; i < value.size(); ++i) {
    auto c = static_cast<unsigned char>(value[i]);
    // Each position is checked on its own against the same position of min and max, as unsigned
    // bytes, so digits sort before uppercase letters.
    if (c < static_cast<unsigned char>(minText[i]) || c > static_cast<unsigned char>(maxText[i])) return true;
  }
  return false;
}

bool CheckValueRange(std::string_view dataField, std::string_view rangeText) {
  std::string range(rangeText);
  if (!range.empty() && range.back() == 'h') range.pop_back();
  // The search starts at 1 when the range begins with '-', so "-100-100" splits at index 4 into
  // min "-100" and max "100".
  std::size_t sep = range.find('-', range.rfind('-', 0) == 0 ? 1 : 0);
  if (sep == std::string::npos) throw RuntimeFailure(kInvalidArgument, "range without '-'");
  std::string minText = range.substr(0, sep);
  std::string maxText = range.substr(sep + 1);
  if (auto dot = maxText.rfind('.'); dot != std::string::npos) {
    std::size_t k = maxText.size() - dot;  // point included
    maxText.erase(dot, 1);
    // The minimum must have at least as many decimal places: otherwise the character taken
    // out would be one of its digits and the range would be compared at the wrong scale.
    const std::size_t minDot = minText.rfind('.');
    if (minText.size() < k || minDot == std::string::npos || minText.size() - minDot < k)
      throw RuntimeFailure(kInvalidArgument, "range decimals differ");
    // For "0.0-99.9", k is 2, max becomes "999" and min "00", so both ends are compared at ten
    // times their written value.
    minText.erase(minText.size() - k, 1);
  }
  if (dataField.size() < 8) throw RuntimeFailure(kInvalidArgument, "data field too short");
  // Layout of the field: character 0 is the attribute hex digit, character 1 a flag checked below,
  // characters 2 to 7 the six-digit value.
  std::string_view digits = dataField.substr(2, 6);
  // The attribute is one hex digit (its bit 3 can be set).
  int attribute = static_cast<int>(ParseHex(dataField.substr(0, 1)).value_or(0));
  // An attribute that is not a hex digit counts as 0; with bit 0 set the value is signed, so
  // "FFFFFE" is -2, compared with decimal min and max.
  if (attribute & 1) {
    auto raw = ParseHex(digits);
    if (!raw) throw RuntimeFailure(kTypeMismatch, "value is not hex");
    std::int64_t value = SignedFromHex(digits);
    auto lo = ParseInteger(minText);
    auto hi = ParseInteger(maxText);
    if (!lo || !hi) throw RuntimeFailure(kTypeMismatch, "range is not a number");
    return value < *lo || value > *hi;
  }
  // With bit 0 clear, a field whose second character is not '0' is never out of range.
  if (dataField[1] != '0') return false;
  while (minText.size() < 6) minText.insert(0, "0");
  while (maxText.size() < 6) maxText.insert(0, "0");
  // Min and max were padded on the left to six characters so they line up with the value's six
  // digits, e.g. "FF" becomes "0000FF".
  return HexOutOfRange(minText, maxText, digits);
}

// Pads s in place, then returns a copy with a point n - 1 characters from the right: "5" with n 2
// becomes "05" and yields "0.5"; "-123" with n 3 yields "-1.23".
std::string InsertDecimalPoint(std::string& s, int n) {
  if (n < 1) throw RuntimeFailure(kInvalidArgument, "decimal places below 1");
  if (s == "0") {
    s = std::string(n, '0');
  } else if (static_cast<int>(s.size()) <= n) {
    if (s.empty() || s[0] != '-') {
      s.insert(0, n - s.size(), '0');
    } else {
      std::size_t digits = s.size() - 1;
      if (static_cast<int>(digits) < n) s.insert(1, n - digits, '0');
    }
  }
  std::string result = s;
  std::size_t at = s.size() - n + 1;
  result.insert(at, ".");
  return result;
}

int FindText(int start, std::string_view s, std::string_view find) {
  if (start < 1) throw RuntimeFailure(kInvalidArgument, "start below 1");
  if (static_cast<std::size_t>(start) > s.size() + 1) return 0;
  // Positions are 1-based and 0 means not found: finding "c" in "abcabc" from 1 gives 3, from 4
  // gives 6.
  auto pos = s.find(find, start - 1);
  return pos == std::string_view::npos ? 0 : static_cast<int>(pos) + 1;
}

int TextLength(std::string_view s) {
  if (s.size() > 32767) throw RuntimeFailure(kOverflow, "text too long");
  return static_cast<int>(s.size());
}

std::string MidText(std::string_view s, int start, int length) {
  if (start < 1 || length < 0) throw RuntimeFailure(kInvalidArgument, "bad position or length");
  if (static_cast<std::size_t>(start) > s.size()) return {};
  std::string_view rest = s.substr(start - 1);
  // A length of 0 returns the rest of the text: MidText("ABCDEF", 2, 0) is "BCDEF", while length 3
  // gives "BCD".
  if (length == 0 || static_cast<std::size_t>(length) >= rest.size()) return std::string(rest);
  return std::string(rest.substr(0, length));
}

std::int64_t RoundHalfEven(double value) {
  // 9.2e18 stays below the int64 limit; under the default rounding mode 2.5 gives 2 and 3.5 gives
  // 4.
  if (!std::isfinite(value) || std::fabs(value) > 9.2e18) throw RuntimeFailure(kOverflow, "overflow");
  return static_cast<std::int64_t>(std::nearbyint(value));  // default rounding: to even
}

std::int64_t DecimalValue(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  bool negative = false;
  // Reading stops at the first character that is not a digit or a first point, so "12abc" is 12
  // and an empty text is 0.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) negative = s[i++] == '-';
  // Whole part and fraction as digit strings: no binary floating point on the way.
  std::string whole, fraction;
  bool point = false;
  for (; i < s.size(); ++i) {
    char c = s[i];
    if (c >= '0' && c <= '9') (point ? fraction : whole) += c;
    else if (c == '.' && !point) point = true;
    else break;
  }
  std::size_t nz = whole.find_first_not_of('0');
  whole = nz == std::string::npos ? "" : whole.substr(nz);
  if (whole.size() > 18) throw RuntimeFailure(kOverflow, "number too large");
  std::int64_t v = 0;
  for (char c : whole) v = v * 10 + (c - '0');
  // Round half to even on the first fraction digit and whether anything follows it.
  if (!fraction.empty()) {
    int first = fraction[0] - '0';
    bool rest = fraction.find_first_not_of('0', 1) != std::string::npos;
    // Only the first fraction digit and whether a nonzero digit follows decide: "2.5" gives 2,
    // "3.5" gives 4, "2.51" gives 3; the sign is applied after rounding, so "-2.5" gives -2.
    if (first > 5 || (first == 5 && (rest || (v % 2) == 1))) ++v;
  }
  return negative ? -v : v;
}

int DecimalValue16(std::string_view s) {
  std::int64_t v = DecimalValue(s);
  if (v < -32768 || v > 32767) throw RuntimeFailure(kOverflow, "overflow");
  return static_cast<int>(v);
}

std::optional<std::int64_t> ParseInteger(std::string_view s) {
  std::string t = Trim(s);
  if (t.empty()) return std::nullopt;
  std::size_t i = 0;
  bool negative = false;
  if (t[0] == '-' || t[0] == '+') {
    negative = t[0] == '-';
    i = 1;
  }
  // The whole trimmed text must be an optional sign and 1 to 18 digits; "+" alone, "1.5" or a
  // 19-digit number give no value.
  if (i >= t.size() || t.size() - i > 18) return std::nullopt;
  std::int64_t v = 0;
  for (; i < t.size(); ++i) {
    if (t[i] < '0' || t[i] > '9') return std::nullopt;
    v = v * 10 + (t[i] - '0');
  }
  return negative ? -v : v;
}

std::optional<std::uint64_t> ParseHex(std::string_view s) {
  if (s.empty() || s.size() > 16) return std::nullopt;
  std::uint64_t v = 0;
  for (char c : s) {
    int d;
    if (c >= '0' && c <= '9') d = c - '0';
    else if (c >= 'A' && c <= 'F') d = c - 'A' + 10;
    else if (c >= 'a' && c <= 'f') d = c - 'a' + 10;
    else return std::nullopt;
    v = (v << 4) | static_cast<std::uint64_t>(d);
  }
  return v;
}

std::string ToHex(std::uint64_t value, int width) {
  static const char* digits = "0123456789ABCDEF";
  // Only the lowest width digits are kept: ToHex(0x1234, 2) is "34".
  std::string out(width, '0');
  for (int i = width - 1; i >= 0; --i) {
    out[i] = digits[value & 0xF];
    value >>= 4;
  }
  return out;
}

std::int64_t SignedFromHex(std::string_view hex) {
  auto v = ParseHex(hex);
  if (!v) throw RuntimeFailure(kTypeMismatch, "not a hex number");
  // The text's width sets the sign bit: "FF" is -1, "7F" is 127 and "00FF" is 255.
  int bits = static_cast<int>(hex.size()) * 4;
  if (bits >= 64) return static_cast<std::int64_t>(*v);
  std::uint64_t sign = std::uint64_t{1} << (bits - 1);
  if (*v & sign) return static_cast<std::int64_t>(*v) - static_cast<std::int64_t>(std::uint64_t{1} << bits);
  return static_cast<std::int64_t>(*v);
}

std::string TrimRight(std::string_view s) {
  auto e = s.find_last_not_of(' ');
  return e == std::string_view::npos ? std::string() : std::string(s.substr(0, e + 1));
}

std::string TrimLeft(std::string_view s) {
  auto b = s.find_first_not_of(' ');
  return b == std::string_view::npos ? std::string() : std::string(s.substr(b));
}

std::string Trim(std::string_view s) { return TrimLeft(TrimRight(s)); }

}  // namespace tavrin
