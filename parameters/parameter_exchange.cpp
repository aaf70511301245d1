/*
 * Decodes one parameter read into its display text, attribute pair and raw digits, and formats the
 * small texts the parameter rows use: data numbers, the out-of-range mark, class and subtype
 * letters and failure-list entries.
 */
#include "parameters/parameter_exchange.h"

#include <algorithm>

#include "core/app.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "parameters/value_coding.h"

namespace tavrin {

// A value with no attribute pair is treated as attribute '0'.
int ValueRead::attributeBits() const { return AttributeBits(attributePair.empty() ? '0' : attributePair[0]); }

std::optional<ValueRead> ReadParameterValue(App& app, const std::string& command, const std::string& dataNumber) {
  auto reply = Exchange(app, command, dataNumber, 13);
  if (!reply) return std::nullopt;
  // Up to eight characters from index 2, made of two attribute characters and six value digits; a
  // reply of two characters or fewer gives an empty field.
  std::string field = reply->size() > 2 ? reply->substr(2, std::min<std::size_t>(8, reply->size() - 2)) : "";
  // A field cut short by a frame that still checked is decoded as far as it goes.
  if (auto etx = field.find('\x03'); etx != std::string::npos) field.resize(etx);
  ValueRead v;
  v.attributePair = field.substr(0, std::min<std::size_t>(2, field.size()));
  v.raw = field.size() > 2 ? field.substr(2) : "";
  // The whole field, attribute pair included, is decoded for the current model kind.
  v.text = DecodeValue(field, app.core.ModelKind);
  return v;
}

std::string DataNumberText(int number) {
  std::string hex = ToHex(static_cast<std::uint64_t>(number), 8);
  // Leading zeros are stripped but at least two digits are kept: 5 gives "05", 300 gives "12C" and
  // 0 gives "00".
  return hex.substr(std::min(hex.find_first_not_of('0'), hex.size() - 2));
}

std::string OutOfRangeMark(int modelKind) { return KindProfile(modelKind).streamsWaveform() ? "---" : "----"; }

std::string ShownValue(const ValueRead& value, const std::string& rangeText, int modelKind) {
  const bool wellFormed = value.attributePair.size() == 2 && value.raw.size() == 6 && ParseHex(value.raw);
  // A malformed value shows its decoded text without a range check.
  if (!wellFormed) return value.text;
  // Only bit 0 of the attribute decides how the range applies.
  std::string field = std::string(1, (value.attributeBits() & 1) ? '1' : '0') + value.attributePair[1] + value.raw;
  return CheckValueRange(field, rangeText) ? OutOfRangeMark(modelKind) : value.text;
}

std::string ClassLetterFor(int classIndex, const std::string& current) {
  static const char* letters[] = {"N", "B", "M", "S"};
  return classIndex >= 0 && classIndex <= 3 ? letters[classIndex] : current;
}

// Empty text gives "P".
std::string SubtypeFromModeText(const std::string& text) { return !text.empty() && text.back() == '0' ? "R" : "P"; }

std::string ParameterListEntry(int number, bool twoDigits) {
  std::string n = std::to_string(number);
  // 7 with two digits gives "Pr07 "; 123 gives "Pr123 ".
  if (twoDigits && n.size() < 2) n = '0' + n;
  return "Pr" + n + " ";
}

}  // namespace tavrin
