#pragma once
// The point programs that the amplifier stores and runs itself: the instruction table, the
// encoding of one step word, and the program store that keeps a copy of all eight programs
// with the bookkeeping of their nine editor windows.
//
// A program exists twice in the store: its applied text and words (what an editor shows when
// it opens, what the capacity counts) and a work copy (the text being compiled, read back or
// saved, and the words of the last compile or read). Text and words are applied together, and
// the words are always those of the text: a text that does not compile says so plainly
// (TextCompiles), and its words then hold only the steps of its lines that do.

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class QWidget;

namespace tavrin {

class App;

using StepWord = std::uint32_t;

inline constexpr StepWord kStopWord = 0x01000000;
inline constexpr StepWord kIndirectFlag = 0x80000000;
inline constexpr int kProgramCount = 8;
// The editors: 0..7 edit programs 1 to 8, 8 is the read-only listing of all eight.
inline constexpr int kEditorCount = 9;
inline constexpr int kCombinedListing = 8;
// Step words of one program and the capacity shared by all eight.
inline constexpr int kProgramWords = 60;
inline constexpr const char* ProgramLineEnd = "\r\n";

struct InstructionDef {
  std::int32_t Opcode = 0;  // the code in the high byte, low 24 bits zero
  std::string Mnemonic;
  int HasArgument = 0;      // -1: one argument in parentheses
  std::int32_t MinValue = 0;
  std::int32_t MaxValue = 0;
  int AllowIndirect = 0;    // -1: the argument may name a register, Rn or Dn
};

using InstructionTable = std::array<InstructionDef, 15>;

struct ProgramRecord {
  int StartAddress = 0;  // word address in the program memory; 0 = empty, no memory used
  std::string Text = "STOP\r\n";
  std::array<StepWord, kProgramWords> Words{kStopWord};
  // False when Text does not compile: Words are then no program of it, and TextErrors holds
  // the error-list entries that say why (none when message.dat has no text for them).
  bool TextCompiles = true;
  std::vector<std::string> TextErrors;
  std::string WorkText;
  std::array<StepWord, kProgramWords> WorkWords{};
  // The same for the work copy: whoever fills WorkWords says whether WorkText compiled.
  bool WorkCompiles = true;
  std::vector<std::string> WorkErrors;
};

// The state of one compile, reset at the start of every program.
struct CompileState {
  int CompileLineNo = 0;
  int CompileOk = -1;
  int CompileAbort = 0;
  int StopSeen = 0;
  int SpnSeen = 0;
  int StaSeen = 0;
  int StbSeen = 0;
  int InstructionSeen = 0;
  // Where the entries of a compile that touches no editor go (CompileText); null: the error
  // list of the program's editor.
  std::vector<std::string>* ErrorSink = nullptr;
};

struct PointProgramState {
  InstructionTable Instructions = DefaultInstructionTable();
  std::array<ProgramRecord, kProgramCount> ProgramStore;
  // -1 while editor n is open.
  std::array<int, kEditorCount> ProgramEditorFlags{};
  // -1 while the programs in memory hold changes that are in no file.
  int ProgramsEdited = 0;
  std::string ProgramSetFileName;
  // -1 only while all programs are compiled for a transfer to the amplifier.
  int CheckArgumentRanges = 0;
  CompileState compile;
  // The entries of each editor's error list; they live as long as the editor window, or
  // until the editor opens when it was closed while they arose.
  std::array<std::vector<std::string>, kEditorCount> ErrorLists;

  static InstructionTable DefaultInstructionTable();
};

PointProgramState& PointPrograms(App& app);

// Fills the table with its 15 rows and their default argument limits.
void InitInstructionTable(App& app);
// The first row whose mnemonic equals the name.
const InstructionDef* FindInstruction(const InstructionTable& table, const std::string& mnemonic);
// The first row whose opcode equals the given high byte (low 24 bits zero).
const InstructionDef* FindOpcode(const InstructionTable& table, StepWord opcode);

// Every program becomes empty: its text "STOP" and its words a single STOP. The open program
// editors show the emptied programs, OK disabled.
void ResetProgramStore(App& app);
// Makes the work words and work text of program n end with STOP. Work words that hold nothing
// make the work text a lone STOP, which compiles.
void TerminateProgram(App& app, int n);
// How TerminateProgram found the words: empty (a STOP put in slot 0), ended already, ended in
// their first free slot, or full without a STOP.
enum class WordsEnd { Empty, Ended, Appended, Full };
WordsEnd TerminateWords(std::array<StepWord, kProgramWords>& words);
// Applies the work copy of program n; its open editor shows the applied text, OK disabled.
void CopyProgramWords(App& app, int n);
// Words program n occupies in program memory, its STOP included; 0 for an empty program.
int ProgramLength(const std::array<StepWord, kProgramWords>& words);
int ProgramLength(const ProgramRecord& program);
int ProgramLength(App& app, int n);

// The last d characters of (d - 1 zeros and the upper-case hex text of the value).
std::string FormatHex(std::int64_t value, int digits);
// True when no character of the text lies above the space.
bool IsBlankText(const std::string& text);
// Brings every work text up to date with its open editor's unapplied edits.
void CommitEditorTexts(App& app);
// True when the programs hold changes in no file or an open editor has unapplied edits.
bool AnyProgramEdited(App& app);

// Fixes a window's size, given in twips (15 to a pixel), and fits its frame to it.
void SetFormSizeTwips(QWidget* window, int widthTwips, int heightTwips);
inline constexpr int kTwipsPerPixel = 15;

}  // namespace tavrin
