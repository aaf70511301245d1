#pragma once
// Turns the text of one point program into its step words and step words back into text.
//
// A program is written one instruction per line: a name from the instruction table, and for
// most instructions one argument in parentheses, a number or a register Rn / Dn. Every
// refused or suspicious line becomes an entry of the program's error list ("line:message"),
// so that all errors of a program are listed in one pass; a line after STOP and an overflow
// of the 60 words that all programs share end the pass.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "programs/point_store.h"

namespace tavrin {

class App;

// Resets the compile state and empties editor n's error list.
void ClearErrorList(App& app, int n);
// Appends an entry of the current line with the message of the code to editor n's list.
void AddErrorMessage(App& app, int n, const std::string& code);
// Checks and encodes one line for program n; 0 when the line is refused.
StepWord CheckProgramLine(App& app, int n, const std::string& line);
// Compiles the work text of program n; on success applies it. -1 compiled, 0 failed.
int CompileProgram(App& app, int n);

// A program text with the words of that text: whether it compiles, and the entries its error
// list would get when it does not.
struct ProgramView {
  std::string text;
  std::array<StepWord, kProgramWords> words{};  // ended with STOP where a slot is free
  bool compiles = true;
  std::vector<std::string> errors;
};
// A text compiled as an editor's apply compiles it, but touching neither the store nor an
// editor, and with no argument ranges checked: the program must fit in the memory on its own.
ProgramView CompileText(App& app, int n, const std::string& text);
// Program n as the user sees it: the text its open editor shows, with the words of that text.
// An unapplied edit is compiled (CompileText); otherwise it is the store's applied program.
ProgramView ShownProgram(App& app, int n);
// The words that Write All would store for the eight programs the editors show.
int WordsInUse(App& app);

// A program argument: a decimal number with optional sign, fraction and exponent.
// Collects the next line of an editor text from pos on, as the compile reads it: blanks,
// tabs and CR are dropped and letters upper-cased (only single-byte characters; a double-byte
// character is kept). pos moves past the line's LF.
std::string NextCleanLine(const std::string& text, std::size_t& pos);
std::optional<double> ParseProgramNumber(const std::string& text);

// One line of the listing that a memory read builds, ending in CR LF: MOV(-5), TIM(R3),
// SPN(D1), or "Damaged!" for a word of no instruction.
std::string DecodeStepWord(const InstructionTable& table, StepWord word);
// The text of one step in the program monitor and the difference list (no line end). A
// direct argument with bit 23 set is always negative here.
std::string StepListingText(const InstructionTable& table, StepWord word);

}  // namespace tavrin
