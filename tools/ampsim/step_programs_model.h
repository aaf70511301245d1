#pragma once
// The simulated amplifier's side of the step-program run: test mode, the values a program
// sends, moves that end after a number of end-of-move polls, and the status and ready words.
// Tests change it through amp.model<StepProgramsModel>().

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace ampsim {

struct StepProgramsModel {
  // The test-mode state digit of the state reply: "0" none, "2" positioning, "1" JOG ...
  char testMode = '0';
  bool enabled = false;
  std::uint32_t pattern = 0;
  std::uint32_t speed = 0;
  std::uint32_t timeConstant = 0;
  std::int64_t position = 0;
  std::vector<std::int32_t> moves;  // every travel distance received, in order
  int halts = 0;

  // End-of-move polls that still report a move as running after each travel distance.
  int movePolls = 1;
  int pollsLeft = 0;
  std::uint32_t remaining = 0;

  // The status word: each read takes the front one, the last stays.
  std::deque<std::uint32_t> statusWords{0};
  // The ready word: bit 1 for the older kinds, bit 3 (the sample's second read bit) for the
  // others. Reads before it: words with no bit set.
  std::uint32_t readyWord = 0x0000000A;
  int notReadyPolls = 0;
};

}  // namespace ampsim
