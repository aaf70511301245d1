// The commands of the parameter editor: count, read and write, and the write-all mode.
#include "tools/ampsim/parameter_model.h"

#include <algorithm>
#include <set>

#include "core/command_table.h"
#include "core/helpers.h"
#include "platform/data_files.h"
#include "tools/ampsim/amplifier.h"

namespace ampsim {

namespace {

using tavrin::ParseHex;
using tavrin::ToHex;
using tavrin::TrimRight;

// Parameter values are 24 bits wide and travel as 6 hex digits, so every raw value is masked with
// this.
constexpr std::uint32_t kMask24 = 0xFFFFFF;

// Digits after the point of the range's maximum.
int RangeDecimals(const std::string& range) {
  // The search starts after a leading minus so a negative minimum is not taken as the separator:
  // "-10.00-10.00" splits at index 6, leaving "10.00" and 2 places. A range with no separator is
  // read as the maximum itself.
  std::size_t sep = range.find('-', !range.empty() && range[0] == '-' ? 1 : 0);
  std::string max = sep == std::string::npos ? range : range.substr(sep + 1);
  std::size_t point = max.find('.');
  return point == std::string::npos ? 0 : static_cast<int>(max.size() - point - 1);
}

// A decimal text as an integer scaled by 10^decimals; false when it is not one.
bool ScaledValue(const std::string& text, int decimals, std::int64_t& out) {
  // Leading and trailing blanks are dropped before the sign and point are looked for.
  std::string t = tavrin::Trim(text);
  bool negative = !t.empty() && t[0] == '-';
  if (negative) t.erase(0, 1);
  std::size_t point = t.find('.');
  std::string whole = t.substr(0, point);
  std::string fraction = point == std::string::npos ? "" : t.substr(point + 1);
  // A bare "-" or "." has neither digits before nor after the point and is refused, as is any text
  // with more fraction digits than the places allow. For example, "-0.125" with 2 places is
  // refused.
  if ((whole.empty() && fraction.empty()) || static_cast<int>(fraction.size()) > decimals) return false;
  // The fraction is padded to exactly the given places, so with 2 places "12.5" becomes the digits
  // "1250" and the value 1250.
  fraction.resize(decimals, '0');
  std::string digits = whole + fraction;
  // Capping the text at 12 digits keeps v far inside int64. Any sign, blank or letter left inside
  // the text makes the value invalid.
  if (digits.size() > 12 || digits.find_first_not_of("0123456789") != std::string::npos) return false;
  std::int64_t v = 0;
  for (char c : digits) v = v * 10 + (c - '0');
  out = negative ? -v : v;
  return true;
}

// Returns 1 for n <= 0.
std::int64_t Pow10(int n) {
  std::int64_t p = 1;
  while (n-- > 0) p *= 10;
  return p;
}

std::int64_t Signed24(std::uint32_t raw) {
  raw &= kMask24;
  // Bit 23 is the sign: 0xFFFFFF gives -1 and 0x800000 gives -8388608.
  return (raw & 0x800000) ? static_cast<std::int64_t>(raw) - 0x1000000 : raw;
}

// The value a write carries, in the amplifier's own decimal places; false when it cannot be
// represented there.
bool ValueFromWrite(const StoredParameter& p, char sentDigit, std::uint32_t sentRaw, std::uint32_t& raw) {
  // Hex parameters take the sent 24 bits unchanged, whatever decimals code came with them.
  if (!p.signedDecimal()) {
    raw = sentRaw & kMask24;
    return true;
  }
  // A decimals code of '0' or '1' means no places, and 'k' means k-1 places. If the sender used
  // code '3' (2 places) for 1250 and the parameter's code is '2' (1 place), 1250 becomes 125. A
  // sent 1255 is refused because it would lose a digit.
  int sent = std::max(sentDigit - '0', 1) - 1;
  int own = std::max(p.decimals - '0', 1) - 1;
  std::int64_t v = Signed24(sentRaw);
  if (sent < own) v *= Pow10(own - sent);
  if (sent > own) {
    if (v % Pow10(sent - own) != 0) return false;
    v /= Pow10(sent - own);
  }
  // The rescaled value must still fit the signed 24-bit field.
  if (v < -0x800000 || v > 0x7FFFFF) return false;
  raw = static_cast<std::uint32_t>(v) & kMask24;
  return true;
}

bool InRange(const StoredParameter& p, std::uint32_t raw) {
  if (!p.signedDecimal() && p.decimals != '0') return true;  // "F"-padded values are not checked
  // A copy carries the candidate value so the range check sees its field text without touching the
  // stored value. A CheckValueRange result that tests true, or an exception from it, counts as out
  // of range.
  StoredParameter probe = p;
  probe.raw = raw;
  try {
    return !tavrin::CheckValueRange(probe.field(), p.range);
  } catch (const std::exception&) {
    return false;
  }
}

}  // namespace

// The attribute is one hex digit; a character that does not parse counts as 0, which means hex and
// visible.
bool StoredParameter::signedDecimal() const { return (ParseHex(std::string(1, attribute)).value_or(0) & 1) != 0; }
bool StoredParameter::hidden() const { return (ParseHex(std::string(1, attribute)).value_or(0) & 8) != 0; }

// Attribute, decimals code and 6 hex digits make the 8 data characters; a negative decimal shows
// in two's complement, so -1 reads "...FFFFFF".
std::string StoredParameter::field() const { return std::string{attribute, decimals} + ToHex(raw & kMask24, 6); }

StoredParameter* ParameterModel::find(int number) {
  // Numbers below the highest loaded one can land on default-constructed slots that no table
  // record filled, and those slots are found too.
  if (number < 0 || number >= count()) return nullptr;
  return &parameters[number];
}

bool ParameterModel::setText(int number, const std::string& text) {
  StoredParameter* p = find(number);
  if (!p) return false;
  if (p->signedDecimal()) {
    std::int64_t v = 0;
    // This decimals code maps to places the same way as ValueFromWrite: '0' and '1' give 0 and '3'
    // gives 2. So "12.50" under '3' stores 1250.
    int decimals = p->decimals == '0' ? 0 : p->decimals - '1';
    if (!ScaledValue(text, decimals, v) || v < -0x800000 || v > 0x7FFFFF) return false;
    p->raw = static_cast<std::uint32_t>(v) & kMask24;
    return true;
  }
  std::string t = TrimRight(text);
  auto v = ParseHex(t);
  // Only trailing blanks are trimmed here, and more than 6 hex digits is refused.
  if (!v || t.size() > 6) return false;
  // With a nonzero decimals code, the unwritten high digits are filled with F: "1A" is stored as
  // 0xFFFF1A, and as 0x00001A when the code is '0'.
  std::uint32_t padding = p->decimals != '0' ? (kMask24 << (4 * t.size())) & kMask24 : 0;
  p->raw = (padding | static_cast<std::uint32_t>(*v)) & kMask24;
  return true;
}

void LoadParameterStore(ParameterModel& model, const std::string& installDir, int kind) {
  model.parameters.clear();
  try {
    tavrin::RecordFile index(installDir + "paramet.idx", 7);
    tavrin::RecordFile table(installDir + "paramet.dat", 71);
    tavrin::RecordFile definitions(installDir + "paradef.dat", 11);
    // The index record for the kind gives the first table record, and the next kind's record gives
    // the end, which is exclusive. A kind with no following index record runs to recordCount() +
    // 1.
    const int first = static_cast<int>(tavrin::DecimalValue(index.read(kind)));
    const int end = kind < index.recordCount() ? static_cast<int>(tavrin::DecimalValue(index.read(kind + 1)))
                                               : table.recordCount() + 1;
    // Two 3-character numbers at offsets 3 and 6 of the kind's definition record name hex
    // parameters that get decimals code '1', meaning F padding.
    std::set<int> special;
    std::string def = definitions.read(kind);
    for (int k = 0; k < 2; ++k)
      if (auto n = tavrin::ParseInteger(def.substr(3 + 3 * k, 3))) special.insert(static_cast<int>(*n));

    // The amplifier's own class is "N" and its subtype "R": of the variants of a number it
    // keeps the first that applies to them, else the first.
    const bool subtypes = kind == 3 || kind == 8;
    // Keyed by number, so the store is filled in ascending number order. A later variant replaces
    // the kept one only when the kept one does not apply and the later one does. For example,
    // records 12A, 12N and 12NR on a kind without subtypes keep 12N.
    std::map<int, std::pair<std::string, bool>> chosen;  // number -> record, applies
    for (int n = first; n < end; ++n) {
      std::string rec = table.read(n);
      std::string letters = rec.substr(0, 6);
      // The number is the leading digits of the 6-character field; the letters after it mark the
      // variant.
      std::size_t digits = letters.find_first_not_of("0123456789");
      int number = static_cast<int>(tavrin::DecimalValue(letters.substr(0, digits)));
      bool applies = letters.find('N') != std::string::npos && (!subtypes || letters.find('R') != std::string::npos);
      auto it = chosen.find(number);
      if (it == chosen.end() || (!it->second.second && applies)) chosen[number] = {rec, applies};
    }
    for (const auto& [number, choice] : chosen) {
      const std::string& rec = choice.first;
      StoredParameter p;
      p.number = number;
      // The fixed columns of a 71-character record are: name at 6 (29 wide), range at 50 (13
      // wide), initial value at 63 (6 wide).
      p.name = TrimRight(rec.substr(6, 29));
      p.range = TrimRight(rec.substr(50, 13));
      const std::string initial = TrimRight(rec.substr(63, 6));
      int bits = 0;
      // A range without a trailing 'h' is a signed decimal. Its decimals code is '1' plus its
      // places, so "0.00-10.00" gives '3' and a whole-number range gives '0'.
      if (p.range.empty() || p.range.back() != 'h') {
        bits |= 1;
        int d = RangeDecimals(p.range);
        p.decimals = d > 0 ? static_cast<char>('1' + d) : '0';
      } else if (special.count(number)) {
        p.decimals = '1';
      }
      // Parameters numbered 0 to 4 get bit 1, the restart-message bit.
      if (number < 5) bits |= 2;
      // Names starting with this text get the hidden bit, which makes the write handler refuse
      // them with 'B'.
      if (p.name.rfind("Manufacturer setting", 0) == 0) bits |= 8;
      p.attribute = ToHex(static_cast<std::uint64_t>(bits), 1)[0];
      // The vector grows to the highest number plus one; the gaps keep default entries and are
      // counted by count().
      if (static_cast<int>(model.parameters.size()) <= number) model.parameters.resize(number + 1);
      model.parameters[number] = p;
      // The result is ignored: an initial value that does not fit leaves raw at 0.
      model.setText(number, initial);
    }
  } catch (const std::exception&) {
    // Any failure while reading drops the partly built store, leaving it empty.
    model.parameters.clear();
  }
}

void InstallParameterModel(Amplifier& amp) {
  ParameterModel& m = amp.model<ParameterModel>();
  LoadParameterStore(m, amp.installDir(), amp.modelKind());

  auto read = [](Amplifier& a, const Request& r) {
    // The row offset is the parameter number; a number outside the store answers 'B'.
    StoredParameter* p = a.model<ParameterModel>().find(r.rowOffset);
    return p ? Reply::Data(p->field()) : Reply::Error('B');
  };
  amp.on("2101", read);
  amp.on("2201", read);
  // The count is the vector size, which is the highest number plus one, gaps included.
  auto count = [](Amplifier& a, const Request&) { return Reply::Data(ToHex(a.model<ParameterModel>().count(), 4)); };
  amp.on("2109", count);
  amp.on("2202", count);

  amp.on("2102", [](Amplifier& a, const Request& r) {
    ParameterModel& model = a.model<ParameterModel>();
    StoredParameter* p = model.find(r.rowOffset);
    // The rest is mode character, decimals code, then 6 hex digits. Any other length leaves value
    // empty and returns 'B' before rest[1] is read below.
    auto value = r.rest.size() == 8 ? ParseHex(r.rest.substr(2)) : std::nullopt;
    const char mode = r.rest.empty() ? ' ' : r.rest[0];
    if (!p || !value || p->hidden() || (mode != '0' && mode != '1')) return Reply::Error('B');
    std::uint32_t raw = 0;
    const bool valid = ValueFromWrite(*p, r.rest[1], static_cast<std::uint32_t>(*value), raw) && InRange(*p, raw);
    if (mode == '0') {
      // 'C' is for a well-formed value that cannot be represented or lies out of range; 'B' above
      // is for a malformed or forbidden request.
      if (!valid) return Reply::Error('C');
      p->raw = raw;
      return Reply::Data("");
    }
    // Mode '1' writes need the write-all mode opened by 2105.
    if (!model.writeEnabled) return Reply::Error('B');
    // Mode '1' always answers success: a later valid write to the same number replaces the held
    // value, and a refused number is listed once in first-refusal order, to be read through 2106
    // and 2108.
    if (valid) model.pending[p->number] = raw;
    else if (std::find(model.errors.begin(), model.errors.end(), p->number) == model.errors.end())
      model.errors.push_back(p->number);
    return Reply::Data("");
  });

  amp.on("2103", [](Amplifier& a, const Request&) { return Reply::Data(ToHex(a.model<ParameterModel>().stateWord, 8)); });
  amp.on("2104", [](Amplifier& a, const Request&) { return Reply::Data(ToHex(a.model<ParameterModel>().statusWord, 4)); });
  amp.on("2105", [](Amplifier& a, const Request& r) {
    // Opening write-all discards any held writes and errors from an earlier run.
    if (r.rest != tavrin::ExecuteCode) return Reply::Error('B');
    ParameterModel& model = a.model<ParameterModel>();
    model.writeEnabled = true;
    model.pending.clear();
    model.errors.clear();
    return Reply::Data("");
  });
  amp.on("2106", [](Amplifier& a, const Request&) {
    return Reply::Data(ToHex(a.model<ParameterModel>().errors.size(), 4));
  });
  amp.on("2108", [](Amplifier& a, const Request& r) {
    const auto& errors = a.model<ParameterModel>().errors;
    // The row offset indexes the error list, not parameter numbers.
    if (r.rowOffset < 0 || r.rowOffset >= static_cast<int>(errors.size())) return Reply::Error('B');
    return Reply::Data(ToHex(static_cast<std::uint64_t>(errors[r.rowOffset]), 4));
  });
  amp.on("2107", [](Amplifier& a, const Request& r) {
    ParameterModel& model = a.model<ParameterModel>();
    if (r.rest != tavrin::ExecuteCode || !model.writeEnabled) return Reply::Error('B');
    // Held values are applied even when errors were listed; refused parameters simply keep their
    // old values.
    for (const auto& [number, raw] : model.pending) model.parameters[number].raw = raw;
    model.pending.clear();
    model.errors.clear();
    model.writeEnabled = false;
    ++model.commits;
    return Reply::Data("");
  });
}

}  // namespace ampsim
