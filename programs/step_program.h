#pragma once
// Step programs: short programs the computer runs against the amplifier in test operation.
// A program is text, one command per line (letters in either case):
//
//   TIMES(n)  1..99         run the whole step list n times (only before the first command)
//   SPN(n)    0..9999       send the speed value n
//   MOV(n)    -9999999..9999999  move by n and wait for the end of the move
//   STC(n)    0..99999      send the acceleration/deceleration time constant n
//   SYNC(n)   0..31, 99     wait until bit n of the status word is set (99: no wait)
//   TIM(n)    1..50         wait n seconds
//   STOP                    end the current pass (the rest of the line is not looked at)
//
// The compiler turns the text into a list of step texts and a listing of the accepted lines
// in capitals. SPN, MOV and STC become a command entry of the run window followed by the
// value in hex; TIM, SYNC and STOP keep their line, which the run reads again.

#include <cstdint>
#include <string>
#include <vector>

#include "core/command_table.h"

namespace tavrin {

class App;

inline constexpr int kMaxProgramSteps = 300;
// Command entries of the run window that the compiler uses.
inline constexpr int kEntryTimeConstant = 2;
inline constexpr int kEntrySpeed = 3;
inline constexpr int kEntryMove = 5;
inline constexpr std::size_t kStepCommandCount = 16;

struct StepProgram {
  std::vector<std::string> steps;  // index 0 = the first command
  std::int32_t repeat = 1;         // passes over the step list
  int timesGiven = 0;              // 1 when a TIMES line heads the program (listing line 0)
};

// How a compile ended. status 0: accepted; 1: refused after a message (code and detail) or a
// run-time failure (failure = its number, shown as "0039").
struct CompileReport {
  int status = 0;
  std::string code;
  std::string detail;
  int failure = 0;
};

// Where the lines come from: the detail of "0035" is the 300th command (in capitals) for a
// file, and the line as typed for the editor text.
enum class ProgramSource { File, EditorText };

// The lines of a program text. A line ends at CR LF, CR or LF; text after the last line end
// is a last line when it is not empty.
std::vector<std::string> SplitProgramLines(const std::string& text);

// Letters a to z in capitals; double-byte characters of code page 932 are left alone.
std::string ProgramCapitals(const std::string& line);

// Compiles lines into the program and the listing, both replaced. A compile that stops at a
// refused line keeps what was accepted before it. The repeat count changes only by an
// accepted TIMES line and at the end of a whole compile (1 without a TIMES line).
// entries: the run window's command entries (5 characters each: code, separator, number).
CompileReport CompileStepProgram(const std::vector<std::string>& lines, ProgramSource source,
                                 const FormCommands& entries, StepProgram& program,
                                 std::vector<std::string>& listing);

// The argument of a compiled TIM or SYNC line.
std::int32_t StepArgument(const std::string& line);

// What the step-program windows share: the run window's command entries, the compiled
// program with its listing, and whether the listing was edited since it was last saved.
struct StepProgramState {
  FormCommands commands;  // 16 entries of 5 characters
  StepProgram program;
  std::vector<std::string> listing;  // what the run window's list shows
  int edited = 0;
  // Counts compiles, so that a run notices that its program was replaced.
  int generation = 0;
};

// Compiles the program file named by CurrentFileName into the shared program and listing.
// A file that cannot be read is reported ("0039") and changes nothing; a file that was read
// replaces them, also when its compile stops part way, and the open says so
// (NoteOpenChangedWindow).
void LoadProgramFile(App& app);
// Compiles the editor's text (code page 932, lines separated by CR LF). 0 when accepted, 1
// when a message was shown.
int CheckProgramText(App& app, const std::string& text);
// Writes the listing to the file named by CurrentFileName, one line each ended by CR LF,
// and clears the edited mark. A failure is reported ("0039") and keeps the mark.
void SaveProgramFile(App& app);
// Prints the title (label caption, a blank, the file path), a rule of 39 dashes and every
// listing line, in the system font at 12 points.
void PrintProgram(App& app, const std::string& documentTitle, const std::string& labelCaption,
                  const std::string& filePath);

}  // namespace tavrin
