/*
 * Converts parameter values between the amplifier's fields and the grid's texts, and judges typed
 * entries against setting ranges. DecodeValue and EncodeValue are the read and write directions;
 * both are keyed on the attribute digit, whose bit 1 selects signed decimal, and on the
 * decimal-places digit. LeadingDecimal and CompareDecimal compare decimal texts digit by digit, so
 * range checks never round. NormaliseEntry reshapes an entry to the cell's form before
 * InSettingRange judges it.
 */
#include "parameters/value_coding.h"

#include <algorithm>

#include "core/app.h"
#include "core/helpers.h"
#include "platform/cp932.h"
#include "platform/failure.h"

namespace tavrin {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
// Lower-case hex letters are not accepted in typed values.
bool IsUpperHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F'); }

bool AllHex(std::string_view s) {
  return !s.empty() && std::all_of(s.begin(), s.end(), [](char c) { return ParseHex(std::string_view(&c, 1)).has_value(); });
}

// An optional "-" followed by at least one digit and nothing else.
bool IsWholeNumberText(std::string_view s) {
  // A lone "-" leaves nothing and is refused.
  if (!s.empty() && s[0] == '-') s.remove_prefix(1);
  return !s.empty() && std::all_of(s.begin(), s.end(), IsDigit);
}

// The first separating "-" of a range text; npos when there is none.
std::size_t RangeSeparator(std::string_view range) {
  // A leading minus belongs to the minimum: in "-10-10" the separator is at index 3, giving min
  // "-10" and max "10".
  return range.find('-', !range.empty() && range[0] == '-' ? 1 : 0);
}

}  // namespace

int GetLeadingNumber(std::string_view text) {
  std::int64_t v = 0;
  for (char c : text) {
    if (!IsDigit(c)) break;
    v = v * 10 + (c - '0');
    // Checked after every digit, so the 64-bit sum never comes near overflow.
    if (v > 32767) throw RuntimeFailure(kOverflow, "parameter number too large");
  }
  return static_cast<int>(v);
}

int AttributeBits(char attribute) {
  auto v = ParseHex(std::string_view(&attribute, 1));
  return v ? static_cast<int>(*v) : 0;
}

std::string DecodeValue(std::string_view field, int modelKind) {
  const char attribute = field.size() > 0 ? field[0] : '0';
  const char decimals = field.size() > 1 ? field[1] : '0';
  // Missing characters read as '0', and at most 6 value digits are taken.
  const std::string_view digits = field.size() > 2 ? field.substr(2, 6) : std::string_view{};

  if (IsSignedDecimal(AttributeBits(attribute))) {
    // Digits that are not hex are shown as they stand.
    if (!AllHex(digits)) return std::string(digits);
    std::string text = std::to_string(SignedFromHex(digits));
    // For example, digits 0004D2 with decimal-places '2' give "1234", which goes to
    // InsertDecimalPoint with 2.
    if (decimals >= '1' && decimals <= '9') return InsertDecimalPoint(text, decimals - '0');
    return text;
  }
  if (decimals == '0') {
    // Example: "00000E" shows as "000E", or as "00E" for kinds that stream the waveform.
    const std::size_t keep = KindProfile(modelKind).streamsWaveform() ? 3 : 4;
    return std::string(digits.size() > keep ? digits.substr(digits.size() - keep) : digits);
  }
  // The leading "F" digits only pad the value; an "F" inside the value is one of its digits.
  std::size_t first = digits.find_first_not_of('F');
  // "FFF0F3" shows "0F3"; "FFFFFF" keeps its last digit and shows "F"; empty digits stay empty.
  if (first == std::string_view::npos) first = digits.empty() ? 0 : digits.size() - 1;
  return std::string(digits.substr(first));
}

