#pragma once
// The amplifier's program memory of 64 words, read word by word into the program store and
// written back from it.
//
//   word 0        STOP, written first by every write; never read back, always in the sum
//   words 1..60   the non-empty programs one after the other, each ending with its STOP
//   words 61, 62  the start addresses of programs 1..4 and 5..8, one byte each
//   word 63       the checksum: the 32-bit wrap-around sum of word 0, the two start-address
//                 words and every program word
//
// A read checks the memory against its checksum and turns every step back into text; a
// damaged memory empties the store and is offered as a read-only listing. A write first
// fetches the amplifier's argument limits and compiles all programs against them, then
// checks their register references and their room; only then does it write a word.

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "programs/point_store.h"

namespace tavrin {

class App;

// The command codes of keys 5601 to 5606; a key missing from the table leaves its code empty.
struct ProgramWindowCommands {
  std::string ReadWordCommand;
  std::string WriteWordCommand;
  std::string ReadLowerLimitCommand;
  std::string ReadUpperLimitCommand;
  std::string RunStateCommand;
  std::string RegisterLimitCommand;
};

ProgramWindowCommands LoadProgramWindowCommands(const App& app);

class ProgramMemoryTransfer {
 public:
  // The program monitor reads the memory with a few differences: it says nothing when the
  // read succeeds, and stops at once when no program is stored.
  enum class Variant { ProgramData, Monitor };

  ProgramMemoryTransfer(App& app, Variant variant) : app_(app), variant_(variant) {}

  ProgramWindowCommands commands;
  int ChecksumHigh = 0;
  int ChecksumLow = 0;
  int CommError = 0;
  int NoProgramsStored = 0;
  // -1 while the read must leave the programs in memory as they are: for the difference
  // list, and for the program monitor while the user's programs are edited. The words read
  // stay in the work copies.
  int CompareMode = 0;
  // 1 when the last read got the words of every program into the work copies.
  int WordsRead = 0;
  // 1 when the last read found the memory damaged (its checksum differs).
  int ChecksumMismatch = 0;
  // Offers a damaged memory as the read-only combined listing.
  std::function<void()> onDamagedMemory;

  void ClearChecksum();
  void AddChecksum(StepWord word);
  std::int32_t ChecksumValue() const;

  // The word's 8 hex digits; "" when the exchange failed (CommError = 1).
  std::string ReadProgramWord(int address);
  bool WriteProgramWord(int address, StepWord value);
  // Replaces the argument limits of the instruction table by the amplifier's.
  bool ReadOpcodeLimits();

  void ReadAllPrograms();
  void WriteAllPrograms();
  // The write button: refuses while a program runs, asks, then writes.
  void StartWriteAll();

 private:
  std::optional<std::string> exchange(const std::string& command, const std::string& data, int length);
  // Reads a start-address word; false (and said why) when it could not be read.
  bool readStartAddressWord(int address, std::string& text);
  // Reads the words of every stored program into the work copies; false on a failure.
  bool readProgramWords();
  // The checks that can refuse a write, all made before its first word goes out, so that a
  // refused write leaves the amplifier's programs and checksum as they were. False (and
  // said why) when the write must not go on.
  bool checkRegisterReferences();
  bool layOutPrograms(std::array<StepWord, kProgramWords>& words, std::array<int, kProgramCount>& starts);

  App& app_;
  Variant variant_;
};

}  // namespace tavrin
