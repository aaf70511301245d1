/*
 * Checks the step compiler and its helpers (line splitting, capitalising, argument reading)
 * against tables of accepted, refused and failing lines. Every compile goes through Compile, which
 * seeds the program and listing with stale values so each test can see what a compile overwrites
 * and what it leaves alone. Accepted lines must yield one capitalised listing entry and one step.
 * A refused line must stop with code "0015". Lines that cannot be cut or converted must stop with
 * a failure number instead of a code. Further cases cover the repeat count set by TIMES, empty
 * input and the 300-command limit.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "programs/step_program.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

// Entries 0 to 15 as the run window keeps them; 2 is STC, 3 SPN, 5 MOV.
const FormCommands kEntries = {"E0 00", "E0 01", "E1 00", "E1 01", "E2 00", "E1 02", "E3 00", "E0 02",
                               "E0 03", "E0 04", "E0 05", "E3 01", "E3 02", "E3 03", "E3 04", "E3 0A"};

// Holds the three outputs of one compile: the report, the program it filled in place, and the
// capitalised listing.
struct Compiled {
  CompileReport report;
  StepProgram program;
  std::vector<std::string> listing;
};

// The source defaults to File. The seeded repeat count of 7 is one that no accepted case produces,
// so a test can tell a count the compile set from one it left alone.
Compiled Compile(const std::vector<std::string>& lines, ProgramSource source = ProgramSource::File,
                 std::int32_t previousRepeat = 7) {
  Compiled c;
  c.program.repeat = previousRepeat;
  // Stale listing and step entries show whether the compile clears its outputs before filling
  // them.
  c.listing = {"OLD LINE"};
  c.program.steps = {"OLD STEP"};
  // Fills program and listing in place; only the report comes back as the result.
  c.report = CompileStepProgram(lines, source, kEntries, c.program, c.listing);
  return c;
}

// ------------------------------------------------------------------ accepted lines

struct GoodLine {
  const char* line;
  const char* listed;
  const char* step;
};

class GoodLineTest : public ::testing::TestWithParam<GoodLine> {};

// With no TIMES line the repeat count becomes 1, replacing the seeded 7, and timesGiven stays 0.
TEST_P(GoodLineTest, CompilesToItsStepAndIsListedInCapitals) {
  const GoodLine& c = GetParam();
  Compiled r = Compile({c.line});
  EXPECT_EQ(r.report.status, 0);
  EXPECT_EQ(r.report.code, "");
  EXPECT_EQ(r.listing, std::vector<std::string>{c.listed});
  EXPECT_EQ(r.program.steps, std::vector<std::string>{c.step});
  EXPECT_EQ(r.program.repeat, 1);
  EXPECT_EQ(r.program.timesGiven, 0);
}

// SPN steps are "E1 01" plus the argument in four hex digits, so 100 gives 0064 and 9999 gives
// 270F. STC and MOV use eight hex digits, and negative MOV values use 32-bit two's complement, so
// -5 gives FFFFFFFB. A bare "-" gives zero. SYNC, TIM and STOP lines are stored as the capitalised
// line itself. Text after the closing bracket stays in the listing and, for stored lines, in the
// step.
INSTANTIATE_TEST_SUITE_P(
    Lines, GoodLineTest,
    ::testing::Values(GoodLine{"spn(100)", "SPN(100)", "E1 010064"},
                      GoodLine{"SPN(100) fast", "SPN(100) FAST", "E1 010064"},
                      GoodLine{"SPN(0)", "SPN(0)", "E1 010000"},
                      GoodLine{"SPN(9999)", "SPN(9999)", "E1 01270F"},
                      GoodLine{"SPN(0042)", "SPN(0042)", "E1 01002A"},
                      GoodLine{"STC(0)", "STC(0)", "E1 0000000000"},
                      GoodLine{"STC(99999)", "STC(99999)", "E1 000001869F"},
                      GoodLine{"MOV(1000)", "MOV(1000)", "E1 02000003E8"},
                      GoodLine{"MOV(9999999)", "MOV(9999999)", "E1 020098967F"},
                      GoodLine{"MOV(-1)", "MOV(-1)", "E1 02FFFFFFFF"},
                      GoodLine{"MOV(-9999999)", "MOV(-9999999)", "E1 02FF676981"},
                      GoodLine{"MOV(-0005)", "MOV(-0005)", "E1 02FFFFFFFB"},
                      GoodLine{"MOV(-)", "MOV(-)", "E1 0200000000"},
                      GoodLine{"sync(0)", "SYNC(0)", "SYNC(0)"},
                      GoodLine{"SYNC(31)", "SYNC(31)", "SYNC(31)"},
                      GoodLine{"SYNC(99)", "SYNC(99)", "SYNC(99)"},
                      GoodLine{"TIM(1)", "TIM(1)", "TIM(1)"},
                      GoodLine{"tim(50) wait", "TIM(50) WAIT", "TIM(50) WAIT"},
                      GoodLine{"STOP", "STOP", "STOP"},
                      GoodLine{"stopped", "STOPPED", "STOPPED"},
                      GoodLine{"STOP(3)", "STOP(3)", "STOP(3)"},
                      GoodLine{"STOP(", "STOP(", "STOP("}),
    test::CaseName());

// ------------------------------------------------------------------ refused lines

class RefusedLineTest : public ::testing::TestWithParam<const char*> {};

// A refused line shows "0015" with the line in capitals; what came before it stays compiled.
TEST_P(RefusedLineTest, StopsTheCompileWith0015) {
  const std::string bad = GetParam();
  // The refused line sits between two good ones, so the test shows both that the earlier line is
  // kept and that the later one is never reached.
  Compiled r = Compile({"SPN(1)", bad, "SPN(2)"});
  EXPECT_EQ(r.report.status, 1);
  EXPECT_EQ(r.report.code, "0015");
  // The detail is the whole offending line in capitals, leading spaces included.
  EXPECT_EQ(r.report.detail, ProgramCapitals(bad));
  EXPECT_EQ(r.listing, std::vector<std::string>{"SPN(1)"});
  EXPECT_EQ(r.program.steps, std::vector<std::string>{"E1 010001"});
  // The compile stopped early without a TIMES line: the earlier repeat count stays.
  EXPECT_EQ(r.program.repeat, 7);
}

// Each command has its own range: SPN 0 to 9999, STC 0 to 99999, MOV ±9999999, TIMES 1 to 99, TIM
// 1 to 50, SYNC 0 to 31 or 99. A line of spaces is refused even though an empty line is skipped.
// Signs, spaces, decimals and exponents inside the brackets are refused.
INSTANTIATE_TEST_SUITE_P(Lines, RefusedLineTest,
                         ::testing::Values(" SPN(100)", "   ", "SPN()", "SPN(10", "SPN( 5)", "SPN(+5)",
                                           "SPN(5.0)", "SPN(10000)", "SPN(-1)", "SPN(1E3)", "MOV(--5)",
                                           "MOV(5-)", "MOV(10000000)", "MOV(-10000000)", "STC(100000)",
                                           "TIME(5)", "TIMER", "TIMES(0)", "TIMES(100)", "TIMES()",
                                           "SYNC(32)", "SYNC(98)", "SYNCH(3)", "SYNC (3)", "SYNC3",
                                           "TIM(0)", "TIM(51)", "TIM 5", "JOG(5)", "sp", "MOV)(5"),
                         test::CaseName());

// Arguments that cannot be cut or converted at all end the compile as run-time failures.
struct FailingLine {
  const char* line;
  int failure;
};
class FailingLineTest : public ::testing::TestWithParam<FailingLine> {};

// A failure sets report.failure and leaves code empty; the listing keeps the lines accepted before
// it.
TEST_P(FailingLineTest, StopsTheCompileWithTheFailureNumber) {
  Compiled r = Compile({"STC(5)", GetParam().line});
  EXPECT_EQ(r.report.status, 1);
  EXPECT_EQ(r.report.failure, GetParam().failure);
  EXPECT_EQ(r.report.code, "");
  EXPECT_EQ(r.listing, std::vector<std::string>{"STC(5)"});
}

// The digit cases are each just outside the 32-bit range: 2147483648 is one above the largest
// int32, and -2147483649 is one below the smallest.
INSTANTIATE_TEST_SUITE_P(Lines, FailingLineTest,
                         ::testing::Values(FailingLine{"SYNC)(3", 5}, FailingLine{"TIME)(5", 5},
                                           FailingLine{"SPN(99999999999)", 6}, FailingLine{"MOV(-2147483649)", 6},
                                           FailingLine{"STC(2147483648)", 6}),
                         test::CaseName());

// ------------------------------------------------------------------ TIMES and the repeat count

TEST(StepCompiler, TimesHeadsTheListingAndSetsTheRepeatCount) {
  // TIMES is listed, but it adds no step, so two steps remain for three lines.
  Compiled r = Compile({"times(3)", "SPN(1)", "MOV(2)"});
  EXPECT_EQ(r.report.status, 0);
  EXPECT_EQ(r.listing, (std::vector<std::string>{"TIMES(3)", "SPN(1)", "MOV(2)"}));
  EXPECT_EQ(r.program.steps.size(), 2u);
  EXPECT_EQ(r.program.repeat, 3);
  EXPECT_EQ(r.program.timesGiven, 1);
}

// The later TIMES wins: 3 and then 5 give a repeat count of 5.
TEST(StepCompiler, ASecondTimesLineBeforeTheFirstCommandReplacesTheCount) {
  Compiled r = Compile({"TIMES(3)", "TIMES(5)", "SPN(1)"});
  EXPECT_EQ(r.report.status, 0);
  EXPECT_EQ(r.listing, (std::vector<std::string>{"TIMES(3)", "TIMES(5)", "SPN(1)"}));
  EXPECT_EQ(r.program.repeat, 5);
}

// The compile stops at TIMES, so no count is set and the seeded 7 survives.
TEST(StepCompiler, TimesAfterACommandIsRefusedAndKeepsThePreviousCount) {
  Compiled r = Compile({"SPN(1)", "TIMES(3)"});
  EXPECT_EQ(r.report.code, "0015");
  EXPECT_EQ(r.report.detail, "TIMES(3)");
  EXPECT_EQ(r.program.steps, std::vector<std::string>{"E1 010001"});
  EXPECT_EQ(r.program.repeat, 7);
}

// In contrast to the earlier refusal without TIMES, a count already accepted is kept when a later
// line is refused.
TEST(StepCompiler, ARefusedLineAfterAnAcceptedTimesKeepsThatCount) {
  Compiled r = Compile({"TIMES(4)", "SPN(1)", "SPN(x)"});
  EXPECT_EQ(r.report.code, "0015");
  EXPECT_EQ(r.program.repeat, 4);
  EXPECT_EQ(r.program.timesGiven, 1);
}

TEST(StepCompiler, TimesAloneIsAProgramWithoutSteps) {
  Compiled r = Compile({"TIMES(5)"});
  EXPECT_EQ(r.report.status, 0);
  EXPECT_EQ(r.report.code, "");
  EXPECT_TRUE(r.program.steps.empty());
  EXPECT_EQ(r.listing, std::vector<std::string>{"TIMES(5)"});
  EXPECT_EQ(r.program.repeat, 5);
}

// Empty lines count neither as commands nor as listing entries.
TEST(StepCompiler, EmptyLinesAreSkippedAndNoCommandAtAllIs0023) {
  Compiled some = Compile({"", "SPN(1)", "", "SPN(2)"});
  EXPECT_EQ(some.report.status, 0);
  EXPECT_EQ(some.listing, (std::vector<std::string>{"SPN(1)", "SPN(2)"}));

  // Both no lines at all and only empty lines give "0023" with an empty detail, and the seeded
  // repeat count is kept.
  for (const std::vector<std::string>& lines : {std::vector<std::string>{}, std::vector<std::string>{"", ""}}) {
    Compiled none = Compile(lines);
    EXPECT_EQ(none.report.status, 1);
    EXPECT_EQ(none.report.code, "0023");
    EXPECT_EQ(none.report.detail, "");
    EXPECT_TRUE(none.listing.empty());
    EXPECT_TRUE(none.program.steps.empty());
    EXPECT_EQ(none.program.repeat, 7);
  }
}

// ------------------------------------------------------------------ the 300-command limit

std::vector<std::string> Commands(int n) {
  std::vector<std::string> lines;
  for (int i = 0; i < n; ++i) lines.push_back("spn(" + std::to_string(i) + ")");
  return lines;
}

TEST(StepCompiler, ThreeHundredCommandsAreAccepted) {
  std::vector<std::string> lines = Commands(300);
  // TIMES adds a listing line but does not count toward the 300, so 301 lines are listed.
  lines.insert(lines.begin(), "TIMES(2)");  // does not count
  Compiled r = Compile(lines);
  EXPECT_EQ(r.report.status, 0);
  EXPECT_EQ(r.program.steps.size(), 300u);
  EXPECT_EQ(r.listing.size(), 301u);
}

struct LimitCase {
  ProgramSource source;
  const char* extra;
  const char* detail;
};
class LimitTest : public ::testing::TestWithParam<LimitCase> {};

// Any further line, even an empty one, is one too many. A file names the 300th command, the
// editor the line as typed.
TEST_P(LimitTest, OneLineMoreIs0035) {
  std::vector<std::string> lines = Commands(300);
  lines.push_back(GetParam().extra);
  Compiled r = Compile(lines, GetParam().source);
  EXPECT_EQ(r.report.status, 1);
  EXPECT_EQ(r.report.code, "0035");
  EXPECT_EQ(r.report.detail, GetParam().detail);
  EXPECT_EQ(r.program.steps.size(), 300u);
  EXPECT_EQ(r.program.repeat, 7);
}

// The File cases report SPN(299), the last accepted command, in capitals. The EditorText cases
// report the extra line exactly as given, lowercase or empty.
INSTANTIATE_TEST_SUITE_P(Cases, LimitTest,
                         ::testing::Values(LimitCase{ProgramSource::File, "", "SPN(299)"},
                                           LimitCase{ProgramSource::File, "spn(5)", "SPN(299)"},
                                           LimitCase{ProgramSource::EditorText, "spn(5)", "spn(5)"},
                                           LimitCase{ProgramSource::EditorText, "", ""}),
                         test::CaseName());

// ------------------------------------------------------------------ lines and capitals

struct SplitCase {
  const char* text;
  std::vector<std::string> lines;
};
class SplitTest : public ::testing::TestWithParam<SplitCase> {};

// A final line break does not add an empty line, but a line break before it does: "A\r\n\r\n"
// gives "A" and "". A lone "\r\n" gives one empty line, and "" gives none.
TEST_P(SplitTest, LinesEndAtCrLfCrOrLf) {
  EXPECT_EQ(SplitProgramLines(GetParam().text), GetParam().lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, SplitTest,
    ::testing::Values(SplitCase{"", {}}, SplitCase{"A", {"A"}}, SplitCase{"A\r\nB", {"A", "B"}},
                      SplitCase{"A\r\nB\r\n", {"A", "B"}}, SplitCase{"A\rB\r", {"A", "B"}},
                      SplitCase{"A\nB\n", {"A", "B"}}, SplitCase{"A\r\n\r\nB", {"A", "", "B"}},
                      SplitCase{"\r\n", {""}}, SplitCase{"A\r\n\r\n", {"A", ""}}),
    test::CaseName());

TEST(StepCompiler, CapitalsLeaveDoubleByteCharactersAlone) {
  // 0x83 0x62 is one double-byte character whose second byte is a small "b".
  EXPECT_EQ(ProgramCapitals("mov(1) \x83\x62x"), "MOV(1) \x83\x62X");
  // The listing capitalises the ASCII part but keeps the double-byte pair unchanged.
  Compiled r = Compile({"spn(1) \x83\x62"});
  EXPECT_EQ(r.listing, std::vector<std::string>{"SPN(1) \x83\x62"});
}

// The number in brackets is read back from a stored step line; the leading zero in "07" and the
// text after the bracket are both tolerated.
TEST(StepCompiler, StepArgumentReadsTheStoredLineAgain) {
  EXPECT_EQ(StepArgument("TIM(50) WAIT"), 50);
  EXPECT_EQ(StepArgument("SYNC(07)"), 7);
}

}  // namespace
}  // namespace tavrin