std::optional<std::string> EncodeValue(std::string_view cellText, std::string_view attributePair) {
  if (cellText.empty()) return std::nullopt;
  std::string text(cellText);
  char digit = '0';
  const auto point = text.find('.');
  if (point != std::string::npos) {
    const std::size_t after = text.size() - point;  // one more than the digits after the point
    if (after > 9) return std::nullopt;
    // For example "1.25": the point is at index 1 of 4 characters, so after is 3 and the digit is
    // '3'.
    digit = static_cast<char>('0' + after);
    text.erase(point, 1);
  }
  const char attribute = attributePair.size() > 0 ? attributePair[0] : '0';
  const char ampDecimals = attributePair.size() > 1 ? attributePair[1] : '0';

  if (IsSignedDecimal(AttributeBits(attribute))) {
    // With the point removed the text must be a whole number, so "-1.5" is handled as -15.
    if (!IsWholeNumberText(text)) return std::nullopt;
    const bool negative = text[0] == '-';
    std::string_view magnitude(text);
    if (negative) magnitude.remove_prefix(1);
    magnitude.remove_prefix(std::min(magnitude.find_first_not_of('0'), magnitude.size()));
    // Leading zeros are removed first; more than 7 digits are refused before conversion, so the
    // sum cannot overflow.
    if (magnitude.size() > 7) return std::nullopt;
    std::int64_t v = 0;
    for (char c : magnitude) v = v * 10 + (c - '0');
    if (negative) v = -v;
    if (v < -0x800000 || v > 0x7FFFFF) return std::nullopt;
    // Masked to 24 bits: -15 becomes 0xFFFFF1, sent after decimal-places digit '2'.
    return std::string(1, digit) + ToHex(static_cast<std::uint64_t>(v) & 0xFFFFFF, 6);
  }

  if (point != std::string::npos || text.size() > 6 ||
      !std::all_of(text.begin(), text.end(), IsUpperHexDigit))
    return std::nullopt;
  // Padding with "F" is what DecodeValue strips: "3A" with decimal-places '1' becomes "1FFFF3A".
  if (ampDecimals != '0') return std::string(1, ampDecimals) + std::string(6 - text.size(), 'F') + text;
  // A hex text has no point, so digit is '0' here.
  return std::string(1, digit) + std::string(6 - text.size(), '0') + text;
}

DecimalText LeadingDecimal(std::string_view s) {
  DecimalText d;
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  // Only one sign is read; "+-5" stops at the second sign and gives 0.
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) d.negative = s[i++] == '-';
  bool point = false;
  for (; i < s.size(); ++i) {
    if (IsDigit(s[i])) (point ? d.fraction : d.whole) += s[i];
    else if (s[i] == '.' && !point) point = true;
    else break;
  }
  d.whole.erase(0, std::min(d.whole.find_first_not_of('0'), d.whole.size()));
  // When the fraction is all zeros, find_last_not_of gives npos and npos plus 1 is 0, so the
  // fraction is emptied.
  d.fraction.erase(std::min(d.fraction.find_last_not_of('0') + 1, d.fraction.size()));
  // A zero is never negative, so "-0.0" equals "0".
  if (d.whole.empty() && d.fraction.empty()) d.negative = false;
  return d;
}

int CompareDecimal(const DecimalText& a, const DecimalText& b) {
  if (a.negative != b.negative) return a.negative ? -1 : 1;
  int magnitude = 0;
  // Without leading zeros a longer whole part is the larger magnitude: 9 is below 10.
  if (a.whole.size() != b.whole.size()) {
    magnitude = a.whole.size() < b.whole.size() ? -1 : 1;
  } else if (int c = a.whole.compare(b.whole); c != 0) {
    magnitude = c < 0 ? -1 : 1;
  } else {
    std::size_t n = std::max(a.fraction.size(), b.fraction.size());
    std::string fa = a.fraction + std::string(n - a.fraction.size(), '0');
    std::string fb = b.fraction + std::string(n - b.fraction.size(), '0');
    if (int f = fa.compare(fb); f != 0) magnitude = f < 0 ? -1 : 1;
  }
  // For negatives the magnitude order flips: -2 against -10 compares 1 against 2 and gives 1.
  return a.negative ? -magnitude : magnitude;
}

