/*
 * Compiles point-program text into step words and renders step words back as text. NextCleanLine
 * normalizes each line, and CheckProgramLine checks it while reading and updating the shared
 * compile state in PointPrograms. CompileLines packs the checked lines, and AddErrorMessage sends
 * errors to the editor's list or to a sink set by CompileText. CompileProgram applies its result
 * only after a clean pass, while CompileText saves and restores the state around its own pass. The
 * decoders reverse the packing: opcode in the top byte, argument in the low 24 bits.
 */
#include "programs/point_compiler.h"

#include <charconv>
#include <cmath>
#include <limits>
#include <utility>

#include "core/app.h"
#include "core/helpers.h"
#include "platform/cp932.h"
#include "platform/data_files.h"
#include "platform/failure.h"
#include "programs/prgedit2_frm.h"

namespace tavrin {

namespace {

bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

// The message text of a message.dat line: the title word after the code is dropped. A line
// without a blank after its title keeps the whole rest.
std::string MessageTextOf(const std::string& line) {
  // The first four characters are the code that AddErrorMessage matches. For example, "0070 Title
  // body text" gives "body text".
  std::string rest = TrimLeft(line.size() > 4 ? line.substr(4) : std::string());
  std::size_t blank = rest.find(' ');
  return blank == std::string::npos ? rest : TrimLeft(rest.substr(blank));
}

// The line's numeric argument as a 32-bit value, rounded half to even; nullopt when it is
// no number, and an out-of-range marker when it does not fit in 32 bits.
struct Argument {
  bool numeric = false;
  bool fits = false;
  std::int32_t value = 0;
};

Argument NumericArgument(const std::string& text) {
  Argument a;
  std::optional<double> v = ParseProgramNumber(text);
  if (!v) return a;
  a.numeric = true;
  // nearbyint uses the current rounding mode, which is round-to-nearest-even by default, so 2.5
  // becomes 2 and 3.5 becomes 4. An infinity from ParseProgramNumber fails the finite check and
  // stays numeric but not fitting.
  const double r = std::nearbyint(*v);
  if (!std::isfinite(r) || r < std::numeric_limits<std::int32_t>::min() || r > std::numeric_limits<std::int32_t>::max())
    return a;
  a.fits = true;
  a.value = static_cast<std::int32_t>(r);
  return a;
}

std::string ArgumentText(const InstructionDef& row, bool indirect, std::int32_t v) {
  if (row.HasArgument == 0) return row.Mnemonic;
  if (indirect) {
    // Indirect numbers above 256 are D registers, so 258 prints as (D2) and 3 prints as (R3).
    if (v > 256) return row.Mnemonic + "(D" + std::to_string(v - 256) + ")";
    return row.Mnemonic + "(R" + std::to_string(v) + ")";
  }
  return row.Mnemonic + "(" + std::to_string(v) + ")";
}

}  // namespace

std::string NextCleanLine(const std::string& text, std::size_t& pos) {
  std::string line;
  while (pos < text.size()) {
    char c = text[pos++];
    if (c == '\n') break;
    if (c == '\t' || c == '\r' || c == ' ') continue;
    // A CP932 lead byte takes its trail byte along untouched, so the trail byte is never
    // upper-cased or dropped as a blank.
    if (IsCp932LeadByte(static_cast<unsigned char>(c)) && pos < text.size()) {
      line += c;
      line += text[pos++];
      continue;
    }
    line += Upper(c);
  }
  return line;
}

std::optional<double> ParseProgramNumber(const std::string& text) {
  std::size_t i = 0;
  // The sign is skipped before digits are counted, and from_chars later starts after it. The scan
  // needs one digit before or after the point, so ".5" and "5." pass it but "." does not.
  if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
  const std::size_t mantissa = i;
  std::size_t digits = 0;
  while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  if (i < text.size() && text[i] == '.') {
    ++i;
    while (i < text.size() && IsDigit(text[i])) ++i, ++digits;
  }
  if (digits == 0) return std::nullopt;
  if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
    ++i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) ++i;
    std::size_t exponentDigits = 0;
    while (i < text.size() && IsDigit(text[i])) ++i, ++exponentDigits;
    if (exponentDigits == 0) return std::nullopt;
  }
  if (i != text.size()) return std::nullopt;
  double value = 0;
  // from_chars takes no plus sign and ignores the locale's decimal separator.
  const char* first = text.data() + mantissa;
  auto [end, error] = std::from_chars(first, text.data() + text.size(), value);
  if (end != text.data() + text.size()) return std::nullopt;
  // An exponent too large for a double, such as 1E999, becomes infinity rather than a failure, and
  // NumericArgument then reports it as out of range.
  if (error == std::errc::result_out_of_range) value = std::numeric_limits<double>::infinity();
  return mantissa > 0 && text[0] == '-' ? -value : value;
}

void ClearErrorList(App& app, int n) {
  PointProgramState& s = PointPrograms(app);
  // Resetting the whole compile state starts a new pass, with every flag and counter back at its
  // default.
  s.compile = CompileState{};
  s.ErrorLists[n].clear();
  EditorErrorsChanged(app, n);
}

