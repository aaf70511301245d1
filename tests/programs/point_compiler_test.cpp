// Checking, encoding and decoding point-program lines.
#include "programs/point_compiler.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/programs/point_rig.h"
#include "tests/support/cases.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

constexpr StepWord STOP = kStopWord;

class CompilerTest : public ::testing::Test {
 protected:
  CompilerTest() : rig(13) {}
  PointProgramState& s() { return PointPrograms(*rig.app); }
  // Compiles the text as program n from an editor.
  int compile(const std::string& text, int n = 0) {
    s().ProgramStore[n].WorkText = text;
    return CompileProgram(*rig.app, n);
  }
  std::vector<StepWord> workWords(int n = 0) {
    std::vector<StepWord> w;
    for (StepWord x : s().ProgramStore[n].WorkWords)
      if (x != 0) w.push_back(x);
    return w;
  }
  std::vector<std::string> errors(int n = 0) { return test::EntryCodes(rig.install(), s().ErrorLists[n]); }
  test::Rig rig;
};

struct LineCase {
  std::string text;                 // an editor's text
  std::vector<StepWord> words;      // the work words it gives
  std::vector<std::string> errors;  // "line:code"
};

class CompileLineTest : public CompilerTest, public ::testing::WithParamInterface<LineCase> {};

TEST_P(CompileLineTest, EncodesOrReports) {
  const LineCase& c = GetParam();
  const int result = compile(c.text);
  EXPECT_EQ(workWords(), c.words);
  EXPECT_EQ(errors(), c.errors);
  EXPECT_EQ(result, c.errors.empty() ? -1 : 0);
}

INSTANTIATE_TEST_SUITE_P(
    Lines, CompileLineTest,
    ::testing::Values(
        // Encoding: a direct argument in 24-bit two's complement, a register with the top bit.
        LineCase{"SPN(100)\r\nSTC(1)\r\nMOV(-1)\r\n", {0x20000064, 0x21000001, 0x24FFFFFF, STOP}, {}},
        LineCase{"TIM(R3)\r\nTIM(D1)\r\nSPN(D1)\r\nTIM(R256)\r\nSTOP\r\n",
                 {0x82000003, 0x82000101, 0xA0000101, 0x82000100, STOP}, {}},
        // An editor's line loses its blanks and tabs and is upper-cased before the check.
        LineCase{"  spn (1 0)\r\nstc(\t1)\r\nmov (1 000)\r\n", {0x2000000A, 0x21000001, 0x240003E8, STOP}, {}},
        // Numbers: halves round to even, fractions and exponents count, a sign is allowed.
        LineCase{"TIM(2.5)\r\nTIM(3.5)\r\nTIM(1E2)\r\nTIM(+7)\r\n", {0x02000002, 0x02000004, 0x02000064, 0x02000007, STOP}, {}},
        // Blank lines count for the line numbers and give no word.
        LineCase{"\r\n \t\r\nFOO\r\n", {}, {"3:0065"}},
        LineCase{"ZRT(1)\r\nTIM()\r\nTIM(5\r\nTIM\r\n(5)\r\nSTOP()\r\n",
                 {}, {"1:0076", "2:0066", "3:0069", "4:0068", "5:0065", "6:0067"}},
        LineCase{"TIM(R0)\r\nTIM(R257)\r\nTIM(X5)\r\nTIM(R)\r\nSYNC(R1)\r\nTIM(D257)\r\n",
                 {}, {"1:0070", "2:0070", "3:0072", "4:0072", "5:0072", "6:0070"}},
        // A number beyond 32 bits is refused, not wrapped.
        LineCase{"TIM(99999999999)\r\nTIM(1E300)\r\n", {}, {"1:0070", "2:0070"}},
        // Without a range check, any value that fits is accepted.
        LineCase{"TIM(0)\r\nTIM(99999)\r\n", {0x02000000, 0x0201869F, STOP}, {}},
        // Anything after the argument's parenthesis or after a name without argument is ignored.
        LineCase{"TIM(5)X\r\nZRT;\r\n", {0x02000005, 0x26000000, STOP}, {}},
        // Order rules report but still encode.
        LineCase{"TIMES(3)\r\nTIM(1)\r\n", {0x03000003, 0x02000001, STOP}, {}},
        LineCase{"TIM(1)\r\nTIMES(3)\r\n", {0x02000001, 0x03000003}, {"2:0079"}},
        LineCase{"MOV(100)\r\nMOVA(5)\r\nSPN(1)\r\n", {0x24000064, 0x25000005, 0x20000001}, {"1:0077", "1:0078"}},
        LineCase{"SPN(1)\r\nSTA(1)\r\nMOV(1)\r\n", {0x20000001, 0x22000001, 0x24000001}, {"3:0078"}},
        LineCase{"SPN(1)\r\nSTA(1)\r\nSTB(1)\r\nMOV(1)\r\n", {0x20000001, 0x22000001, 0x23000001, 0x24000001, STOP}, {}},
        // A line after STOP ends the compile there.
        LineCase{"STOP\r\nTIM(5)\r\nFOO\r\n", {STOP}, {"2:0073"}}),
    test::CaseName());

