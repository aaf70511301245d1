// Reading and writing the amplifier's program memory against the simulated amplifier.
#include "programs/point_transfer.h"

#include <gtest/gtest.h>

#include <vector>

#include "core/helpers.h"
#include "platform/message_boxes.h"
#include "programs/point_compiler.h"
#include "tests/programs/point_rig.h"
#include "tests/support/cases.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

// The opcode is the top byte and the argument the low bits: SPN100 is 0x20 with 0x64 = 100, STC20
// is 0x21 with 0x14 = 20, MOV10 is 0x24 with 0x0A = 10.
constexpr StepWord STOP = kStopWord;
constexpr StepWord SPN100 = 0x20000064, STC20 = 0x21000014, MOV10 = 0x2400000A, TIM5 = 0x02000005;

// Each test drives one ProgramMemoryTransfer against the rig's simulated amplifier; the command
// strings come from the installation's command.dat, and each damaged-memory offer only bumps
// damagedOffers.
class TransferTest : public ::testing::Test {
 protected:
  TransferTest() : rig(13), transfer(*rig.app, ProgramMemoryTransfer::Variant::ProgramData) {
    transfer.commands = LoadProgramWindowCommands(*rig.app);
    transfer.onDamagedMemory = [this] { ++damagedOffers; };
  }
  PointProgramState& s() { return PointPrograms(*rig.app); }
  // The simulated amplifier's program memory of 64 words, with its run state, register counts and
  // per-opcode argument limits.
  ampsim::PointProgramsModel& memory() { return rig.amp->model<ampsim::PointProgramsModel>(); }
  void setText(int n, const std::string& text) { s().ProgramStore[n].Text = text; }
  // The addresses of the words read or written since the mark.
  std::vector<std::string> addresses(const std::string& key, std::size_t from) {
    // Each logged request's data begins with the two hex digits of its address, so "3F" is word
    // 63; the key picks the request kind, "5601" reading a word and "5602" writing one.
    std::vector<std::string> out;
    for (std::size_t i = from; i < rig.amp->log.size(); ++i)
      if (rig.amp->log[i].key == key) out.push_back(rig.amp->log[i].data.substr(0, 2));
    return out;
  }
  // Trailing zeros are trimmed so a program compares with a short list; zeros between words stay,
  // as a skipped word keeps its slot.
  std::vector<StepWord> words(int n) {
    std::vector<StepWord> w;
    for (StepWord x : s().ProgramStore[n].Words) w.push_back(x);
    while (!w.empty() && w.back() == 0) w.pop_back();
    return w;
  }
  test::Rig rig;
  ProgramMemoryTransfer transfer;
  int damagedOffers = 0;
};

// Each command is looked up under its own key: with the 5604 line gone only the upper-limit read
// comes back empty, and the others load as before.
TEST_F(TransferTest, TheCommandsComeFromTheirKeys) {
  EXPECT_EQ(transfer.commands.ReadWordCommand, "71");
  EXPECT_EQ(transfer.commands.RegisterLimitCommand, "76");
  test::RemoveLines(rig.file("command.dat"), "5604");
  ProgramWindowCommands c = LoadProgramWindowCommands(*rig.app);
  EXPECT_EQ(c.ReadUpperLimitCommand, "");
  EXPECT_EQ(c.RunStateCommand, "75");
}

// Junk in every word shows that all 64 are written; with no programs word 0 and the checksum both
// hold STOP, as STOP plus 62 zeros sums to STOP.
TEST_F(TransferTest, WritingEightEmptyProgramsLeavesOnlyStopAndItsChecksum) {
  memory().memory.fill(0x12345678);
  ResetProgramStore(*rig.app);
  transfer.WriteAllPrograms();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0080"});
  EXPECT_EQ(memory().memory[0], STOP);
  for (int a = 1; a <= 62; ++a) EXPECT_EQ(memory().memory[a], 0u) << a;
  EXPECT_EQ(memory().memory[63], STOP);
}

