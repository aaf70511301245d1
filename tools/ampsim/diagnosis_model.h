#pragma once
// The simulated amplifier's diagnosis values and its drive memory, which tests change
// through amp.model<DiagnosisModel>(). Every window that reads the drive memory (the memory
// monitor, the unit digits of the monitor windows, load inertia, VC offset) reads this one.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace ampsim {

class Amplifier;
struct Reply;
struct Request;

struct DiagnosisModel {
  // Motor information.
  std::string motorCode = "TM07C040";
  std::int32_t motorValue = 400;
  // Power-on counters.
  std::int32_t powerOnCounts[2] = {1523, 8842};
  // The 16 data characters of the software number reply.
  std::string softwareNumber = "0SW-5A12  VER.C ";

  // Reasons for no rotation. Older kinds: per block up to four 11-byte items (a block with
  // fewer items ends with an all-NUL item). Newer kinds: two-character codes.
  std::vector<std::vector<std::string>> reasonBlocks;
  std::vector<std::string> reasonCodes = {"01", "04", "0A"};

  // Absolute position data. Older kinds: parameter value fields by parameter number, the
  // 12-character position texts (head value 0, table values 3 and 5) and status value fields
  // by item number. Newer kinds: the six values of entries 0 to 5.
  std::map<int, std::string> parameterFields;
  std::string positionTexts[3] = {"      123456", "     -1.2345", "         321"};
  std::map<int, std::string> statusFields;
  std::int32_t positionValues[6] = {123456, 246912, 7, 4095, 6, 1024};

  // Load inertia: the ratio text (kinds 1, 3, 8), the ratio status field (kind 2) and the six
  // items of the other kinds (the last one the ratio in tenths).
  std::string ratioText = "        12.5";
  std::string ratioStatusField = "0020000004E2";
  std::uint16_t inertiaItems[6] = {12, 340, 320, 1500, 25, 125};

  // VC automatic offset: value 2 as a status field (older kinds and kind 4) or in hundredths,
  // value 1 of the newer kinds (the older kinds keep it in memory), and the execute requests.
  std::string offsetStatusField = "00300000FFF6";
  std::int16_t offsetHundredths = -25;
  std::int16_t offsetWord = 12;
  std::vector<std::string> executeRequests;

  // Memory monitor identification text (16 data characters).
  std::string identification = "0MEMMON TRV 2.10";

  // The memory image. Bytes never written read as the low byte of their address. The older
  // kinds (1, 2, 3, 8) keep words with the low byte first, the others with the high byte
  // first; a word read of the others covers the even address at or below the one asked for.
  std::map<std::uint32_t, std::uint8_t> memory;
  bool lowByteFirst = true;

  std::uint8_t byteAt(std::uint32_t address) const;
  void setByte(std::uint32_t address, std::uint8_t value) { memory[address] = value; }
  std::uint32_t read(std::uint32_t address, int bytes) const;
  void write(std::uint32_t address, int bytes, std::uint32_t value);
  // A word read as the amplifier answers it.
  std::uint16_t readWord(std::uint32_t address) const;
  // Makes a word read of the address answer the word; both are hex text, as requests carry
  // them ("20001E08", "0010").
  void setWord(const std::string& address, const std::string& word);
};

// The answer to a word read of the drive memory: the 8-hex-digit address follows the data
// number; the reply carries the word's 4 hex digits.
Reply ReadMemoryWord(Amplifier& amp, const Request& r);

}  // namespace ampsim
