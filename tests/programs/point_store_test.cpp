// The program store's own routines: emptying, ending programs with STOP, lengths, and the
// small text helpers.
#include <gtest/gtest.h>

#include <vector>

#include "programs/point_store.h"
#include "tests/support/cases.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

// The opcode sits in the top byte with a zero argument, so OR-ing a value in makes the step word:
// MOV | 1 for MOV(1), TIM | 2 for TIM(2).
constexpr StepWord MOV = 0x24000000, TIM = 0x02000000, STOP = kStopWord;

// Pads a short list of leading words with zeros to a full program, the form the store compares;
// Words({STOP}) is STOP followed by kProgramWords - 1 zero words.
std::array<StepWord, kProgramWords> Words(std::vector<StepWord> prefix) {
  std::array<StepWord, kProgramWords> w{};
  for (std::size_t i = 0; i < prefix.size(); ++i) w[i] = prefix[i];
  return w;
}

// Every field is filled first, so the checks show what the reset touches: the applied text and
// words become a lone STOP, while WorkText and StartAddress keep their values.
TEST(ProgramStore, ResetEmptiesEveryProgramButKeepsTheWorkCopies) {
  test::Rig rig(13);
  PointProgramState& s = PointPrograms(*rig.app);
  for (ProgramRecord& p : s.ProgramStore) {
    p.Text = "MOV(1)\r\n";
    p.Words = Words({MOV | 1, STOP});
    p.WorkText = "work";
    p.StartAddress = 7;
  }
  ResetProgramStore(*rig.app);
  for (int n = 0; n < kProgramCount; ++n) {
    const ProgramRecord& p = s.ProgramStore[n];
    EXPECT_EQ(p.Text, "STOP\r\n");
    EXPECT_EQ(p.Words, Words({STOP}));
    // A program that is only STOP has length 0, the same as an empty one.
    EXPECT_EQ(ProgramLength(*rig.app, n), 0);
    EXPECT_EQ(p.WorkText, "work");
    EXPECT_EQ(p.StartAddress, 7);
  }
}

// A work copy as it is before TerminateProgram, and the words and text expected after it.
struct TerminateCase {
  std::vector<StepWord> words;
  std::string text;
  std::vector<StepWord> wordsAfter;
  std::string textAfter;
};

class TerminateProgramTest : public ::testing::TestWithParam<TerminateCase> {};

TEST_P(TerminateProgramTest, EndsTheWorkCopyWithStop) {
  const TerminateCase& c = GetParam();
  test::Rig rig(13);
  ProgramRecord& p = PointPrograms(*rig.app).ProgramStore[2];
  p.WorkWords = Words(c.words);
  p.WorkText = c.text;
  TerminateProgram(*rig.app, 2);
  EXPECT_EQ(p.WorkWords, Words(c.wordsAfter));
  EXPECT_EQ(p.WorkText, c.textAfter);
}

// Traced through the cases: words without a STOP get one in their first zero slot, and the text
// gets "STOP\r\n" appended, with a "\r\n" first when it lacks one; a copy that already holds a
// STOP anywhere, even first, is left alone, text included.
INSTANTIATE_TEST_SUITE_P(
    Cases, TerminateProgramTest,
    ::testing::Values(
        // Nothing compiled or read: the text is replaced whatever it held.
        TerminateCase{{}, "MOV(1)\r\nTIM(2)\r\n", {STOP}, "STOP\r\n"},
        TerminateCase{{MOV | 1, TIM | 2}, "MOV(1)\r\nTIM(2)", {MOV | 1, TIM | 2, STOP}, "MOV(1)\r\nTIM(2)\r\nSTOP\r\n"},
        TerminateCase{{MOV | 1, TIM | 2}, "MOV(1)\r\nTIM(2)\r\n", {MOV | 1, TIM | 2, STOP}, "MOV(1)\r\nTIM(2)\r\nSTOP\r\n"},
        TerminateCase{{MOV | 1, STOP}, "MOV(1)\r\nSTOP\r\n", {MOV | 1, STOP}, "MOV(1)\r\nSTOP\r\n"},
        TerminateCase{{STOP, MOV | 1}, "x", {STOP, MOV | 1}, "x"},
        // The empty slot of a skipped word before the STOP is no end of the program.
        TerminateCase{{MOV | 1, 0, STOP}, "MOV(1)\r\nSTOP\r\n", {MOV | 1, 0, STOP}, "MOV(1)\r\nSTOP\r\n"}),
    test::CaseName());

