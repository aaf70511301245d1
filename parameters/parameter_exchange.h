#pragma once
// Reading one parameter from the amplifier, and the data the parameter windows share.

#include <optional>
#include <string>
#include <vector>

namespace tavrin {

class App;

// What the parameter windows share for the whole run.
struct ParameterShared {
  // Per parameter number, the initial-value field of the record shown by the last read; a
  // single empty entry until a read has filled it.
  std::vector<std::string> InitialValues{std::string()};
  // The parameter numbers whose rows stay blank on the kinds 1, 2, 3 and 8; first 1 with
  // last 0 hides nothing.
  int HiddenParamFirst = 1;
  int HiddenParamLast = 0;
  // Set by the write-group choice: 1 cancelled, 0 a subtype was chosen.
  int WriteGroupCancel = 0;

  bool hidden(int number) const { return number >= HiddenParamFirst && number <= HiddenParamLast; }
  void hideNothing() {
    HiddenParamFirst = 1;
    HiddenParamLast = 0;
  }
};

// One value read: the display text, the attribute pair (attribute and decimal-places
// digits) and the 6 raw value digits.
struct ValueRead {
  std::string text;
  std::string attributePair;
  std::string raw;
  int attributeBits() const;
};

// Sends the read command with the data number and decodes the 13-character reply; nullopt
// when the exchange failed (the reply check has shown why).
std::optional<ValueRead> ReadParameterValue(App& app, const std::string& command, const std::string& dataNumber);

// A parameter number as upper-case hex, at least two digits.
std::string DataNumberText(int number);

// "---" for model kind 4, "----" for every other kind.
std::string OutOfRangeMark(int modelKind);

// The text a row shows for a value read: the decoded text, or the out-of-range mark when the
// value lies outside the setting range. A reply field that cannot be checked shows its text.
std::string ShownValue(const ValueRead& value, const std::string& rangeText, int modelKind);

// The class letter of a class index ("N", "B", "M", "S"); any other index keeps current.
std::string ClassLetterFor(int classIndex, const std::string& current);
// The subtype the operation-mode parameter (number 02) selects: "R" when its text ends in "0".
std::string SubtypeFromModeText(const std::string& text);

// A failure-list entry: "Pr", the number (with at least two digits when asked) and a space.
std::string ParameterListEntry(int number, bool twoDigits);

}  // namespace tavrin
