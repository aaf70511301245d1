#pragma once
// The simulated amplifier's inputs and outputs: the DI and DO points of the kinds that report
// them one by one, the pin and function-signal status words of the other kinds, and the
// parameters of the pin function assignment (kinds 7, 11, 13), which start from the
// installation's initial assignment. Tests change them through amp.model<IoSignalsModel>().

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ampsim {

class Amplifier;

struct IoPoint {
  std::string code;  // 3 characters; blanks for a point without a signal
  bool on = false;
};

struct IoSignalsModel {
  // Kinds 1 to 4 and 8.
  std::vector<IoPoint> inputPoints, outputPoints;
  // The other kinds: pin status words and function-signal status words.
  std::vector<std::uint32_t> inputWords, outputWords;
  std::vector<std::uint32_t> inputSignalWords, outputSignalWords;

  // The states change as on a running machine: every changeEvery-th refresh (counted at the
  // read of the first DI point or word) flips the blinking bits of the first words and the
  // blinking points. 0 keeps them still.
  int changeEvery = 5;
  int refreshes = 0;
  std::uint32_t inputBlink = 0, outputBlink = 0, inputSignalBlink = 0, outputSignalBlink = 0;
  std::vector<int> blinkingInputPoints, blinkingOutputPoints;

  // Pin function assignment.
  std::uint16_t version = 0x0070;
  int directionParam = 54;                // 58 for kind 13
  std::map<int, std::uint16_t> parameters;  // by parameter number; absent ones read 0000
  std::map<int, char> attributes;           // attribute digit by parameter; absent ones "0"

  std::uint16_t parameter(int number) const;
  void advance();
};

// Builds the model for the kind from the installation folder's pin and function tables.
void LoadIoSignals(IoSignalsModel& model, const std::string& installDir, int modelKind);

}  // namespace ampsim