// Worked layout: word 0 is STOP, program 1 fills words 1 to 4 with the STOP its compile appended,
// empty program 2 takes no word, and program 3 fills words 5 and 6. Word 61 packs the starts of
// programs 1 to 4 a byte each, 01 00 05 00, and word 62 those of programs 5 to 8.
TEST_F(TransferTest, WritingLaysTheProgramsOutOneAfterTheOther) {
  setText(0, "SPN(100)\r\nSTC(20)\r\nMOV(10)\r\n");
  setText(2, "TIM(5)\r\nSTOP\r\n");
  const std::size_t mark = rig.amp->log.size();
  transfer.WriteAllPrograms();
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0080"});
  const std::vector<StepWord> expected{STOP, SPN100, STC20, MOV10, STOP, TIM5, STOP};
  for (int a = 0; a <= 60; ++a) EXPECT_EQ(memory().memory[a], a < 7 ? expected[a] : 0u) << a;
  EXPECT_EQ(memory().memory[61], 0x01000500u);
  EXPECT_EQ(memory().memory[62], 0u);
  EXPECT_EQ(memory().memory[63], memory().checksum());
  EXPECT_EQ(s().ProgramStore[0].StartAddress, 1);
  EXPECT_EQ(s().ProgramStore[1].StartAddress, 0);
  EXPECT_EQ(s().ProgramStore[2].StartAddress, 5);
  // Word 0 first, then the programs, the free words, the start addresses and the checksum.
  std::vector<std::string> order = addresses("5602", mark);
  // All 64 words are written once; index 60 is word 0x3C, the last free word, followed by words
  // 61, 62 and 63 in that order.
  ASSERT_EQ(order.size(), 64u);
  EXPECT_EQ(order.front(), "00");
  EXPECT_EQ(order[60], "3C");
  EXPECT_EQ(std::vector<std::string>(order.end() - 3, order.end()), (std::vector<std::string>{"3D", "3E", "3F"}));
  // The applied programs are the compiled texts.
  EXPECT_EQ(s().ProgramStore[0].Text, "SPN(100)\r\nSTC(20)\r\nMOV(10)\r\nSTOP\r\n");
  EXPECT_EQ(words(0), (std::vector<StepWord>{SPN100, STC20, MOV10, STOP}));
}

struct ChecksumCase {
  std::vector<StepWord> words;
  StepWord sum;
};

class ChecksumTest : public TransferTest, public ::testing::WithParamInterface<ChecksumCase> {};

// The sum wraps at 32 bits: 0x82000003 twice is 0x104000006, kept as 0x04000006, and 0x8000FFFF
// twice plus 2 is 0x100020000, kept as 0x00020000; the cast drops any wider bits.
TEST_P(ChecksumTest, IsTheWrapAroundSum) {
  transfer.ClearChecksum();
  for (StepWord w : GetParam().words) transfer.AddChecksum(w);
  EXPECT_EQ(static_cast<StepWord>(transfer.ChecksumValue()), GetParam().sum);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ChecksumTest,
    ::testing::Values(ChecksumCase{{STOP, SPN100, MOV10, STOP, TIM5, STOP, 0x01000400, 0}, 0x4A000473},
                      ChecksumCase{{0x82000003, 0x82000003}, 0x04000006},
                      ChecksumCase{{0xFFFFFFFF, 0x00000002}, 0x00000001},
                      ChecksumCase{{0x8000FFFF, 0x8000FFFF, 0x00000002}, 0x00020000},
                      ChecksumCase{{}, 0}),
    test::CaseName());

