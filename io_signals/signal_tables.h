#pragma once
// The function and pin tables of the pin function assignment. Two index files name, for
// each model kind, an input-side and an output-side file (27-byte records: input file name in
// bytes 1-12, a separator, output file name in bytes 14-25):
//  - funcdev.idx: the function files, 50-byte records; record n is function n of its side:
//    name (1-38), code (39-41, 1 to 3 hex characters), automatic-ON parameter number (42-44,
//    blank: the function cannot be switched on automatically), bit in that parameter's mask
//    (45-47) and "1" in byte 48 when the initial assignment switches it on automatically;
//  - parapin.idx: the pin files, 18-byte records, one per connector pin: pin name (1-8),
//    number of the parameter holding the pin's function code (9-11), byte position (12-14;
//    0 the high byte, anything else the low byte), initial function code (15-16, hex).
// Codes are taken as the record number of their side: record n carries code n.
//
// Reading sends nothing to the amplifier. Failures are RuntimeFailure: 53 for a missing
// file, 62 for an index without the kind's record, 9 for a file with more records than its
// table has rows.

#include <string>
#include <string_view>
#include <vector>

namespace tavrin {

inline constexpr const char* kFunctionIndex = "funcdev.idx";
inline constexpr const char* kPinIndex = "parapin.idx";
inline constexpr int kFileIndexRecordLength = 27;
inline constexpr int kFunctionRecordLength = 50;
inline constexpr int kPinRecordLength = 18;

// The pin whose direction parameter decides whether it is an input or an output.
inline const std::string kSwitchablePin = "CN1A-19";

// Whether a pin counts on a side under the direction of CN1A-19 (0 input, 1 output): every
// other pin counts on its own side, CN1A-19 only on the side its direction names (on neither
// for any other direction).
bool CountsOnSide(const std::string& pinName, int direction, bool inputSide);

// The hex value of the hex digits at the start of a text (after blanks); 0 when it starts
// with none.
int LeadingHex(std::string_view text);

struct FunctionRecord {
  std::string name;         // trailing blanks removed
  std::string code;         // trailing blanks removed
  std::string autoOnParam;  // trailing blanks removed; empty: no automatic ON
  std::string bitField;
  char defaultAutoOn = ' ';

  bool canAutoOn() const { return !autoOnParam.empty(); }
  bool autoOnByDefault() const { return defaultAutoOn == '1'; }
  // The bit's value in the 16-bit automatic-ON mask.
  unsigned autoOnBit() const;
  // The code as the byte a pin parameter carries: a one-character code gets a leading "0".
  std::string codeByte() const;
  // The part of the name before its first ":", blanks removed. Throws 5 for a name
  // without ":".
  std::string shortName() const;
};

struct PinRecord {
  std::string pinName;  // trailing blanks removed
  std::string paramField;
  std::string byteField;
  std::string defaultField;

  int param() const;
  bool highByte() const;
  int defaultCode() const { return LeadingHex(defaultField); }
  // The parameter's data number: upper-case hex, at least two digits.
  std::string dataNumber() const;
};

// How many rows a reading window's tables have.
struct TableRows {
  int inputFunctions;
  int outputFunctions;
  int inputPins;
  int outputPins;
};

// The four tables; only the rows filled from the files are held.
struct SignalTables {
  std::vector<FunctionRecord> inputFunctions;
  std::vector<FunctionRecord> outputFunctions;
  std::vector<PinRecord> inputPins;
  std::vector<PinRecord> outputPins;
};

// Read the files that record modelKind of funcdev.idx or parapin.idx names, input side first.
void ReadFunctionTables(const std::string& folder, int modelKind, const TableRows& rows, SignalTables& tables);
void ReadPinTables(const std::string& folder, int modelKind, const TableRows& rows, SignalTables& tables);

// The function code that a pin parameter's 4-digit value holds in the byte the pin names.
int PinCodeOf(const std::string& parameterText, const PinRecord& pin);
// Whether a function code can travel in a pin parameter's value: false when it holds a
// character that neither a hex-type value (upper-case hex digits) nor a signed decimal
// value (digits, sign, point) carries, whatever attribute the amplifier reports.
bool CanBePinCode(const std::string& code);
// A parameter's display text brought to 4 digits (zeros added in front of a shorter text).
std::string FourDigits(const std::string& parameterText);

}  // namespace tavrin