void AddErrorMessage(App& app, int n, const std::string& code) {
  PointProgramState& s = PointPrograms(app);
  std::string text;
  try {
    LineReader lines(app.filePath("message.dat"));
    // The loop has no end condition of its own; it leaves only by a match or by a thrown failure.
    for (;;) {
      std::string line = lines.next();
      if (line.compare(0, 4, code) == 0) {
        text = MessageTextOf(line);
        break;
      }
    }
  } catch (const RuntimeFailure&) {
    return;  // no message file or no line of the code: no entry
  }
  const std::string entry = " " + std::to_string(s.compile.CompileLineNo) + ":" + text;
  if (s.compile.ErrorSink) {
    s.compile.ErrorSink->push_back(entry);
  } else {
    s.ErrorLists[n].push_back(entry);
    EditorErrorsChanged(app, n);
  }
  s.compile.CompileOk = 0;
}

StepWord CheckProgramLine(App& app, int n, const std::string& line) {
  PointProgramState& s = PointPrograms(app);
  CompileState& c = s.compile;

  std::string name;
  std::size_t i = 0;
  for (; i < line.size() && IsLetter(line[i]); ++i) name += Upper(line[i]);
  // The character at which the scan stopped; after a line of letters only, its last letter.
  const char stop = i < line.size() ? line[i] : (line.empty() ? '\0' : line.back());
  const std::size_t after = i + 1;

  // Only a line starting with letters is caught here, and the abort flag makes CompileLines end
  // the pass before the next line.
  if (!name.empty() && c.StopSeen) {
    AddErrorMessage(app, n, "0073");
    c.CompileAbort = -1;
    return 0;
  }
  // A TIMES after any known instruction is reported but still encoded, as are lines failing the
  // MOV checks below.
  if (name == "TIMES" && c.InstructionSeen) AddErrorMessage(app, n, "0079");
  if (name == "MOV" || name == "MOVA") {
    if (!c.SpnSeen) {
      AddErrorMessage(app, n, "0077");
      // Setting the flag after reporting keeps each missing-setup error to one entry per pass.
      c.SpnSeen = -1;
    }
    if (!c.StaSeen || !c.StbSeen) {
      AddErrorMessage(app, n, "0078");
      c.StaSeen = c.StbSeen = -1;
    }
  }
  if (name == "STOP") c.StopSeen = -1;
  if (name == "SPN") c.SpnSeen = -1;
  if (name == "STA" || name == "STC") c.StaSeen = -1;
  if (name == "STB" || name == "STC") c.StbSeen = -1;

  const InstructionDef* row = FindInstruction(s.Instructions, name);
  if (!row) {
    AddErrorMessage(app, n, "0065");
    return 0;
  }
  c.InstructionSeen = -1;
  const auto opcode = static_cast<StepWord>(row->Opcode);

  if (row->HasArgument == 0) {
    if (stop != '(') return opcode;
    // STOP with parentheses has its own message, 0067, while other argument-less instructions get
    // 0076.
    AddErrorMessage(app, n, opcode == kStopWord ? "0067" : "0076");
    return 0;
  }
  if (stop != '(') {
    AddErrorMessage(app, n, "0068");
    return 0;
  }
  const std::size_t close = line.find(')', after);
  if (close == std::string::npos) {
    AddErrorMessage(app, n, "0069");
    return 0;
  }
  if (close == after) {
    AddErrorMessage(app, n, "0066");
    return 0;
  }
  const std::string arg = Trim(line.substr(after, close - after));

  const Argument direct = NumericArgument(arg);
  if (direct.numeric) {
    // A number beyond 32 bits can only be out of range.
    if (!direct.fits ||
        (s.CheckArgumentRanges && (direct.value < row->MinValue || direct.value > row->MaxValue))) {
      // The table's range applies only while CheckArgumentRanges is set, and CompileText clears
      // it.
      AddErrorMessage(app, n, "0070");
      return 0;
    }
    // Negative values keep only their low 24 bits, so -5 is stored as 0xFFFFFB below the opcode
    // byte.
    return opcode | (static_cast<StepWord>(direct.value) & 0xFFFFFF);
  }
  if (row->AllowIndirect == 0 || arg.size() < 2 || (arg[0] != 'D' && arg[0] != 'R')) {
    AddErrorMessage(app, n, "0072");
    return 0;
  }
  const Argument reg = NumericArgument(arg.substr(1));
  if (!reg.numeric) {
    AddErrorMessage(app, n, "0072");
    return 0;
  }
  if (!reg.fits || reg.value < 1 || reg.value > 256) {
    AddErrorMessage(app, n, "0070");
    return 0;
  }
  // R1 to R256 encode as 1 to 256 and D1 to D256 as 257 to 512; for example, D3 gives 259.
  const auto number = static_cast<StepWord>(reg.value + (arg[0] == 'D' ? 256 : 0));
  return opcode | kIndirectFlag | number;
}