TEST_F(TransferTest, ReadingListsEveryStoredProgram) {
  memory().storePrograms({{SPN100, STC20, 0x24FFFFFB, STOP}, {}, {0x82000003, STOP}});
  const std::size_t mark = rig.amp->log.size();
  // The argument field reads as signed, so 0x24FFFFFB lists as MOV(-5), and 0x82000003 lists as
  // TIM(R3). The start words 61 and 62 come first, then each program's words up to its STOP,
  // skipping empty program 2, then the checksum.
  transfer.ReadAllPrograms();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0087"});
  EXPECT_EQ(s().ProgramStore[0].Text, "SPN(100)\r\nSTC(20)\r\nMOV(-5)\r\nSTOP\r\n");
  EXPECT_EQ(words(0), (std::vector<StepWord>{SPN100, STC20, 0x24FFFFFB, STOP}));
  EXPECT_EQ(s().ProgramStore[1].Text, "STOP\r\n");
  EXPECT_EQ(s().ProgramStore[2].Text, "TIM(R3)\r\nSTOP\r\n");
  EXPECT_EQ(s().ProgramStore[2].StartAddress, 5);
  // Word 0 is never read; each program is read up to its STOP.
  EXPECT_EQ(addresses("5601", mark),
            (std::vector<std::string>{"3D", "3E", "01", "02", "03", "04", "05", "06", "3F"}));
  EXPECT_EQ(damagedOffers, 0);
}

TEST_F(TransferTest, ADamagedMemoryEmptiesTheStoreAndOffersWhatWasRead) {
  // Program 4 gets text first to show the emptying reaches programs the memory did not hold.
  setText(3, "kept?\r\n");
  memory().storePrograms({{SPN100, STOP}});
  // Flipping one bit of word 63 makes the stored checksum disagree with the sum of the words read.
  memory().memory[63] ^= 1;
  transfer.ReadAllPrograms();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0086"});
  EXPECT_EQ(damagedOffers, 1);
  EXPECT_EQ(transfer.ChecksumMismatch, 1);
  for (const ProgramRecord& p : s().ProgramStore) EXPECT_EQ(p.Text, "STOP\r\n");
  // What was read stays in program 1's work copy, the copy the damaged-memory offer has to show.
  EXPECT_EQ(s().ProgramStore[0].WorkText, "SPN(100)\r\nSTOP\r\n");
}

TEST_F(TransferTest, AComparingReadOfADamagedMemoryKeepsTheProgramsInMemory) {
  s().ProgramStore[3].WorkText = "TIM(5)\r\n";
  // The test requires CompileProgram to return -1 here; the compile applies TIM(5) with an
  // appended STOP to program 4, which the comparing read must leave in place.
  ASSERT_EQ(CompileProgram(*rig.app, 3), -1);
  memory().storePrograms({{SPN100, STOP}});
  memory().memory[63] ^= 1;
  // CompareMode -1 still reports and offers the damaged memory, but the store keeps its programs.
  transfer.CompareMode = -1;
  transfer.ReadAllPrograms();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0086"});
  EXPECT_EQ(damagedOffers, 1);
  EXPECT_EQ(s().ProgramStore[3].Text, "TIM(5)\r\nSTOP\r\n");
  EXPECT_EQ(words(3), (std::vector<StepWord>{TIM5, STOP}));
}

TEST_F(TransferTest, NoStoredProgramReadsNoChecksum) {
  // A fresh simulated memory holds no program, so only words 61 and 62 are read and never the
  // checksum; the plain read empties program 2, the comparing read below leaves it.
  setText(1, "TIM(5)\r\n");
  const std::size_t mark = rig.amp->log.size();
  transfer.ReadAllPrograms();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0092"});
  EXPECT_EQ(addresses("5601", mark), (std::vector<std::string>{"3D", "3E"}));
  EXPECT_EQ(transfer.NoProgramsStored, 1);
  EXPECT_EQ(s().ProgramStore[1].Text, "STOP\r\n");

  setText(1, "TIM(5)\r\n");
  rig.boxes.clear();
  transfer.CompareMode = -1;
  transfer.ReadAllPrograms();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0092"});
  EXPECT_EQ(s().ProgramStore[1].Text, "TIM(5)\r\n");
}

TEST_F(TransferTest, AWordOfNoInstructionCountsButGivesNoLine) {
  // The top byte 0 names no instruction: the slot reads back as 0 and gives no line, yet counts in
  // the length of 3.
  memory().storePrograms({{SPN100, 0x00123456, STOP}});
  transfer.ReadAllPrograms();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0087"});
  EXPECT_EQ(s().ProgramStore[0].Text, "SPN(100)\r\nSTOP\r\n");
  EXPECT_EQ(words(0), (std::vector<StepWord>{SPN100, 0, STOP}));
  EXPECT_EQ(ProgramLength(s().ProgramStore[0]), 3);
}

