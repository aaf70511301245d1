/*
 * Holds the graphs' number and text rules. Numbers are read from fixed-width fields and captions,
 * and written in the file and statistics formats through to_chars, which does not depend on the
 * locale. Texts are cut to byte widths that keep CP932 double-byte characters whole. Arithmetic
 * that cannot go on throws RuntimeFailure with a failure number.
 */
#include "graphs/graph_data.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

#include "core/helpers.h"
#include "platform/cp932.h"
#include "platform/failure.h"

namespace tavrin {

// Time data is left as it is. A caller that replaces a whole waveform clears GraphTimeData itself.
void GraphData::clearSamples() {
  GraphCh1Data.fill(std::nullopt);
  GraphCh2Data.fill(std::nullopt);
  GraphDigitalData.fill(std::string());
}

// A raw 100 reads 100 for "80", 10 for "81", 112.5 for "85" and 400 for "86". An unknown code
// gives no sample.
Sample ScaleAnalogValue(const std::string& code, double raw) {
  if (code == "80" || code == "82" || code == "83") return raw;
  if (code == "81" || code == "84") return raw / 10;
  if (code == "85") return raw * 1.125;
  if (code == "86") return raw * 4;
  return std::nullopt;
}

double LeadingNumber(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  std::string number;
  // The "+" is read but not copied, because from_chars takes no leading plus. "+-5" therefore
  // reads 0.
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) {
    if (text[i] == '-') number += '-';
    ++i;
  }
  bool point = false, digits = false;
  for (; i < text.size(); ++i) {
    char c = text[i];
    if (c >= '0' && c <= '9') {
      number += c;
      digits = true;
    } else if (c == '.' && !point) {
      number += c;
      point = true;
    } else {
      break;
    }
  }
  if (!digits) return 0;
  // "12." reads 12. No exponent is read, so "1e3" reads 1.
  if (number.back() == '.') number.pop_back();
  double value = 0;
  std::from_chars(number.data(), number.data() + number.size(), value);
  return value;
}

namespace {
// Locale-independent printf-style formatting of a double.
std::string Chars(double value, std::chars_format format, int precision) {
  char buf[64];
  auto result = std::to_chars(buf, buf + sizeof buf, value, format, precision);
  return std::string(buf, result.ptr);
}

// "0.50" -> ".50", "-0.5" -> "-.5".
std::string WithoutLeadingZero(std::string s) {
  std::size_t at = s[0] == '-' ? 1 : 0;
  if (s.compare(at, 2, "0.") == 0) s.erase(at, 1);
  return s;
}
}  // namespace

std::string GeneralNumber(double value) {
  // Zero is written separately so that a negative zero prints "0", not "-0".
  if (value == 0) return "0";
  return Chars(value, std::chars_format::general, 15);
}

std::string TwoDecimals(double value) { return WithoutLeadingZero(Chars(value, std::chars_format::fixed, 2)); }

// Trailing zeros are dropped back to the point: -710 gives "-710.00" and then "-710.". Both 0 and
// -0.004 end as ".".
std::string UpToTwoDecimals(double value) {
  std::string s = Chars(value, std::chars_format::fixed, 2);
  while (s.back() == '0') s.pop_back();
  if (s == "-.") s = ".";
  return WithoutLeadingZero(s == "-0." ? "0." : s);
}

std::string OneOrTwoDecimals(double value) {
  std::string s = Chars(value, std::chars_format::fixed, 2);
  // Only one zero is dropped, so 12 gives "12.0".
  if (s.back() == '0') s.pop_back();
  return s;
}

std::string HalfText(std::int32_t r) { return GeneralNumber(r / 2.0); }

std::string FixedWidth(const std::string& text, std::size_t width) {
  std::string out;
  for (std::size_t i = 0; i < text.size();) {
    // A lead byte and its trail byte count as one 2-byte unit. Copying stops at the first unit
    // that would pass the width, so width 3 over "ab" followed by a double-byte character gives
    // "ab ".
    std::size_t len = IsCp932LeadByte(static_cast<unsigned char>(text[i])) && i + 1 < text.size() ? 2 : 1;
    if (out.size() + len > width) break;
    out.append(text, i, len);
    i += len;
  }
  out.resize(width, ' ');
  return out;
}

