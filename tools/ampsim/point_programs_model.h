#pragma once
// The simulated amplifier's point programs (kind 13): a program memory of 64 words with its
// checksum, the argument limits and register counts it reports, the registers R1, R2, D1
// and D2, and the program test: test mode, simulated input words, outputs and a running
// program whose step advances with every step read. Tests reach it through
// amp.model<PointProgramsModel>().

#include <array>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace ampsim {

struct PointProgramsModel {
  PointProgramsModel();

  // Words 1..60 hold the programs, 61 and 62 their start addresses, 63 the checksum.
  std::array<std::uint32_t, 64> memory{};
  // Lowest and highest argument by opcode byte.
  std::map<int, std::pair<std::int32_t, std::int32_t>> limits;
  bool running = false;
  std::uint32_t highestR = 256;
  std::uint32_t highestD = 256;
  // Register values by data number.
  std::map<int, std::int32_t> registers;

  // The program test.
  char testMode = '0';
  std::uint32_t statusWord = 0;
  int selectedProgram = 0;  // 0..7, answered in bits 19 to 21 of the status word
  std::uint32_t inputWord1 = 0;
  std::uint32_t inputWord2 = 0;
  std::uint32_t outputWord = 0;
  std::uint32_t externalInputs = 0;
  int step = 0;

  // Lays the programs out in the memory as a write of them would, with their checksum.
  void storePrograms(const std::vector<std::vector<std::uint32_t>>& programs);
  // The checksum of words 0 (always STOP), 1..62 as the memory now holds them.
  std::uint32_t checksum() const;
  // Words of the selected program up to its STOP; 0 when it is empty.
  int selectedProgramLength() const;
};

}  // namespace ampsim
