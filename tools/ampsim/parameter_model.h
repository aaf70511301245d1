#pragma once
// The simulated amplifier's parameters: a store built from the installation's parameter
// tables for the model kind, read and written one value at a time, with the write-all mode
// (write enable, writes held until the commit, the list of parameters in error) and the
// state and status words that are checked before writing all.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ampsim {

class Amplifier;

struct StoredParameter {
  int number = 0;
  std::string name;
  std::string range;     // the setting range text, trailing blanks removed
  char attribute = '0';  // hex digit: bit 0 signed decimal, bit 1 restart message, bit 3 hidden
  char decimals = '0';   // decimal-places digit; for hex values: "F" padding when not "0"
  std::uint32_t raw = 0; // 24 bits

  bool signedDecimal() const;
  bool hidden() const;
  // The 8 data characters of a read reply.
  std::string field() const;
};

struct ParameterModel {
  // Indexed by parameter number.
  std::vector<StoredParameter> parameters;
  bool writeEnabled = false;
  std::map<int, std::uint32_t> pending;  // mode "1" writes, applied by the commit
  std::vector<int> errors;               // parameters in error since write enable
  std::uint32_t stateWord = 0;           // 8 hex digits
  std::uint32_t statusWord = 0;          // 4 hex digits
  int commits = 0;

  int count() const { return static_cast<int>(parameters.size()); }
  StoredParameter* find(int number);
  // Sets a value from its display text ("12.50", "001A"); false when it does not fit.
  bool setText(int number, const std::string& text);
};

// Builds the store from installDir's paramet.idx, paramet.dat and paradef.dat for the kind;
// an installation without them gives an empty store.
void LoadParameterStore(ParameterModel& model, const std::string& installDir, int modelKind);

}  // namespace ampsim