TEST_F(TransferTest, AProgramWithoutStopEndsAfterSixtyWords) {
  // Sixty TIM(5) words fill the program without a STOP, so the read ends there with no slot left
  // for one and length 0.
  std::vector<StepWord> sixty(60, TIM5);
  memory().storePrograms({sixty});
  transfer.ReadAllPrograms();
  EXPECT_EQ(words(0).size(), 60u);
  EXPECT_EQ(ProgramLength(s().ProgramStore[0]), 0);  // no free slot for a STOP
  // A last word of no instruction frees its slot, and the read puts a STOP there, giving length
  // 60.
  sixty[59] = 0x00000001;
  memory().storePrograms({sixty});
  transfer.ReadAllPrograms();
  EXPECT_EQ(s().ProgramStore[0].Words[59], STOP);
  EXPECT_EQ(ProgramLength(s().ProgramStore[0]), 60);
}

TEST_F(TransferTest, AFailedWordReadEndsTheReadAndKeepsTheStore) {
  setText(0, "TIM(5)\r\n");
  memory().storePrograms({{SPN100, MOV10, STOP}});
  // Only the read of word 2 fails, after the start words and word 1; the link error 0002 ends the
  // read with 0084 and the applied text stays.
  rig.amp->on("5601", [](ampsim::Amplifier& a, const ampsim::Request& r) {
    if (r.rowOffset == 2) return ampsim::Reply::Error('B');
    return ampsim::Reply::Data(ToHex(a.model<ampsim::PointProgramsModel>().memory[r.rowOffset], 8));
  });
  transfer.ReadAllPrograms();
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0002", "0084"}));
  EXPECT_EQ(s().ProgramStore[0].Text, "TIM(5)\r\n");
}

TEST_F(TransferTest, ARunningProgramRefusesTheWriteBeforeAnyQuestion) {
  // A running program stops StartWriteAll with 0096 before the 0089 question, any limit read and
  // any word write.
  memory().running = true;
  const std::size_t mark = rig.amp->log.size();
  transfer.StartWriteAll();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0096"});
  EXPECT_TRUE(addresses("5602", mark).empty());
  EXPECT_TRUE(addresses("5603", mark).empty());
}

TEST_F(TransferTest, CancelWritesNothing) {
  // The 0089 question is answered with Cancel.
  rig.boxes.answer(kButtonCancel);
  const std::size_t mark = rig.amp->log.size();
  transfer.StartWriteAll();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0089"});
  EXPECT_TRUE(addresses("5602", mark).empty());
}

TEST_F(TransferTest, TheAmplifiersLimitsRefuseAnArgumentTheEditorAccepted) {
  setText(1, "TIM(60)\r\n");
  // The amplifier allows TIM, opcode 0x02, only 1 to 50, below the table's 2000 that the editor
  // checked TIM(60) against.
  memory().limits[0x02] = {1, 50};
  const std::size_t mark = rig.amp->log.size();
  transfer.StartWriteAll();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0089"});
  EXPECT_EQ(test::EntryCodes(rig.install(), s().ErrorLists[1]), std::vector<std::string>{"1:0070"});
  EXPECT_TRUE(addresses("5602", mark).empty());
  EXPECT_EQ(s().CheckArgumentRanges, 0);
  // The limits stay in the table: only the lower and upper read of every row with an argument.
  EXPECT_EQ(FindInstruction(s().Instructions, "TIM")->MaxValue, 50);
  // 13 lower-limit reads, one per row with an argument, starting with opcode 02.
  EXPECT_EQ(addresses("5603", mark).size(), 13u);
  EXPECT_EQ(addresses("5603", mark)[0], "02");
}

