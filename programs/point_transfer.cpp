/*
 * Moves the point programs between the program store and the amplifier's program memory, one word
 * per command exchange, using the command codes LoadProgramWindowCommands takes from command.dat.
 * A read fetches the two start-address words, then each stored program up to its STOP. Every word
 * goes into a running checksum that is compared with word 63 before the work copies are applied. A
 * write fetches the amplifier's limits, compiles all eight programs against them, checks register
 * references and room, then writes word 0, words 1..60, the start words and the checksum. The
 * checksum halves are state shared by these calls, so ClearChecksum must come before each run of
 * AddChecksum.
 */
#include "programs/point_transfer.h"

#include "core/app.h"
#include "core/command_table.h"
#include "core/helpers.h"
#include "core/reply_check.h"
#include "core/texts.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "programs/point_compiler.h"
#include "programs/prgedit2_frm.h"
#include "programs/program_services.h"

namespace tavrin {

namespace {
// Word addresses of the start-address words (programs 1..4, then 5..8) and of the checksum.
constexpr int kStartAddressWords[2] = {61, 62};
constexpr int kChecksumWord = 63;

// Parsing alone is not enough: a reply of seven digits such as "1000000" parses but is refused, so
// a short reply can never pass as a word.
StepWord WordOf(const std::string& hex) {
  std::optional<std::uint64_t> v = ParseHex(hex);
  if (!v || hex.size() != 8) throw RuntimeFailure(kTypeMismatch, "program word is not 8 hex digits: " + hex);
  return static_cast<StepWord>(*v);
}

// The 8 data characters of a 13-character reply.
std::string DataOf(const std::string& reply) { return reply.substr(2, 8); }

// Non-empty programs, word by word up to their STOP, as a write lays them out; visit returns
// false to end the walk.
template <class Visit>
void ForEachProgramWord(const PointProgramState& s, Visit visit) {
  // Programs whose first word is STOP or 0 are empty and take no memory. Every other program is
  // visited word by word, its STOP included. A visit that returns false ends the whole walk, not
  // only the current program.
  for (int n = 0; n < kProgramCount; ++n) {
    const ProgramRecord& p = s.ProgramStore[n];
    if (p.Words[0] == kStopWord || p.Words[0] == 0) continue;
    for (int j = 0; j < kProgramWords; ++j) {
      if (!visit(n, j, p.Words[j])) return;
      if (p.Words[j] == kStopWord) break;
    }
  }
}
}  // namespace

ProgramWindowCommands LoadProgramWindowCommands(const App& app) {
  ProgramWindowCommands c;
  std::string* codes[] = {&c.ReadWordCommand,       &c.WriteWordCommand, &c.ReadLowerLimitCommand,
                          &c.ReadUpperLimitCommand, &c.RunStateCommand,  &c.RegisterLimitCommand};
  const CommandIndexRecord range = ReadCommandIndex(app);
  RecordFile table(app.filePath("command.dat"), 21);
  for (int n = range.first; n <= range.last; ++n) {
    const std::string record = table.read(n);
    const std::string key = record.substr(0, 4);
    if (key >= "5601" && key <= "5606") *codes[key[3] - '1'] = record.substr(5, 2);
    if (key == "5606") break;
  }
  return c;
}

void ProgramMemoryTransfer::ClearChecksum() { ChecksumHigh = ChecksumLow = 0; }

// Sums in two 16-bit halves, adding bit 31 separately as 0x8000 to the high half. Example: low
// 0xFFFF plus word 0x00000001 gives 0x10000, so low becomes 0 and high gains 1. Masking high to 16
// bits makes the total a 32-bit wrap-around sum.
void ProgramMemoryTransfer::AddChecksum(StepWord word) {
  const bool top = (word & 0x80000000u) != 0;
  word &= 0x7FFFFFFFu;
  ChecksumHigh += static_cast<int>(word >> 16);
  ChecksumLow += static_cast<int>(word & 0xFFFF);
  if (top) ChecksumHigh += 0x8000;
  if (ChecksumLow > 0xFFFF) {
    ChecksumLow &= 0xFFFF;
    ChecksumHigh += 1;
  }
  ChecksumHigh &= 0xFFFF;
}

std::int32_t ProgramMemoryTransfer::ChecksumValue() const {
  return static_cast<std::int32_t>((static_cast<StepWord>(ChecksumHigh) << 16) | static_cast<StepWord>(ChecksumLow));
}

std::optional<std::string> ProgramMemoryTransfer::exchange(const std::string& command, const std::string& data,
                                                          int length) {
  return Exchange(app_, command, data, length);
}

// The address goes out as two hex digits and the reply must be 13 characters. Every call
// overwrites CommError, so it tells only about the latest read.
std::string ProgramMemoryTransfer::ReadProgramWord(int address) {
  std::optional<std::string> reply = exchange(commands.ReadWordCommand, FormatHex(address, 2), 13);
  CommError = reply ? 0 : 1;
  return reply ? DataOf(*reply) : std::string();
}

// Data is the 2-digit address followed by the 8-digit word; a 5-character reply counts as success.
bool ProgramMemoryTransfer::WriteProgramWord(int address, StepWord value) {
  return exchange(commands.WriteWordCommand, FormatHex(address, 2) + FormatHex(value, 8), 5).has_value();
}

// Only rows that take an argument are asked, each by its high byte (MOV 0x24000000 sends "24"). A
// failure ends the loop, so rows already asked keep the new limits and the rest keep their old
// ones.
bool ProgramMemoryTransfer::ReadOpcodeLimits() {
  for (InstructionDef& row : PointPrograms(app_).Instructions) {
    if (row.HasArgument != -1) continue;
    const std::string opcode = FormatHex(static_cast<StepWord>(row.Opcode) >> 24, 2);
    std::optional<std::string> lower = exchange(commands.ReadLowerLimitCommand, opcode, 13);
    if (!lower) {
      ShowMessage(app_, "0081", "", kStyleStopOk);
      return false;
    }
    row.MinValue = static_cast<std::int32_t>(ReplyWord(*lower));
    std::optional<std::string> upper = exchange(commands.ReadUpperLimitCommand, opcode, 13);
    if (!upper) {
      ShowMessage(app_, "0082", "", kStyleStopOk);
      return false;
    }
    row.MaxValue = static_cast<std::int32_t>(ReplyWord(*upper));
  }
  return true;
}

bool ProgramMemoryTransfer::readStartAddressWord(int address, std::string& text) {
  text = ReadProgramWord(address);
  if (text.empty()) {
    // A usable reply cannot come without data; the monitor says so after any failure.
    if (CommError == 0 || variant_ == Variant::Monitor) ShowMessage(app_, "0083", "", kStyleStopOk);
    return false;
  }
  return true;
}

// A program with StartAddress 0 reads nothing, and TerminateProgram then makes it a lone STOP. A
// failure part-way leaves the work copies of later programs as they were.
bool ProgramMemoryTransfer::readProgramWords() {
  PointProgramState& s = PointPrograms(app_);
  for (int n = 0; n < kProgramCount; ++n) {
    ProgramRecord& p = s.ProgramStore[n];
    p.WorkText.clear();
    p.WorkWords.fill(0);
    // The text is the listing of the words read: they are its program.
    p.WorkCompiles = true;
    p.WorkErrors.clear();
    if (p.StartAddress != 0) {
      for (int j = 0; j < kProgramWords; ++j) {
        const std::string text = ReadProgramWord(p.StartAddress + j);
        if (text.empty()) {
          ShowMessage(app_, "0084", "", kStyleStopOk);
          return false;
        }
        // Every word read enters the checksum, those of opcode 00 too, since the write summed them
        // as well.
        const StepWord word = WordOf(text);
        AddChecksum(word);
        // A word of opcode 0 is no instruction: it keeps its slot empty and gives no line.
        if (text.compare(0, 2, "00") == 0) continue;
        p.WorkText += DecodeStepWord(s.Instructions, word);
        p.WorkWords[j] = word;
        if (word == kStopWord) break;
      }
    }
    TerminateProgram(app_, n);
  }
  return true;
}

// Word 0 is never read but was summed by the write, so the sum starts with its STOP. In monitor
// mode, two zero start words return before any program word is read, and WordsRead stays 0.
void ProgramMemoryTransfer::ReadAllPrograms() {
  PointProgramState& s = PointPrograms(app_);
  const bool monitor = variant_ == Variant::Monitor;
  const bool comparing = CompareMode == -1;
  ChecksumMismatch = 0;
  WordsRead = 0;
  ClearChecksum();
  AddChecksum(kStopWord);
  std::string startText[2];
  for (int half = 0; half < 2; ++half) {
    if (!readStartAddressWord(kStartAddressWords[half], startText[half])) return;
    if (monitor && half == 1 && startText[0] == "00000000" && startText[1] == "00000000") {
      NoProgramsStored = 1;
      return;
    }
    const StepWord word = WordOf(startText[half]);
    AddChecksum(word);
    // Byte b of the word, high byte first, is the start of program half*4+b. Example: 0x01050A00
    // puts programs 1, 2 and 3 at 1, 5 and 10, and leaves program 4 empty.
    for (int b = 0; b < 4; ++b) s.ProgramStore[half * 4 + b].StartAddress = static_cast<int>((word >> (24 - 8 * b)) & 0xFF);
  }
  if (!readProgramWords()) return;
  WordsRead = 1;

  NoProgramsStored = 0;
  // With no program stored, no checksum word is read. Outside compare mode the store then becomes
  // eight lone STOPs and "0092" is shown.
  if (startText[0] == "00000000" && startText[1] == "00000000") {
    NoProgramsStored = 1;
  } else {
    const std::string checksum = ReadProgramWord(kChecksumWord);
    if (checksum.empty()) {
      ShowMessage(app_, "0085", "", kStyleStopOk);
      return;
    }
    if (WordOf(checksum) != static_cast<StepWord>(ChecksumValue())) {
      ChecksumMismatch = 1;
      ShowMessage(app_, "0086", "", kStyleStopOk);
      // A read that only looks keeps the programs in memory.
      if (!comparing) ResetProgramStore(app_);
      if (onDamagedMemory) onDamagedMemory();
      return;
    }
    // A matching compare leaves the store as it is and says nothing.
    if (comparing) return;
  }

  if (!comparing)
    for (int n = 0; n < kProgramCount; ++n) CopyProgramWords(app_, n);
  if (!monitor) ShowMessage(app_, NoProgramsStored == 1 ? "0092" : "0087", "", kStyleInformationOk);
}

// An indirect word's low 24 bits above 256 name a register of kind 1, numbered v - 256; others are
// kind 0. Example: 0x80000105 gives v = 261, kind 1, number 5. Each kind's highest number is asked
// only at first need, and a number equal to it passes.
bool ProgramMemoryTransfer::checkRegisterReferences() {
  // The amplifier's highest register number of each kind (R, D), asked once per write.
  std::array<std::optional<StepWord>, 2> highest;
  bool ok = true;
  ForEachProgramWord(PointPrograms(app_), [&](int, int, StepWord word) {
    if (!(word & kIndirectFlag)) return true;
    const StepWord v = word & 0xFFFFFF;
    const int kind = v > 256 ? 1 : 0;
    const StepWord number = kind == 1 ? v - 256 : v;
    if (!highest[kind]) {
      std::optional<std::string> reply = exchange(commands.RegisterLimitCommand, kind == 1 ? "01" : "00", 13);
      if (!reply) return ok = false;
      highest[kind] = ReplyWord(*reply);
    }
    if (*highest[kind] < number) {
      ShowMessage(app_, "0095", "", kStyleExclamationOk);
      return ok = false;
    }
    return true;
  });
  return ok;
}

// Packs the non-empty programs from word 1 in program order; words[i] holds memory word i + 1.
// Example: a 3-word program 1 takes 1..3, and program 2 then starts at 4. Empty programs keep
// start 0.
bool ProgramMemoryTransfer::layOutPrograms(std::array<StepWord, kProgramWords>& words,
                                           std::array<int, kProgramCount>& starts) {
  words.fill(0);
  starts.fill(0);
  int address = 1;
  bool ok = true;
  ForEachProgramWord(PointPrograms(app_), [&](int n, int j, StepWord word) {
    if (j == 0) starts[n] = address;
    // The compile keeps every program within the 60 words; should one not fit, nothing is
    // written rather than leave a program without its STOP in the amplifier.
    if (address > kProgramWords) {
      AddErrorMessage(app_, n, "0071");
      ShowErrorList(app_, n);
      return ok = false;
    }
    words[address - 1] = word;
    ++address;
    return true;
  });
  return ok;
}

// The compile applies each editor's edits, so which editors had edits must be noted before
// CommitEditorTexts and the compiles. CheckArgumentRanges is reset on every path out of the
// compile loop.
void ProgramMemoryTransfer::WriteAllPrograms() {
  PointProgramState& s = PointPrograms(app_);
  if (!ReadOpcodeLimits()) return;

  std::array<bool, kProgramCount> hadEdits{};
  for (int n = 0; n < kProgramCount; ++n) hadEdits[n] = EditorIsOpen(app_, n) && EditorHasUnappliedEdits(app_, n);
  CommitEditorTexts(app_);

  s.CheckArgumentRanges = -1;
  for (int n = 0; n < kProgramCount; ++n) {
    if (!CompileProgram(app_, n)) {
      s.CheckArgumentRanges = 0;
      return;
    }
    // The compile applied the editor's edits: from here they are only in memory, whatever
    // becomes of the write, and closing the window must still offer to save them.
    if (hadEdits[n]) s.ProgramsEdited = -1;
  }
  s.CheckArgumentRanges = 0;

  if (!checkRegisterReferences()) return;
  std::array<StepWord, kProgramWords> words;
  std::array<int, kProgramCount> starts;
  if (!layOutPrograms(words, starts)) return;
  for (int n = 0; n < kProgramCount; ++n) s.ProgramStore[n].StartAddress = starts[n];

  ClearChecksum();
  // Any failed exchange ends the write here without a message of its own.
  if (!WriteProgramWord(0, kStopWord)) return;
  AddChecksum(kStopWord);
  // The programs one after the other, then 0 in every free word (which adds nothing).
  for (int address = 1; address <= kProgramWords; ++address) {
    if (!WriteProgramWord(address, words[address - 1])) return;
    AddChecksum(words[address - 1]);
  }

  // Four starts as 2-digit bytes make one word: starts 1, 5, 0, 0 give 0x01050000, the byte order
  // the read decodes.
  for (int half = 0; half < 2; ++half) {
    std::string text;
    for (int b = 0; b < 4; ++b) text += FormatHex(s.ProgramStore[half * 4 + b].StartAddress, 2);
    const StepWord word = WordOf(text);
    if (!WriteProgramWord(kStartAddressWords[half], word)) return;
    AddChecksum(word);
  }

  // The checksum goes last, after every word it covers. Only a write that reached it applies the
  // work copies.
  if (!WriteProgramWord(kChecksumWord, static_cast<StepWord>(ChecksumValue()))) return;
  for (int n = 0; n < kProgramCount; ++n) CopyProgramWords(app_, n);
  ShowMessage(app_, "0080", "", kStyleInformationOk);
}

// A reply whose character 9, the last data character, is '1' refuses the write before the
// confirmation is asked.
void ProgramMemoryTransfer::StartWriteAll() {
  BusyPointer busy(app_);
  std::optional<std::string> state = exchange(commands.RunStateCommand, "00", 13);
  if (!state) return;
  if (state->size() >= 10 && (*state)[9] == '1') {
    ShowMessage(app_, "0096", "", kStyleExclamationOk);
    return;
  }
  if (ConfirmProgramCommand(app_) != kButtonOk) return;
  WriteAllPrograms();
}

}  // namespace tavrin
