#pragma once
// The simulated amplifier's alarm state beyond the current alarm code: the second alarm
// slot, the parameter-error lists, the times of the history entries, and the monitor values
// recorded when the alarm occurred.

#include <array>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace ampsim {

class Amplifier;

struct AlarmModel {
  // The alarm number in the second slot of the classic kinds ("FF": none).
  std::string secondSlot = "FF";
  // Classic kinds, per slot: the parameter-error entries, each with the 12 data characters
  // answered for its sub-indexes 1 to 4 (" Pr.05      ", " Ps123      ", " Sp.3       ").
  std::array<std::vector<std::array<std::string, 4>>, 2> paramErrors;
  // Newer kinds: the faulty parameter numbers, and for kinds 7 and 11 the flagged
  // parameters (number, flag byte). Each is answered in turn; reading the count restarts.
  std::vector<int> faultyParameters;
  std::vector<std::pair<int, int>> flaggedParameters;
  std::size_t faultyNext = 0;
  std::size_t flaggedNext = 0;
  // The amplifier's time counter: the time of each history entry, newest first, parallel to
  // Amplifier::alarmHistory, and the value the next alarm gets.
  std::vector<std::int32_t> historyTimes;
  std::int32_t timeCounter = 1200;
  // The monitor values recorded at the alarm: 12 data characters each (two unused
  // characters, decimal-places digit, display type, 8 hex digits).
  std::vector<std::string> recordedValues{"00000000012C", "000000000064", "00200000FF38", "00000000002A"};
};

// Entries the history keeps for kinds outside the classic ones.
inline constexpr std::size_t kHistoryCapacity = 16;

// Brings historyTimes in line with the amplifier's history: new entries get the counter.
void SyncAlarmHistoryTimes(Amplifier& amp);

}  // namespace ampsim
