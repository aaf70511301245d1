#include "position_tables/table_values.h"

#include <algorithm>

#include "core/helpers.h"
#include "parameters/value_coding.h"
#include "platform/failure.h"

namespace tavrin {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }

bool IsHexDigit(char c) { return IsDigit(c) || (c >= 'A' && c <= 'F') || (c >= 'a' && c <= 'f'); }

// The text as a write sends it: without its first point.
std::string WithoutPoint(std::string_view text) {
  std::string s(text);
  if (const auto point = s.find('.'); point != std::string::npos) s.erase(point, 1);
  return s;
}

bool StartsWithNumber(std::string_view s) {
  std::size_t i = 0;
  while (i < s.size() && (s[i] == ' ' || s[i] == '\t')) ++i;
  if (i < s.size() && (s[i] == '-' || s[i] == '+')) ++i;
  return i < s.size() && IsDigit(s[i]);
}

bool AllHexDigits(std::string_view s) { return !s.empty() && std::all_of(s.begin(), s.end(), IsHexDigit); }

}  // namespace

std::string RowNumberText(int number) {
  // A third digit would shift every field after the number: the amplifier would take the
  // request for another entry.
  if (number < 0 || number > 0xFF) throw RuntimeFailure(kOverflow, "entry number beyond two hex digits");
  return ToHex(static_cast<std::uint64_t>(number), 2);
}

int DecimalDigitValue(char c) { return IsDigit(c) ? c - '0' : 0; }

TableValue DecodeTableValue(std::string_view field, bool wholeHex, bool hiddenBit) {
  TableValue v;
  v.pair = std::string(field.substr(0, 2));
  v.raw = std::string(field.size() > 2 ? field.substr(2, 6) : std::string_view{});
  const char attribute = field.empty() ? '0' : field[0];
  if (hiddenBit) {
    auto bits = ParseHex(std::string_view(&attribute, 1));
    if (bits && (*bits & 8)) {
      v.text = kHiddenValueText;
      v.hidden = true;
      return v;
    }
  }
  if (v.attributeBits() & 1) {
    v.text = std::to_string(SignedFromHex(v.raw));
    const int code = v.pair.size() > 1 ? DecimalDigitValue(v.pair[1]) : 0;
    if (code != 0) v.text = InsertDecimalPoint(v.text, code);
  } else {
    v.text = wholeHex || v.raw.size() <= 4 ? v.raw : v.raw.substr(v.raw.size() - 4);
  }
  return v;
}

bool HoldsTableValue(std::string_view cellText, char attribute) {
  const std::string s = WithoutPoint(cellText);
  return (DecimalDigitValue(attribute) & 1) ? StartsWithNumber(s) : AllHexDigits(s);
}

bool HoldsAnyTableValue(std::string_view cellText) {
  const std::string s = WithoutPoint(cellText);
  return StartsWithNumber(s) || AllHexDigits(s);
}

std::optional<std::string> EncodeTableValue(std::string_view cellText, char attribute) {
  if (!HoldsTableValue(cellText, attribute)) return std::nullopt;
  std::string s(cellText);
  char code = '0';
  if (const auto point = s.find('.'); point != std::string::npos) {
    const std::size_t after = s.size() - point;  // one more than the characters after it
    if (after > 15) return std::nullopt;
    code = ToHex(after, 1)[0];
    s.erase(point, 1);
  }
  if (DecimalDigitValue(attribute) & 1) {
    // The whole number the text starts with; more digits than 24 bits hold do not fit.
    const DecimalText d = LeadingDecimal(s);
    if (d.whole.size() > 7) return std::nullopt;
    std::int64_t v = 0;
    for (char c : d.whole) v = v * 10 + (c - '0');
    if (d.negative) v = -v;
    if (v < -0x800000 || v > 0x7FFFFF) return std::nullopt;
    return std::string(1, code) + ToHex(static_cast<std::uint64_t>(v) & 0xFFFFFF, 6);
  }
  // The field holds the low 6 digits: leading zeros beyond them (a position shown as 8 hex
  // digits) go, any other digit there would be lost.
  s.erase(0, std::min(s.find_first_not_of('0'), s.size() > 6 ? s.size() - 6 : 0));
  if (s.size() > 6) return std::nullopt;
  return std::string(1, code) + std::string(6 - s.size(), '0') + s;
}

bool SomeFieldCarries(std::string_view cellText) {
  return EncodeTableValue(cellText, '1').has_value() || EncodeTableValue(cellText, '0').has_value();
}

bool IsNumberText(std::string_view text) {
  if (!text.empty() && (text[0] == '-' || text[0] == '+')) text.remove_prefix(1);
  bool point = false, digit = false;
  for (char c : text) {
    if (IsDigit(c)) digit = true;
    else if (c == '.' && !point) point = true;
    else return false;
  }
  return digit;
}

bool LeadingValueWithin(std::string_view text, std::string_view low, std::string_view high) {
  const DecimalText v = LeadingDecimal(text);
  return CompareDecimal(v, LeadingDecimal(low)) >= 0 && CompareDecimal(v, LeadingDecimal(high)) <= 0;
}

std::string EntryForCell(std::string_view entry, std::string_view cellText) {
  if (cellText.find('.') == std::string_view::npos) return std::string(entry);
  // The parameter editor's rule for a value cell with a point is the same.
  return NormaliseEntry(entry, cellText, "", true);
}

std::string ZeroTextLike(std::string_view text) {
  const auto point = text.find('.');
  if (point == std::string_view::npos) return "0";
  return "0." + std::string(text.size() - point - 1, '0');
}

}  // namespace tavrin