TEST_F(CompilerTest, ASuccessfulCompileAppliesTheProgramWithItsStop) {
  s().ProgramStore[3].Text = "old";
  EXPECT_EQ(compile("TIM(5)\r\nTIM(6)", 3), -1);
  const ProgramRecord& p = s().ProgramStore[3];
  EXPECT_EQ(p.Text, "TIM(5)\r\nTIM(6)\r\nSTOP\r\n");
  EXPECT_EQ(p.Words[0], 0x02000005u);
  EXPECT_EQ(p.Words[2], STOP);
  EXPECT_EQ(ProgramLength(p), 3);
}

TEST_F(CompilerTest, AFailedCompileKeepsTheAppliedProgram) {
  ASSERT_EQ(compile("TIM(5)\r\n", 1), -1);
  EXPECT_EQ(compile("TIM(6)\r\nFOO\r\n", 1), 0);
  EXPECT_EQ(s().ProgramStore[1].Text, "TIM(5)\r\nSTOP\r\n");
  EXPECT_EQ(s().ProgramStore[1].Words[0], 0x02000005u);
  EXPECT_EQ(s().ProgramStore[1].WorkWords[0], 0x02000006u);  // the partial result
}

TEST_F(CompilerTest, TheErrorEntryCarriesTheLineNumberAndTheMessageText) {
  compile("\r\n\r\n\r\n\r\n\r\n\r\nFOO\r\n");
  ASSERT_EQ(s().ErrorLists[0].size(), 1u);
  EXPECT_EQ(s().ErrorLists[0][0], " 7:Unknown instruction.");
}

TEST_F(CompilerTest, WithoutMessageFileTheLineFailsWithoutAnEntry) {
  std::remove(rig.file("message.dat").c_str());
  EXPECT_EQ(compile("FOO\r\n"), 0);
  EXPECT_TRUE(s().ErrorLists[0].empty());
}

// Other programs occupying `others` words, a text of `steps` instructions, with or
// without its STOP line.
struct CapacityCase {
  int others;
  int steps;
  bool stopLine;
  std::vector<std::string> errors;
};

class CapacityTest : public CompilerTest, public ::testing::WithParamInterface<CapacityCase> {};

TEST_P(CapacityTest, TheSixtiethWordTakesOnlyAStop) {
  const CapacityCase& c = GetParam();
  // Programs 2 to 6 take ten words each.
  for (int n = 1; n <= c.others / 10; ++n) {
    ProgramRecord& p = s().ProgramStore[n];
    p.Words.fill(0);
    for (int i = 0; i < 9; ++i) p.Words[i] = 0x02000001;
    p.Words[9] = STOP;
  }
  std::string text;
  for (int i = 0; i < c.steps; ++i) text += "TIM(1)\r\n";
  if (c.stopLine) text += "STOP\r\n";
  compile(text + "TIM(9)\r\n");
  EXPECT_EQ(errors(), c.errors);
}

INSTANTIATE_TEST_SUITE_P(Cases, CapacityTest,
                         ::testing::Values(CapacityCase{50, 9, true, {"11:0073"}},
                                           CapacityCase{50, 10, true, {"10:0071"}},
                                           CapacityCase{0, 59, true, {"61:0073"}},
                                           CapacityCase{0, 60, false, {"60:0071"}}),
                         test::CaseName());

TEST_F(CompilerTest, NineInstructionsWithoutStopFitBesideFiftyWords) {
  for (int n = 1; n <= 5; ++n) {
    s().ProgramStore[n].Words.fill(0x02000001);
    s().ProgramStore[n].Words[9] = STOP;
  }
  std::string text;
  for (int i = 0; i < 9; ++i) text += "TIM(1)\r\n";
  EXPECT_EQ(compile(text), -1);
  EXPECT_EQ(ProgramLength(s().ProgramStore[0]), 10);
}