TEST_F(TransferTest, ALimitThatCannotBeReadEndsTheWrite) {
  // TIM's lower limit 3 is read before the upper read fails; a failed upper read gives 0082 and a
  // failed lower read 0081, each after the link's 0002.
  memory().limits[0x02] = {3, 4};
  rig.amp->on("5604", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('C'); });
  const std::size_t mark = rig.amp->log.size();
  transfer.WriteAllPrograms();
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0002", "0082"}));
  EXPECT_TRUE(addresses("5602", mark).empty());
  // The first row's lower limit was replaced before the failure and stays.
  EXPECT_EQ(s().Instructions[0].MinValue, 3);
  EXPECT_EQ(s().Instructions[0].MaxValue, 2000);
  rig.amp->on("5603", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('C'); });
  rig.boxes.clear();
  transfer.WriteAllPrograms();
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0002", "0081"}));
}

// Every check that can refuse a write runs before its first word: a refused write leaves the
// amplifier's programs, start words and checksum as they were, and its next read finds them
// whole.
struct RefusedWriteCase {
  std::string name;
  std::vector<std::string> texts;  // programs 1, 2, ...
  // When set, every register-count request fails.
  bool registerCountUnreadable;
  std::vector<std::string> messages;
  std::vector<std::string> registerReads;  // the data of every register-count request
};

class RefusedWriteTest : public TransferTest, public ::testing::WithParamInterface<RefusedWriteCase> {};

TEST_P(RefusedWriteTest, WritesNoWord) {
  const RefusedWriteCase& c = GetParam();
  memory().storePrograms({{SPN100, STC20, MOV10, STOP}, {}, {TIM5, STOP}});
  // Registers up to R128 and D128 exist, so 128 passes and 129 is refused with 0095.
  memory().highestR = 128;
  memory().highestD = 128;
  if (c.registerCountUnreadable)
    rig.amp->on("5606", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('B'); });
  // A copy of memory taken before the attempt, so any word the refused write changed shows in the
  // comparison.
  const auto before = memory().memory;
  for (std::size_t n = 0; n < c.texts.size(); ++n) setText(static_cast<int>(n), c.texts[n]);
  const std::size_t mark = rig.amp->log.size();
  transfer.StartWriteAll();
  EXPECT_EQ(rig.messages(), c.messages);
  EXPECT_TRUE(addresses("5602", mark).empty());
  EXPECT_EQ(addresses("5606", mark), c.registerReads);
  EXPECT_EQ(memory().memory, before);

  // The next read must find the memory whole: no checksum mismatch and program 1 as stored.
  rig.boxes.clear();
  transfer.ReadAllPrograms();
  EXPECT_EQ(transfer.ChecksumMismatch, 0);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0087"});
  EXPECT_EQ(words(0), (std::vector<StepWord>{SPN100, STC20, MOV10, STOP}));
}

// Register counts come from request 5606, R as "00" and D as "01"; an argument beyond the limits
// is refused before any count is asked.
INSTANTIATE_TEST_SUITE_P(
    Cases, RefusedWriteTest,
    ::testing::Values(
        RefusedWriteCase{"RRegisterBeyondTheCount", {"TIM(1)\r\n", "TIM(R129)\r\n"}, false, {"0089", "0095"}, {"00"}},
        RefusedWriteCase{"RegisterInTheFirstWord", {"TIM(R129)\r\n"}, false, {"0089", "0095"}, {"00"}},
        // Each register count is asked once, however many steps name a register.
        RefusedWriteCase{"DRegisterBeyondTheCount",
                         {"TIM(R128)\r\nSPN(R2)\r\n", "", "TIM(D128)\r\nSPN(D129)\r\n"},
                         false,
                         {"0089", "0095"},
                         {"00", "01"}},
        // The link sends a refused request three times before it gives up.
        RefusedWriteCase{
            "RegisterCountUnreadable", {"TIM(1)\r\n", "TIM(R1)\r\n"}, true, {"0089", "0002"}, {"00", "00", "00"}},
        // The amplifier's limit for TIM is 2000; program 3 fails its compile.
        RefusedWriteCase{"ArgumentBeyondTheAmplifiersLimit", {"TIM(R1)\r\n", "", "TIM(2001)\r\n"}, false, {"0089"}, {}}),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavrin
