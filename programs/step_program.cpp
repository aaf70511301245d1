/*
 * Splits program text into lines, puts them in capitals and checks them against a rule table,
 * turning them into step texts and a listing held in the shared step-program state. A compile
 * clears both first and stops at the first refused line or run-time failure, keeping what it had
 * accepted. Every compile attempt bumps the generation counter, so a running program notices that
 * it was replaced. Loading, checking and saving run inside Trap, which catches and reports
 * failures, and printing writes the listing to the platform printer.
 */
#include "programs/step_program.h"

#include <limits>

#include "core/app.h"
#include "core/child_window.h"
#include "core/helpers.h"
#include "core/texts.h"
#include "platform/atomic_save.h"
#include "platform/cp932.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "platform/ui_seams.h"
#include "programs/program_services.h"

namespace tavrin {

std::vector<std::string> SplitProgramLines(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    // Each CR or LF ends a line, and a CR directly followed by LF counts as one ending; for
    // example, "a\r\nb" gives "a","b", while "a\n\nb" gives "a","","b".
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.push_back(text.substr(start, i - start));
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // Only trailing text that is not empty becomes a line, so a text that ends in a line end adds no
  // empty line.
  if (start < text.size()) lines.push_back(text.substr(start));
  return lines;
}

std::string ProgramCapitals(const std::string& line) {
  std::string out = line;
  for (std::size_t i = 0; i < out.size(); ++i) {
    const auto b = static_cast<unsigned char>(out[i]);
    if (IsCp932LeadByte(b)) {
      ++i;  // the trail byte may look like a small letter
      continue;
    }
    if (b >= 'a' && b <= 'z') out[i] = static_cast<char>(b - 'a' + 'A');
  }
  return out;
}

namespace {

// The text strictly between the first "(" and the first ")". False when either is missing
// or nothing stands between them; a ")" before the "(" cannot be cut at all.
bool CutArgument(const std::string& line, std::string& argument) {
  const std::size_t open = line.find('(');
  const std::size_t close = line.find(')');
  if (open == std::string::npos || close == std::string::npos) return false;
  // A missing or empty bracket pair is a plain refusal for the caller (0015), but a reversed pair
  // throws, so the compile ends as a run-time failure.
  if (close < open) throw RuntimeFailure(kInvalidArgument, "\")\" before \"(\"");
  if (close == open + 1) return false;
  argument = line.substr(open + 1, close - open - 1);
  return true;
}

std::int32_t ArgumentValue(const std::string& argument) {
  // DecimalValue yields 64 bits, so a number that fits there but not in 32 bits becomes an
  // overflow failure.
  const std::int64_t v = DecimalValue(argument);
  if (v < std::numeric_limits<std::int32_t>::min() || v > std::numeric_limits<std::int32_t>::max())
    throw RuntimeFailure(kOverflow, "step argument beyond 32 bits");
  return static_cast<std::int32_t>(v);
}

bool AllDigits(const std::string& s, bool leadingMinus) {
  // Only 0 to 9 count as digits; with leadingMinus a single leading "-" is skipped, so "-12"
  // passes for MOV while "+12" never passes.
  std::size_t i = leadingMinus && !s.empty() && s[0] == '-' ? 1 : 0;
  for (; i < s.size(); ++i)
    if (s[i] < '0' || s[i] > '9') return false;
  return true;
}

struct CommandRule {
  const char* head;      // the first four characters
  const char* required;  // the first characters the line must have
  bool minus;            // a leading "-" is allowed
  std::int32_t lo, hi;
};

// A line is picked by its first four characters and must then start with required; for example,
// "TIME(5)" finds the TIMES rule but is refused because it lacks "TIMES(".
const CommandRule kRules[] = {
    {"TIME", "TIMES(", false, 1, 99},      {"SPN(", "SPN(", false, 0, 9999},
    {"MOV(", "MOV(", true, -9999999, 9999999}, {"STC(", "STC(", false, 0, 99999},
    {"SYNC", "SYNC(", false, 0, 31},       {"TIM(", "TIM(", false, 1, 50},
};

// SYNC also takes 99, which waits for nothing.
bool InRange(const CommandRule& rule, std::int32_t value) {
  return (value >= rule.lo && value <= rule.hi) || (std::string(rule.head) == "SYNC" && value == 99);
}

std::string Entry(const FormCommands& entries, int index) {
  // Keeps the first five characters (code, separator, number); an index beyond the list gives an
  // empty prefix.
  return static_cast<std::size_t>(index) < entries.size() ? entries[index].substr(0, 5) : std::string();
}

// A negative value goes out as its unsigned bit pattern, so a MOV below zero fills all eight hex
// digits.
std::string Hex(std::int32_t value, int width) { return ToHex(static_cast<std::uint32_t>(value), width); }

}  // namespace

CompileReport CompileStepProgram(const std::vector<std::string>& lines, ProgramSource source,
                                 const FormCommands& entries, StepProgram& program,
                                 std::vector<std::string>& listing) {
  program.steps.clear();
  program.timesGiven = 0;
  listing.clear();
  CompileReport report;
  std::string lastTaken;
  try {
    for (const std::string& typed : lines) {
      // After 300 steps, any further line, even an empty one, refuses the compile; for a file,
      // lastTaken is then the line that made the 300th step.
      if (program.steps.size() >= static_cast<std::size_t>(kMaxProgramSteps)) {
        report = {1, "0035", source == ProgramSource::File ? lastTaken : typed, 0};
        return report;
      }
      const std::string line = ProgramCapitals(typed);
      lastTaken = line;
      if (line.empty()) continue;
      // On a line shorter than four characters, substr returns what there is, so "MOV" matches no
      // rule and is refused.
      const std::string head = line.substr(0, 4);
      if (head == "STOP") {
        program.steps.push_back(line);
        listing.push_back(line);
        continue;
      }
      const CommandRule* rule = nullptr;
      for (const CommandRule& r : kRules)
        if (head == r.head) rule = &r;
      std::string argument;
      bool good = rule && CutArgument(line, argument);
      std::int32_t value = 0;
      if (good) {
        // The value is parsed before the prefix and digit checks, so an argument too wide for 32
        // bits ends the compile as an overflow failure even when the line would also be refused.
        value = ArgumentValue(argument);
        good = line.compare(0, std::char_traits<char>::length(rule->required), rule->required) == 0 &&
               AllDigits(argument, rule->minus) && InRange(*rule, value);
      }
      // TIMES is accepted only while no step has been added; for example, TIMES(3) after SPN(10)
      // is refused with 0015.
      if (good && head == "TIME") good = program.steps.empty();
      if (!good) {
        report = {1, "0015", line, 0};
        return report;
      }
      if (head == "TIME") {
        program.repeat = value;
        program.timesGiven = 1;
      } else if (head == "SPN(") {
        program.steps.push_back(Entry(entries, kEntrySpeed) + Hex(value, 4));
      } else if (head == "MOV(") {
        program.steps.push_back(Entry(entries, kEntryMove) + Hex(value, 8));
      } else if (head == "STC(") {
        program.steps.push_back(Entry(entries, kEntryTimeConstant) + Hex(value, 8));
      } else {
        program.steps.push_back(line);  // SYNC and TIM: the run reads the argument again
      }
      listing.push_back(line);
    }
  } catch (const RuntimeFailure& f) {
    // A run-time failure carries no code or detail; Compile reports it by its number.
    report = {1, "", "", f.number()};
    return report;
  }
  // A program without a TIMES line runs once, and a program of only a TIMES line is accepted with
  // no steps; an empty or blank text gives 0023.
  if (!program.steps.empty()) {
    if (program.timesGiven == 0) program.repeat = 1;
    return report;
  }
  if (program.timesGiven == 1) return report;
  report = {1, "0023", "", 0};
  return report;
}

std::int32_t StepArgument(const std::string& line) {
  std::string argument;
  // The compiler has already checked TIM and SYNC lines, so for them this only reads back a value
  // that fits 32 bits.
  if (!CutArgument(line, argument)) throw RuntimeFailure(kInvalidArgument, "step line without argument");
  return ArgumentValue(argument);
}

namespace {

int Compile(App& app, const std::string& text, ProgramSource source) {
  auto& s = app.state<StepProgramState>();
  CompileReport r = CompileStepProgram(SplitProgramLines(text), source, s.commands, s.program, s.listing);
  // The generation is counted even after a refused compile, because CompileStepProgram cleared the
  // program and listing either way.
  ++s.generation;
  // A failure number takes precedence over a refusal code; an accepted compile shows nothing.
  if (r.failure != 0) ReportFailure(app, r.failure);
  else if (!r.code.empty()) ShowMessage(app, r.code, r.detail, kStyleExclamationOk);
  return r.status;
}

}  // namespace

void LoadProgramFile(App& app) {
  Trap(app, [&] {
    // The whole file is read before anything is replaced: a name that cannot be read keeps
    // the program and listing the user has.
    const std::string text = ReadWholeFile(app.core.CurrentFileName);
    // The compile replaces the program and listing even when it stops part way: from here
    // the run window holds this file.
    NoteOpenChangedWindow(app);
    Compile(app, text, ProgramSource::File);
  });
}

int CheckProgramText(App& app, const std::string& text) {
  int status = 1;
  // Any failure that Trap catches yields 1, whatever status held before.
  if (!Trap(app, [&] { status = Compile(app, text, ProgramSource::EditorText); })) status = 1;
  return status;
}

void SaveProgramFile(App& app) {
  Trap(app, [&] {
    auto& s = app.state<StepProgramState>();
    std::string bytes;
    // The file gets the listing, that is, the accepted lines in capitals, not the text as it was
    // typed.
    for (const std::string& line : s.listing) bytes += line + "\r\n";
    AtomicSave(app.core.CurrentFileName, bytes);
    // The edited mark is cleared only after AtomicSave has returned.
    s.edited = 0;
  });
}

void PrintProgram(App& app, const std::string& documentTitle, const std::string& labelCaption,
                  const std::string& filePath) {
  // The busy pointer stays up for the whole printout, including the finish check.
  BusyPointer busy(app);
  auto job = app.platform.printer->start(FromCp932(documentTitle));
  {
    TextPrintout out(*job, app.core.SystemFontName, 12);
    out.printLine(0, labelCaption + " " + filePath);
    out.printLine(0, std::string(39, '-'));
    for (const std::string& line : app.state<StepProgramState>().listing) out.printLine(0, line);
  }
  // A document that could not be produced is not passed off as printed.
  if (!job->finish()) throw RuntimeFailure(kDeviceUnavailable, "the printout could not be produced");
}

}  // namespace tavrin