TEST_F(CompilerTest, RangesAreCheckedOnlyWhenAskedAgainstTheTableLimits) {
  EXPECT_EQ(compile("TIM(0)\r\n"), -1);
  s().CheckArgumentRanges = -1;
  EXPECT_EQ(compile("TIM(0)\r\nTIM(2001)\r\nTIM(2000)\r\nMOV(-999999)\r\n"), 0);
  EXPECT_EQ(errors(), (std::vector<std::string>{"1:0070", "2:0070", "4:0077", "4:0078"}));
  s().Instructions[0].MaxValue = 3000;
  EXPECT_EQ(compile("TIM(2001)\r\n"), -1);
}

struct RawCase {
  std::string line;
  StepWord word;
  std::vector<std::string> errors;
};

class RawLineTest : public CompilerTest, public ::testing::WithParamInterface<RawCase> {};

// The program-set file hands its lines over as they are: only the name is upper-cased.
TEST_P(RawLineTest, ChecksTheLineAsItIs) {
  const RawCase& c = GetParam();
  ClearErrorList(*rig.app, 0);
  s().compile.CompileLineNo = 1;
  EXPECT_EQ(CheckProgramLine(*rig.app, 0, c.line), c.word);
  EXPECT_EQ(errors(), c.errors);
}

INSTANTIATE_TEST_SUITE_P(Lines, RawLineTest,
                         ::testing::Values(RawCase{"tim(5)", 0x02000005, {}},
                                           RawCase{"mov (5)", 0, {"1:0077", "1:0078", "1:0068"}},
                                           RawCase{" TIM(5)", 0, {"1:0065"}},
                                           RawCase{"TIM( 5 )", 0x02000005, {}},
                                           RawCase{"TIM(1 000)", 0, {"1:0072"}},
                                           RawCase{"TIM(r1)", 0, {"1:0072"}},
                                           RawCase{"TIM(R 1)", 0, {"1:0072"}},
                                           RawCase{"STOP", STOP, {}},
                                           RawCase{"STOP ; end", STOP, {}}),
                         test::CaseName());

struct DecodeCase {
  StepWord word;
  std::string listing;  // DecodeStepWord without its CR LF
  std::string monitor;  // StepListingText
};

class DecodeTest : public ::testing::TestWithParam<DecodeCase> {};

TEST_P(DecodeTest, ListsTheStep) {
  const DecodeCase& c = GetParam();
  const InstructionTable table = PointProgramState::DefaultInstructionTable();
  EXPECT_EQ(DecodeStepWord(table, c.word), c.listing + "\r\n");
  EXPECT_EQ(StepListingText(table, c.word), c.monitor);
}

INSTANTIATE_TEST_SUITE_P(
    Words, DecodeTest,
    ::testing::Values(DecodeCase{0x24FFFFFB, "MOV(-5)", "MOV(-5)"}, DecodeCase{0x82000003, "TIM(R3)", "TIM(R3)"},
                      DecodeCase{0xA0000101, "SPN(D1)", "SPN(D1)"}, DecodeCase{0x82000100, "TIM(R256)", "TIM(R256)"},
                      DecodeCase{STOP, "STOP", "STOP"}, DecodeCase{0x26000000, "ZRT", "ZRT"},
                      DecodeCase{0x20000064, "SPN(100)", "SPN(100)"},
                      // 0x800000 stays positive in the read listing and is negative in the monitor.
                      DecodeCase{0x24800000, "MOV(8388608)", "MOV(-8388608)"},
                      DecodeCase{0x7E000001, "Damaged!", "Damaged!"}, DecodeCase{0xFE000001, "Damaged!", "Damaged!"}),
    test::CaseName());

TEST(CompileRoundTrip, EveryInstructionDecodesToTheLineItCameFrom) {
  test::Rig rig(13);
  const std::string text =
      "TIMES(3)\r\nTIM(R2)\r\nSYNC(1)\r\nOUTON(2)\r\nOUTOF(3)\r\nSPN(D4)\r\nSTC(20000)\r\nSTA(1)\r\nSTB(2)\r\n"
      "MOV(-999999)\r\nMOVA(999999)\r\nZRT\r\nTRIP(-7)\r\nCOUNT(12)\r\nSTOP\r\n";
  ProgramRecord& p = PointPrograms(*rig.app).ProgramStore[0];
  p.WorkText = text;
  ASSERT_EQ(CompileProgram(*rig.app, 0), -1) << PointPrograms(*rig.app).ErrorLists[0].front();
  std::string listing;
  for (StepWord w : p.Words) {
    if (w == 0) break;
    listing += DecodeStepWord(PointPrograms(*rig.app).Instructions, w);
  }
  EXPECT_EQ(listing, text);
}

}  // namespace
}  // namespace tavrin
