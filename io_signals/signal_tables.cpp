/*
 * Loads the function and pin tables of the assignment windows and decodes their fields. An index
 * file gives each model kind one record naming its input and output table files. ReadTableFile
 * fills a vector from each file, capped at the rows the window offers. The pin helpers take a
 * parameter's hex text and return the code byte one pin carries, choosing the high or low byte by
 * the pin's byte field.
 */
#include "io_signals/signal_tables.h"

#include "core/helpers.h"
#include "io_signals/signal_maps.h"
#include "parameters/parameter_exchange.h"
#include "platform/data_files.h"
#include "platform/failure.h"

namespace tavrin {

namespace {

// Reads every whole record of the file into rows, at most `capacity` of them.
template <class Record, class Parse>
void ReadTableFile(const std::string& path, int recordLength, int capacity, std::vector<Record>& rows, Parse parse) {
  RecordFile file(path, recordLength);
  rows.clear();
  for (int n = 1; n <= file.recordCount(); ++n) {
    // The check comes before record n is read: a file with exactly `capacity` records loads, and
    // one more record throws.
    if (n > capacity) throw RuntimeFailure(kSubscriptOutOfRange, "more records than table rows: " + path);
    rows.push_back(parse(file.read(n)));
  }
}

// The input and output file names of the kind's index record.
std::pair<std::string, std::string> IndexedFiles(const std::string& folder, const char* index, int modelKind) {
  RecordFile file(folder + index, kFileIndexRecordLength);
  const std::string record = file.read(modelKind);
  // The input name is in bytes 1-12 and the output name in bytes 14-25; byte 13 is skipped.
  return {folder + TrimRight(record.substr(0, 12)), folder + TrimRight(record.substr(13, 12))};
}

FunctionRecord ParseFunction(const std::string& raw) {
  FunctionRecord f;
  // The name is in bytes 1-38, the code in 39-41, the automatic-ON parameter in 42-44 and the bit
  // in 45-47. The default flag is byte 48.
  f.name = TrimRight(raw.substr(0, 38));
  f.code = TrimRight(raw.substr(38, 3));
  f.autoOnParam = TrimRight(raw.substr(41, 3));
  f.bitField = raw.substr(44, 3);
  f.defaultAutoOn = raw[47];
  return f;
}

PinRecord ParsePin(const std::string& raw) {
  PinRecord p;
  // The pin name is in bytes 1-8, the parameter in 9-11, the byte selector in 12-14 and the
  // default in 15-16.
  p.pinName = TrimRight(raw.substr(0, 8));
  p.paramField = raw.substr(8, 3);
  p.byteField = raw.substr(11, 3);
  p.defaultField = raw.substr(14, 2);
  return p;
}

}  // namespace

int LeadingHex(std::string_view text) {
  int value = 0;
  // Leading blanks are skipped, and reading stops at the first non-hex character: "1F" gives 31
  // and " 2G" gives 2. An all-blank text gives 0.
  std::size_t i = text.find_first_not_of(' ');
  for (; i < text.size(); ++i) {
    auto digit = ParseHex(text.substr(i, 1));
    if (!digit) break;
    value = value * 16 + static_cast<int>(*digit);
    // The value is checked after every digit, so anything above 0xFFFFFF throws.
    if (value > 0xFFFFFF) throw RuntimeFailure(kOverflow, "hex value too large");
  }
  return value;
}

bool CountsOnSide(const std::string& pinName, int direction, bool inputSide) {
  // Every other pin counts on both sides. kSwitchablePin counts on the input side for direction 0
  // and on the output side for direction 1; any other direction counts it on neither side.
  return pinName != kSwitchablePin || direction == (inputSide ? 0 : 1);
}

unsigned FunctionRecord::autoOnBit() const {
  // FieldNumber reads a blank field as 0, giving the mask 1; a field of " 3" gives 8.
  const int bit = FieldNumber(bitField);
  if (bit > 15) throw RuntimeFailure(kOverflow, "automatic-ON bit outside the 16-bit mask");
  return 1u << bit;
}

// A one-character code gets a leading zero: "5" becomes "05".
std::string FunctionRecord::codeByte() const { return code.size() == 1 ? "0" + code : code; }

std::string FunctionRecord::shortName() const {
  const std::size_t colon = name.find(':');
  if (colon == std::string::npos) throw RuntimeFailure(kInvalidArgument, "function name without ':': " + name);
  // The short name is the text before the first colon, trimmed on both sides.
  return Trim(name.substr(0, colon));
}

int PinRecord::param() const { return FieldNumber(paramField); }
// Byte field 0 selects the high byte; a blank field also reads as 0 and selects it.
bool PinRecord::highByte() const { return FieldNumber(byteField) == 0; }
std::string PinRecord::dataNumber() const { return DataNumberText(param()); }

void ReadFunctionTables(const std::string& folder, int modelKind, const TableRows& rows, SignalTables& tables) {
  auto [input, output] = IndexedFiles(folder, kFunctionIndex, modelKind);
  ReadTableFile(input, kFunctionRecordLength, rows.inputFunctions, tables.inputFunctions, ParseFunction);
  ReadTableFile(output, kFunctionRecordLength, rows.outputFunctions, tables.outputFunctions, ParseFunction);
}

void ReadPinTables(const std::string& folder, int modelKind, const TableRows& rows, SignalTables& tables) {
  auto [input, output] = IndexedFiles(folder, kPinIndex, modelKind);
  ReadTableFile(input, kPinRecordLength, rows.inputPins, tables.inputPins, ParsePin);
  ReadTableFile(output, kPinRecordLength, rows.outputPins, tables.outputPins, ParsePin);
}

std::string FourDigits(const std::string& parameterText) {
  // The text is padded with leading zeros to 4 characters, so "1A" becomes "001A"; longer texts
  // are kept as they are.
  return parameterText.size() >= 4 ? parameterText : std::string(4 - parameterText.size(), '0') + parameterText;
}

bool CanBePinCode(const std::string& code) {
  // Only uppercase hex digits, '-' and '.' pass.
  return code.find_first_not_of("0123456789ABCDEF-.") == std::string::npos;
}

int PinCodeOf(const std::string& parameterText, const PinRecord& pin) {
  // For the text "1A2B", a high-byte pin reads "1A" = 26 and a low-byte pin reads "2B" = 43. The
  // text "5" becomes "0005" first, giving 0 and 5.
  return LeadingHex(FourDigits(parameterText).substr(pin.highByte() ? 0 : 2, 2));
}

}  // namespace tavrin
