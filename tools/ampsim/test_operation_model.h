#pragma once
// The simulated amplifier's test mode: the mode select with its enable step, the test input
// pattern, JOG speed and acceleration time, positioning by a distance or by parameters,
// single-step feed to stored points, pause and resume, a motor position that moves with
// every request the amplifier answers while the motor runs, and the forced outputs. Tests pin
// values down through amp.model<TestOperationModel>().
//
// Commands: 9A writes (the data number chooses what), 9B reads, 9C and 9D read and write
// the parameter whose number is the data number, 9E reads and 9F writes the forced outputs
// (rows of their command-table keys). A guarded write must carry the execute code; a
// malformed request is answered with the error letter "B", a mode select or a forced output
// the amplifier refuses with "C".

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ampsim {

class Amplifier;

// A parameter as a value reply carries it: attribute digit, decimal-places digit, value.
struct TestParameter {
  char attribute = '1';
  char decimals = '0';
  std::int32_t value = 0;
};

struct TestOperationModel {
  // The test-mode digit: 0 none, 1 JOG, 2 positioning, 3 motor-less, 4 DO forced output,
  // 5 single-step feed or program test.
  int mode = 0;
  // The enable step was received since the last leave.
  bool enabled = false;
  int leaveSteps = 0;

  // Written by the test windows.
  std::uint32_t inputPattern = 0;
  std::int32_t jogSpeed = 0;
  std::uint32_t accelerationTime = 0;
  std::uint32_t pointNumber = 0;

  // Read by the test windows.
  std::uint32_t inputWord = 0;  // the input signals; the first pattern bit lives here
  std::optional<std::int16_t> load;  // unset: 12 while the motor runs, else 0
  std::int16_t speedLimit = 6000;
  std::int32_t accelerationLimit = 50000;
  std::int16_t jogSpeedSetting = 100;
  std::int16_t ratioNumerator = 1;
  std::int16_t ratioDenominator = 1;
  std::int16_t pointCount = 8;
  std::uint32_t stepStatusWord = 0x00010000;  // bit 16: ready
  std::int32_t stepStatusValue = 0;
  std::map<int, TestParameter> parameters;

  // The motor.
  std::int64_t position = 0;
  int jogDirection = 0;         // JOG: 1 forward, -1 reverse, 0 stopped
  std::int64_t remaining = 0;   // positioning and step feed: distance still to travel
  int moveDirection = 0;
  std::int32_t moveSpeed = 0;
  bool paused = false;
  int movesStarted = 0;

  // DO forced output (mode 4). The kinds 1 to 4 and 8 force point by point (forcedOutputs
  // holds 0 or 1 per point, outputCodes the signal code of each), the others whole 32-bit
  // output words. How many there are, and the points' codes, are those of the amplifier's
  // outputs (IoSignalsModel); the count read reports that number. They start off, and
  // leaving the mode switches them off again.
  bool outputsEnabled = false;  // the second entry step of mode 4 was received since the last leave
  std::vector<std::string> outputCodes;
  std::vector<std::uint32_t> forcedOutputs;

  // Requests (command code and data) answered with the error letter "B" instead.
  std::vector<std::string> refused;

  bool running() const;
  // The amplifier leaves test mode by itself (power cycle, external stop).
  void leaveByItself();
  void stop();
};

// The amplifier has one test mode, whichever window selected it: the test windows (this
// model), the step-program run or the program test. Its digit, '0' for none, is what every
// test-mode state read reports.
char ActiveTestMode(Amplifier& amp);

// The parameters the sample installation's test windows use, per kind of parameter.
inline constexpr int kJogAccelerationParameter = 0x20;  // and 0x21
inline constexpr int kMoveParameter = 0x30;              // 0x30 to 0x34
inline constexpr int kAccessParameter = 0x13;
inline constexpr int kSpeedParameter = 0x0D;
inline constexpr int kAccelerationParameter = 0x28;

}  // namespace ampsim