// With every slot holding MOV(1) there is no zero slot for a STOP, so neither the words nor the
// text change.
TEST(TerminateProgram, SixtyWordsWithoutStopStayAsTheyAre) {
  test::Rig rig(13);
  ProgramRecord& p = PointPrograms(*rig.app).ProgramStore[0];
  p.WorkWords.fill(MOV | 1);
  p.WorkText = "MOV(1)";
  TerminateProgram(*rig.app, 0);
  for (StepWord w : p.WorkWords) EXPECT_EQ(w, MOV | 1);
  EXPECT_EQ(p.WorkText, "MOV(1)");
}

// The count runs through the first STOP, so MOV(1), STOP is 2; a STOP in the first slot and no
// STOP at all both give 0.
TEST(ProgramLength, CountsUpToTheFirstStop) {
  ProgramRecord p;
  p.Words = Words({MOV | 1, STOP});
  EXPECT_EQ(ProgramLength(p), 2);
  p.Words = Words({STOP, MOV | 1, STOP});
  EXPECT_EQ(ProgramLength(p), 0);
  p.Words.fill(MOV | 1);
  EXPECT_EQ(ProgramLength(p), 0);
  p.Words = Words({0, 0, STOP});  // read memory keeps the slots of skipped words
  // The zero slots count, giving 3 rather than 1.
  EXPECT_EQ(ProgramLength(p), 3);
}

// One call makes the work copy the applied program, text and words together, so the two cannot
// disagree.
TEST(CopyProgramWords, AppliesTextAndWordsTogether) {
  test::Rig rig(13);
  ProgramRecord& p = PointPrograms(*rig.app).ProgramStore[4];
  p.WorkText = "TIM(2)\r\nSTOP\r\n";
  p.WorkWords = Words({TIM | 2, STOP});
  CopyProgramWords(*rig.app, 4);
  EXPECT_EQ(p.Text, p.WorkText);
  EXPECT_EQ(p.Words, p.WorkWords);
}

// Negative values print as two's complement and only the last width digits are kept, zero-padded:
// 0x123 at width 2 gives "23", and -5 at width 6 gives "FFFFFB".
TEST(FormatHex, KeepsTheLastDigits) {
  EXPECT_EQ(FormatHex(-1, 8), "FFFFFFFF");
  EXPECT_EQ(FormatHex(61, 2), "3D");
  EXPECT_EQ(FormatHex(0x123, 2), "23");
  EXPECT_EQ(FormatHex(5, 4), "0005");
  EXPECT_EQ(FormatHex(0, 2), "00");
  EXPECT_EQ(FormatHex(-5, 6), "FFFFFB");
  EXPECT_EQ(FormatHex(0x82000003, 8), "82000003");
}

// Space and tab are blank; the byte 0x82, negative as a signed char, still counts as text.
TEST(IsBlankText, OnlyCharactersAboveTheSpaceCount) {
  EXPECT_TRUE(IsBlankText(""));
  EXPECT_TRUE(IsBlankText(" \t \t"));
  EXPECT_FALSE(IsBlankText(" a"));
  EXPECT_FALSE(IsBlankText("\x82\xa0"));  // a double-byte character is text
}

TEST(InstructionTable, RowsAndDefaultLimits) {
  test::Rig rig(13);
  PointProgramState& s = PointPrograms(*rig.app);
  // Row 0's MaxValue is spoiled first, so the reinitialised table must write its defaults over it.
  s.Instructions[0].MaxValue = 5;
  InitInstructionTable(*rig.app);
  const InstructionDef* outof = FindInstruction(s.Instructions, "OUTOF");
  ASSERT_NE(outof, nullptr);
  EXPECT_EQ(outof->Opcode, 0x12000000);
  EXPECT_EQ(FindInstruction(s.Instructions, "TIM")->MaxValue, 2000);
  // Mnemonics match whole: OUTOF is found, but OUTOFF, which starts with it, is not.
  EXPECT_EQ(FindInstruction(s.Instructions, "OUTOFF"), nullptr);
  EXPECT_EQ(FindOpcode(s.Instructions, 0x26000000)->Mnemonic, "ZRT");
  int withArgument = 0;
  // HasArgument holds -1 for true; the 13 rows with an argument are as many as the lower-limit
  // reads a write makes.
  for (const InstructionDef& row : s.Instructions) withArgument += row.HasArgument == -1;
  EXPECT_EQ(withArgument, 13);
}

}  // namespace
}  // namespace tavrin
