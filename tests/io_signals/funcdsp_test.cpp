// The function-signal display against the simulated amplifier.
#include "io_signals/funcdsp_frm.h"

#include <gtest/gtest.h>

#include <QPointer>

#include "tests/io_signals/io_rig.h"

namespace tavrin {
namespace {

using test::Captions;
using test::IoRig;
using test::Looks;
using test::Strings;

// Each test gets a rig of kind 7; w is a QPointer, so once rig.flush() deletes a closed window the
// tests can check that it became null.
class FunctionSignals : public ::testing::Test {
 protected:
  FunctionSignals() : rig(7) {}
  // openDisplay stops the 200 ms poll, so the display changes only when a test calls tick.
  void open() { w = rig.openDisplay<funcdsp_frm>("funcdsp_frm"); }
  Strings tick() { return rig.tick(w); }
  IoRig rig;
  QPointer<funcdsp_frm> w;
};

// Opening asks for data numbers 00 and 01 with command 66. The first tick polls with 67 and 68 but
// leaves every label blank and in its design look. Only the second tick names the labels and
// lights them.
TEST_F(FunctionSignals, FirstTickPrimesAndTheSecondNamesAndLights) {
  open();
  EXPECT_EQ(w->windowTitle().toStdString(), "Function Signals");
  EXPECT_EQ(rig.takeRequests(), (Strings{"66 00", "66 01"}));
  // Data numbers below 10 hex go with a leading zero.
  EXPECT_EQ(tick(), (Strings{"67 00", "68 00"}));
  EXPECT_TRUE(Captions(w->Label4).empty());
  EXPECT_EQ(Looks(w->Label4), "");
  EXPECT_EQ(tick(), (Strings{"67 00", "68 00"}));
  EXPECT_EQ(Captions(w->Label4), (Strings{"SON", "LSP", "LSN", "TL", "PC", "RES", "CR", "SP1", "SP2", "ST1", "ST2",
                                          "CDP", "LOP", "TL1", "DOG", "MD0", "EMG"}));
  EXPECT_EQ(Looks(w->Label4), "+++--------------");
  EXPECT_EQ(Captions(w->Label5), (Strings{"RD", "SA", "ZSP", "TLC", "INP", "ALM", "WNG", "BWNG", "MBR", "DBR"}));
  EXPECT_EQ(Looks(w->Label5), "+-+-------");
  // 0x00000210 sets bits 4 and 9 of the first output word. INP (label 4) and DBR (label 9) turn
  // ON, while RD and ZSP turn OFF.
  rig.model().outputSignalWords[0] = 0x00000210;
  tick();
  EXPECT_EQ(Looks(w->Label5), "----+----+");
  EXPECT_TRUE(rig.messages().empty());
}

TEST_F(FunctionSignals, LabelKeepsTheFirstNameItWasGiven) {
  open();
  tick();
  tick();
  // The map changes: the first record's name is new, and a record is added.
  std::string map = test::ReadFile(rig.file("difcn1ab.map"));
  map.replace(0, 4, "XON ");
  test::WriteFile(rig.file("difcn1ab.map"), map + "NEW 17\r\n");
  // Bits 0 and 17 of the first input word are set. Label 0 lights even though the map now calls it
  // XON, and the added record NEW with bit 17 fills label 17, giving 18 looks with both ends ON.
  rig.model().inputSignalWords[0] = 0x00020001;
  tick();
  EXPECT_EQ(w->Label4[0]->text().toStdString(), "SON");
  EXPECT_EQ(w->Label4[17]->text().toStdString(), "NEW");
  EXPECT_EQ(Looks(w->Label4), "+----------------+");
}

TEST_F(FunctionSignals, SecondWordsTakeTheirOwnRecordsAndDataNumbers) {
  rig.model().inputSignalWords = {0x00000001, 0x00000002};
  std::string map;
  // Records are eight bytes, such as "S05  5" or "S12 12" followed by CR LF. The 32 records cover
  // bits 0 to 31 of word 1, and W2A and W2B take bits 0 and 1 of word 2.
  for (int i = 0; i < 32; ++i) map += "S" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " " + (i < 10 ? " " : "") + std::to_string(i) + "\r\n";
  test::WriteFile(rig.file("difcn1ab.map"), map + "W2A  0\r\nW2B  1\r\n");
  open();
  tick();
  EXPECT_EQ(tick(), (Strings{"67 00", "67 01", "68 00"}));
  EXPECT_EQ(w->Label4[32]->text().toStdString(), "W2A");
  // Word 2 holds 0x2, so W2A at label 32 stays OFF and W2B at label 33 lights.
  EXPECT_EQ(Looks(w->Label4), "+" + std::string(31, '-') + "-+");
}

TEST_F(FunctionSignals, WithoutOutputWordsTheInputsPrimeAndShowFromTheSecondTick) {
  rig.model().outputSignalWords.clear();
  open();
  EXPECT_EQ(tick(), Strings{"67 00"});
  EXPECT_EQ(Looks(w->Label4), "");
  EXPECT_EQ(tick(), Strings{"67 00"});
  EXPECT_EQ(w->Label4[0]->text().toStdString(), "SON");
  EXPECT_EQ(Looks(w->Label4).substr(0, 4), "+++-");
}

TEST_F(FunctionSignals, BadBitNumberFailsTheTick) {
  open();
  tick();
  test::WriteFile(rig.file("dofcn1ab.map"), "RD   0\r\nSA  X1\r\n");
  tick();
  ASSERT_EQ(rig.messages(), Strings{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "13");
  rig.flush();
  EXPECT_FALSE(w);
}

TEST_F(FunctionSignals, FailedExchangeClosesTheWindow) {
  open();
  rig.amp->injectFault(ampsim::Fault::Silence, 3);
  tick();
  EXPECT_EQ(rig.messages(), Strings{"0001"});
  EXPECT_FALSE(w->Timer1->isActive());
  rig.flush();
  EXPECT_FALSE(w);
}

}  // namespace
}  // namespace tavrin