std::optional<double> StrictNumber(std::string_view text) {
  std::size_t b = text.find_first_not_of(' ');
  if (b == std::string_view::npos) return std::nullopt;
  std::size_t e = text.find_last_not_of(' ');
  std::string_view t = text.substr(b, e - b + 1);
  // One "+" is dropped for from_chars. A second sign is refused, as are texts holding x, n or i,
  // such as "inf" or "nan". "  +1.5e2 " gives 150.
  if (t[0] == '+') t.remove_prefix(1);
  if (t.empty() || t[0] == '+' || t.find_first_of("xXnNiI") != std::string_view::npos) return std::nullopt;
  double value = 0;
  auto result = std::from_chars(t.data(), t.data() + t.size(), value);
  // Trailing text or an inner blank, as in "1 2", is refused.
  if (result.ec != std::errc() || result.ptr != t.data() + t.size()) return std::nullopt;
  return value;
}

double CaptionDivisor(const std::string& caption) {
  std::optional<double> value = StrictNumber(caption);
  if (!value) throw RuntimeFailure(kTypeMismatch, "caption is no number");
  if (*value == 0) throw RuntimeFailure(kDivisionByZero, "division by zero");
  return *value;
}

double PlotHeightOf(double plotHeight, double value, std::int32_t range) {
  if (range == 0) throw RuntimeFailure(kDivisionByZero, "channel range of zero");
  // With plot height 208, range 100 and value 50, the result is 104 + 50*208/200 = 156. A value of
  // 1000 would give 1144 and is clamped to 308.
  return std::clamp(plotHeight / 2 + value * plotHeight / (2.0 * range), -100.0, plotHeight + 100);
}

std::string StatisticsLine(const std::array<std::string, 6>& labels, int heading, const Sample* samples, int count) {
  // From the 32-bit bounds, so that the first sample within them sets both.
  std::int64_t maximum = INT32_MIN, minimum = INT32_MAX, sum = 0;
  double squares = 0;
  for (int i = 0; i < count; ++i) {
    // Each value is rounded as its GeneralNumber text reads back, half to even, so 2.5 counts 2
    // and 3.5 counts 4.
    const std::int64_t v = samples[i] ? RoundHalfEven(LeadingNumber(GeneralNumber(*samples[i]))) : 0;
    maximum = std::max(maximum, v);
    minimum = std::min(minimum, v);
    sum += v;
    squares += static_cast<double>(v) * static_cast<double>(v);
  }
  if (count == 0) throw RuntimeFailure(sum == 0 ? kOverflow : kDivisionByZero, "statistics of no samples");
  // For samples 1 and 2, the sum is 3 and the average 1.5 rounds to 2 and prints "2.0". The RMS is
  // sqrt(5/2), which prints "1.58".
  const std::int64_t average = RoundHalfEven(static_cast<double>(sum) / count);
  const double rms = std::sqrt(squares / count);
  return labels[heading] + labels[1] + std::to_string(maximum) + labels[2] + std::to_string(minimum) + labels[3] +
         OneOrTwoDecimals(static_cast<double>(average)) + labels[4] + OneOrTwoDecimals(rms);
}

bool IsBlank(std::string_view text) { return text.find_first_not_of(' ') == std::string_view::npos; }

std::int32_t WholeNumberField(const std::string& field) {
  const std::int64_t v = DecimalValue(field);
  if (v < INT32_MIN || v > INT32_MAX) throw RuntimeFailure(kOverflow, "number beyond 32 bits");
  return static_cast<std::int32_t>(v);
}

std::string HexText(std::uint64_t value, int minDigits) {
  std::string hex = ToHex(value, 16);
  // Leading zeros are cut, but at least max(minDigits, 1) characters stay. An all-zero text keeps
  // exactly that many.
  const std::size_t first = std::min(hex.find_first_not_of('0'), hex.size() - std::max(minDigits, 1));
  return hex.substr(first);
}

// Only the low four bits are used, so 17 gives "1".
std::string HexDigit(int value) { return std::string(1, "0123456789ABCDEF"[value & 15]); }

}  // namespace tavrin