namespace {

// Encodes the lines of a program text as the compile reads them into `words` (all 0 before),
// checking the capacity with `used` words taken already. The compile state says how it went.
void CompileLines(App& app, int n, const std::string& text, std::array<StepWord, kProgramWords>& words, int used) {
  CompileState& c = PointPrograms(app).compile;
  std::size_t pos = 0;
  int k = 0;
  while (pos < text.size()) {
    // An abort raised on a line takes effect only when the next line is about to be read.
    if (c.CompileAbort) {
      c.CompileOk = 0;
      break;
    }
    const std::string line = NextCleanLine(text, pos);
    // Blank lines are counted too, so error numbers match the editor's lines.
    ++c.CompileLineNo;
    if (line.empty()) continue;
    const StepWord w = CheckProgramLine(app, n, line);
    if (w == 0) {
      c.CompileOk = 0;
      continue;
    }
    // The 60th word of the shared memory takes only a STOP.
    if (used > kProgramWords - 1 || (used == kProgramWords - 1 && w != kStopWord)) {
      // used counts words of all programs. With 55 taken by the others, this program's fifth word
      // lands on the last slot and must be STOP.
      AddErrorMessage(app, n, "0071");
      c.CompileAbort = -1;
    }
    // Words past the array are counted but not stored.
    if (k < kProgramWords) words[k] = w;
    ++k;
    ++used;
  }
}

}  // namespace

int CompileProgram(App& app, int n) {
  PointProgramState& s = PointPrograms(app);
  ClearErrorList(app, n);
  ProgramRecord& program = s.ProgramStore[n];
  program.WorkWords.fill(0);

  int used = 0;
  for (int other = 0; other < kProgramCount; ++other)
    if (other != n) used += ProgramLength(s.ProgramStore[other]);

  const std::string text = program.WorkText;
  CompileLines(app, n, text, program.WorkWords, used);
  CompileState& c = s.compile;
  // Only a CompileOk still at -1 after the pass counts as success, and the error list is copied
  // either way.
  program.WorkCompiles = c.CompileOk == -1;
  program.WorkErrors = s.ErrorLists[n];
  if (c.CompileOk == -1) {
    TerminateProgram(app, n);
    CopyProgramWords(app, n);
  } else {
    ShowErrorList(app, n);
  }
  return c.CompileOk;
}

ProgramView CompileText(App& app, int n, const std::string& text) {
  PointProgramState& s = PointPrograms(app);
  ProgramView out{text};
  // Whatever compile is under way keeps its state.
  const CompileState before = s.compile;
  const int ranges = std::exchange(s.CheckArgumentRanges, 0);
  s.compile = CompileState{};
  s.compile.ErrorSink = &out.errors;
  // The program alone must fit in the memory; what the others take is Write All's to check.
  CompileLines(app, n, text, out.words, 0);
  out.compiles = s.compile.CompileOk == -1;
  s.compile = before;
  s.CheckArgumentRanges = ranges;
  TerminateWords(out.words);
  return out;
}

ProgramView ShownProgram(App& app, int n) {
  const ProgramRecord& p = PointPrograms(app).ProgramStore[n];
  if (!EditorIsOpen(app, n) || !EditorHasUnappliedEdits(app, n)) return {p.Text, p.Words, p.TextCompiles, p.TextErrors};
  std::string text = EditorText(app, n);
  if (text.size() < 2 || text.compare(text.size() - 2, 2, ProgramLineEnd) != 0) text += ProgramLineEnd;
  return CompileText(app, n, text);
}

int WordsInUse(App& app) {
  int used = 0;
  for (int n = 0; n < kProgramCount; ++n) used += ProgramLength(ShownProgram(app, n).words);
  return used;
}

std::string DecodeStepWord(const InstructionTable& table, StepWord word) {
  bool indirect = false;
  // A word whose full top byte matches no opcode is retried without its top bit and then read as
  // indirect.
  const InstructionDef* row = FindOpcode(table, word & 0xFF000000);
  if (!row) {
    row = FindOpcode(table, word & 0x7F000000);
    indirect = true;
  }
  if (!row) return std::string("Damaged!") + ProgramLineEnd;
  auto v = static_cast<std::int32_t>(word & 0xFFFFFF);
  // Values above 0x800000 are taken as negative, so 0xFFFFFB reads as -5, while 0x800000 itself
  // stays positive.
  if (v > 0x800000) v -= 0x1000000;
  return ArgumentText(*row, indirect, v) + ProgramLineEnd;
}

std::string StepListingText(const InstructionTable& table, StepWord word) {
  const bool indirect = (word & kIndirectFlag) != 0;
  const InstructionDef* row = FindOpcode(table, word & (indirect ? 0x7F000000 : 0xFF000000));
  if (!row) return "Damaged!";
  const auto v = static_cast<std::int32_t>(word & 0xFFFFFF);
  // The magnitude comes from the 24-bit two's complement: 0x1000000 - 0xFFFFFB = 5, printed as
  // (-5).
  if (row->HasArgument != 0 && !indirect && (v & 0x800000))
    return row->Mnemonic + "(-" + std::to_string((0x1000000 - v) & 0xFFFFFF) + ")";
  return ArgumentText(*row, indirect, v);
}

}  // namespace tavrin