bool InSettingRange(std::string_view value, std::string_view rangeText) {
  const std::size_t sep = RangeSeparator(rangeText);
  if (sep == std::string_view::npos) return false;
  std::string_view minText = rangeText.substr(0, sep);
  std::string_view maxText = rangeText.substr(sep + 1);
  const bool hex = !rangeText.empty() && rangeText.back() == 'h';
  // Only the maximum loses the "h"; the minimum is used as written.
  if (hex) maxText.remove_suffix(1);

  if (hex) {
    // A hex value may not be longer than either bound's text.
    if (value.empty() || value.size() > minText.size() || value.size() > maxText.size()) return false;
    if (!std::all_of(value.begin(), value.end(), IsUpperHexDigit)) return false;
    return !HexOutOfRange(minText, maxText, value);
  }

  std::string digits(value);
  if (!digits.empty() && digits[0] == '-') digits.erase(0, 1);
  if (auto point = digits.find('.'); point != std::string::npos) digits.erase(point, 1);
  // Texts such as "-", "." or "1-2" fail here; ".5" passes with digits "5".
  if (digits.empty() || !std::all_of(digits.begin(), digits.end(), IsDigit)) return false;
  DecimalText v = LeadingDecimal(value);
  return CompareDecimal(v, LeadingDecimal(minText)) >= 0 && CompareDecimal(v, LeadingDecimal(maxText)) <= 0;
}

std::string UpperAscii(std::string_view text) {
  std::string out(text);
  for (std::size_t i = 0; i < out.size(); ++i) {
    auto c = static_cast<unsigned char>(out[i]);
    if (IsCp932LeadByte(c)) {
      // The trail byte is skipped so it is never changed to upper case.
      ++i;  // the trail byte may look like a letter
      continue;
    }
    if (c >= 'a' && c <= 'z') out[i] = static_cast<char>(c - 'a' + 'A');
  }
  return out;
}

namespace {

// The entry with exactly d digits after its point; unchanged when it is not a number.
std::string WithDecimals(const std::string& entry, std::size_t d) {
  std::string_view s(entry);
  bool negative = false;
  if (!s.empty() && (s[0] == '-' || s[0] == '+')) {
    negative = s[0] == '-';
    s.remove_prefix(1);
  }
  const std::size_t point = s.find('.');
  std::string whole(s.substr(0, point));
  std::string fraction(point == std::string_view::npos ? std::string_view{} : s.substr(point + 1));
  auto digitsOnly = [](const std::string& t) { return std::all_of(t.begin(), t.end(), IsDigit); };
  if ((whole.empty() && fraction.empty()) || !digitsOnly(whole) || !digitsOnly(fraction)) return entry;
  whole.erase(0, std::min(whole.find_first_not_of('0'), whole.size()));
  // A missing whole part becomes "0": ".5" with d 2 gives "0.50".
  if (whole.empty()) whole.push_back('0');
  fraction.resize(d, '0');
  bool zero = whole == "0" && fraction.find_first_not_of('0') == std::string::npos;
  // A value that is zero at d places loses its sign: "-0.001" with d 2 gives "0.00".
  return (negative && !zero ? "-" : "") + whole + "." + fraction;
}

}  // namespace

std::string NormaliseEntry(std::string_view rawEntry, std::string_view cellText, std::string_view rangeText,
                           bool special) {
  std::string entry = UpperAscii(rawEntry);
  bool decimals = false;
  if (auto q = cellText.find('.'); q != std::string_view::npos) {
    const std::size_t d = cellText.size() - q - 1;
    // Extra decimals are cut, never rounded: cell "12.50" turns "3.14159" into "3.14" and "3" into
    // "3.00".
    if (auto p = entry.find('.'); p != std::string::npos && entry.size() - p - 1 > d) entry.resize(p + 1 + d);
    entry = WithDecimals(entry, d);
    decimals = true;
  }
  // Special rows keep the entry after the decimal step, with no padding or conversion.
  if (special) return entry;
  if (!rangeText.empty() && rangeText.back() == 'h') {
    const std::size_t width = cellText.size();
    // For a cell "000E", "E" becomes "000E", while "12345" is cut from the right to "1234".
    if (entry.size() < width) entry.insert(0, width - entry.size(), '0');
    else entry.resize(width);
  } else if (!decimals) {
    try {
      entry = std::to_string(DecimalValue(entry));
    } catch (const RuntimeFailure&) {
      // Too many digits for any number: left as typed, so that the range check refuses it.
    }
  }
  return entry;
}

}  // namespace tavrin
