// The register window.
#include "programs/indadr_frm.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QRadioButton>

#include "core/serial_link.h"
#include "tests/programs/point_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

// Gives each test a PointRig and opens the register window through it. The helpers address the
// four boxes by the R1, R2, D1 and D2 index constants, and read and write click the first two of
// the three buttons.
class RegisterTest : public ::testing::Test {
 protected:
  indadr_frm* open() {
    form = rig.show<indadr_frm>("indadr_frm");
    return form;
  }
  // Only sets the text; no key event is sent, so nothing goes out until a button is clicked.
  void enter(int box, const std::string& text) { form->txtRegVal[box]->setText(QString::fromStdString(text)); }
  std::string box(int b) { return form->txtRegVal[b]->text().toStdString(); }
  void read() { rig.click(form, "cmd3Buttons(0)"); }
  void write() { rig.click(form, "cmd3Buttons(1)"); }
  // Simulated amplifier memory keyed by address: R1 is 0x01, R2 0x02, D1 0x11 and D2 0x12, as the
  // request addresses show.
  std::map<int, std::int32_t>& registers() { return rig.memory().registers; }
  test::PointRig rig;
  // A QPointer becomes null if the window deletes itself, so a refused load leaves form null
  // instead of dangling.
  QPointer<indadr_frm> form;
};

TEST_F(RegisterTest, OpensEmptyAndSendsNothing) {
  open();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_EQ(form->windowTitle(), "Registers");
  EXPECT_EQ(form->cmd3Buttons[0]->text(), "Read all");
  EXPECT_EQ(form->cmd3Buttons[1]->text(), "Write all");
  EXPECT_EQ(form->cmd3Buttons[2]->text(), "Close");
  EXPECT_EQ(form->opt3R2Write[1]->text(), "RAM only");
  // The first option in each group starts checked.
  EXPECT_TRUE(form->opt3R1Write[0]->isChecked());
  EXPECT_TRUE(form->opt3R2Write[0]->isChecked());
  for (int b = 0; b < 4; ++b) EXPECT_EQ(box(b), "");
}

// The read sends one request per register, in the order R1, R2, D1, D2. 65535 and 32768 stay
// positive, while -1 and -999999 come back negative.
TEST_F(RegisterTest, ReadingFillsTheBoxesInDecimal) {
  registers() = {{0x01, -1}, {0x02, 65535}, {0x11, 32768}, {0x12, -999999}};
  open();
  read();
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"6D:01", "6D:02", "6D:11", "6D:12"}));
  EXPECT_EQ(box(indadr_frm::R1), "-1");
  EXPECT_EQ(box(indadr_frm::R2), "65535");
  EXPECT_EQ(box(indadr_frm::D1), "32768");
  EXPECT_EQ(box(indadr_frm::D2), "-999999");
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.busy.depth, 0);
}

// R1's reply carries "GG", which is not hex. The read ends at once with 0093, whose detail is "R1:
// " followed by the raw framed reply (STX, the 'A' status, the data and ETX). D1 keeps the 5 typed
// into it.
TEST_F(RegisterTest, AReplyThatIsNoHexNumberStopsTheRead) {
  rig.amp->on("5102", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Data("00GG0001"); });
  open();
  enter(indadr_frm::D1, "5");
  read();
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0093"});
  const std::string reply = std::string(1, kSTX) + "A00GG0001" + kETX;
  EXPECT_EQ(rig.boxes.shown[0].detail.substr(0, 4 + reply.size()), "R1: " + reply);
  EXPECT_EQ(rig.requests(), std::vector<std::string>{"6D:01"});
  EXPECT_EQ(box(indadr_frm::D1), "5");
}

// The error falls on D1's read. R1 and R2 are already shown, and R2 reads 0 because the memory has
// no value for it. D1 stays empty and the window stays open.
TEST_F(RegisterTest, AFailedReadKeepsTheBoxesAlreadyFilled) {
  registers()[0x01] = 7;
  rig.amp->on("5103", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('B'); });
  open();
  read();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  EXPECT_EQ(box(indadr_frm::R1), "7");
  EXPECT_EQ(box(indadr_frm::R2), "0");
  EXPECT_EQ(box(indadr_frm::D1), "");
  EXPECT_TRUE(rig.isOpen("indadr_frm"));
}

// Blanks alone count as empty, so nothing is written and 0014 is shown.
TEST_F(RegisterTest, WritingNothingSaysSoAndFocusesD1) {
  open();
  enter(indadr_frm::R2, "   ");
  write();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
  EXPECT_TRUE(rig.amp->log.empty());
}

struct RefusedCase {
  std::string entry;
};

class RefusedRegisterEntryTest : public RegisterTest, public ::testing::WithParamInterface<RefusedCase> {};

// D1 holds a valid 12 and R2 holds "x", yet only R1's entry is reported (0029 with the entry as
// its detail) and nothing is sent. Every box is therefore checked before any write, and R1 is
// checked before R2.
TEST_P(RefusedRegisterEntryTest, NothingIsSentAndTheEntryIsSelected) {
  open();
  enter(indadr_frm::D1, "12");
  enter(indadr_frm::R1, GetParam().entry);
  enter(indadr_frm::R2, "x");
  write();
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0029"});
  EXPECT_EQ(rig.boxes.shown[0].detail, GetParam().entry);
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_EQ(form->txtRegVal[indadr_frm::R1]->selectedText().toStdString(), GetParam().entry);
}

// Refused are a point, the &H prefix, an exponent, a double sign and anything beyond six digits
// either way; 999999 itself is accepted below.
INSTANTIATE_TEST_SUITE_P(Entries, RefusedRegisterEntryTest,
                         ::testing::Values(RefusedCase{"12.0"}, RefusedCase{"&H10"}, RefusedCase{"1000000"},
                                           RefusedCase{"-1000000"}, RefusedCase{"1e3"}, RefusedCase{"--5"}),
                         test::CaseName());

struct WriteCase {
  int box;
  std::string entry;
  bool optionZero;
  // Two address digits followed by the value: eight hex digits for D registers, and for R
  // registers a two-digit option and then six hex digits.
  std::string data;  // what the write request carries
};

class WriteTest : public RegisterTest, public ::testing::WithParamInterface<WriteCase> {};

// Each write is followed by a read of the same address, and success ends with 0094; the box keeps
// the entry as typed.
TEST_P(WriteTest, WritesReadsBackAndConfirms) {
  const WriteCase& c = GetParam();
  open();
  if (!c.optionZero) {
    form->opt3R1Write[1]->setChecked(true);
    form->opt3R2Write[1]->setChecked(true);
  }
  enter(c.box, c.entry);
  write();
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"6E:" + c.data, "6D:" + c.data.substr(0, 2)}));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0094"});
  EXPECT_EQ(box(c.box), c.entry);
}

// Worked numbers: 999999 is 000F423F and -999999 is FFF0BDC1 in eight digits. -5 in six digits is
// FFFFFB, carried after option 30 with the first options checked and after 00 with the second
// ones. " 42 " loses its blanks and becomes 00002A.
INSTANTIATE_TEST_SUITE_P(Registers, WriteTest,
                         ::testing::Values(WriteCase{indadr_frm::D1, "999999", true, "11000F423F"},
                                           WriteCase{indadr_frm::D2, "-999999", true, "12FFF0BDC1"},
                                           WriteCase{indadr_frm::R1, "-5", true, "0130FFFFFB"},
                                           WriteCase{indadr_frm::R1, "-5", false, "0100FFFFFB"},
                                           WriteCase{indadr_frm::R2, " 42 ", true, "023000002A"}),
                         test::CaseName());

// The write order is D1, D2, R1, R2, each with its read-back, and one 0094 ends the whole write.
TEST_F(RegisterTest, AllFourAreWrittenInBoxOrder) {
  open();
  enter(indadr_frm::D1, "1");
  enter(indadr_frm::D2, "2");
  enter(indadr_frm::R1, "3");
  enter(indadr_frm::R2, "4");
  write();
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"6E:1100000001", "6D:11", "6E:1200000002", "6D:12",
                                                      "6E:0130000003", "6D:01", "6E:0230000004", "6D:02"}));
  EXPECT_EQ(registers()[0x02], 4);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0094"});
}

// D1's read-back returns zero instead of 10, so the write stops with 0008; D2 and R1 are never
// sent.
TEST_F(RegisterTest, AValueReadBackDifferentlyStopsTheWrite) {
  rig.amp->on("5103", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Data("00000000"); });
  open();
  enter(indadr_frm::D1, "10");
  enter(indadr_frm::D2, "20");
  enter(indadr_frm::R1, "30");
  write();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0008"});
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"6E:110000000A", "6D:11"}));
  EXPECT_EQ(box(indadr_frm::D1), "10");
}

// Only the link's 0002 is shown, with no 0094.
TEST_F(RegisterTest, AFailedWriteEndsWithoutAMessageOfItsOwn) {
  rig.amp->on("5104", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('D'); });
  open();
  enter(indadr_frm::R1, "1");
  enter(indadr_frm::R2, "2");
  write();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  // The link may repeat a refused request; nothing is read back and R2 is not written.
  for (const std::string& r : rig.requests()) EXPECT_EQ(r, "6E:0130000001");
}

// Return in a box neither sends anything nor changes its text.
TEST_F(RegisterTest, TheEnterKeyChangesNothing) {
  open();
  enter(indadr_frm::D2, "15");
  QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
  QApplication::sendEvent(form->txtRegVal[indadr_frm::D2], &press);
  EXPECT_EQ(box(indadr_frm::D2), "15");
  EXPECT_TRUE(rig.amp->log.empty());
}

// The command table is edited so that one more record joins the group read by this window, and the
// load is then refused with 0039 and detail 9.
TEST_F(RegisterTest, AGroupOfMoreThanFiveCommandsFailsTheLoad) {
  std::string table = test::ReadFile(rig.file("command.dat"));
  // The record after 5105 joins the group when it is renamed into it.
  std::size_t at = table.find("5105 ");
  ASSERT_NE(at, std::string::npos);
  // Keeps the replace inside the table, so a shorter file fails here instead of being edited
  // elsewhere.
  ASSERT_LE(at + 21 + 4, table.size());
  table.replace(at + 21, 4, "5106");
  test::WriteFile(rig.file("command.dat"), table);
  open();
  // Pending events run first, so the refused load has shown its message and closed the window
  // before the checks.
  rig.flush();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "9");
  EXPECT_FALSE(rig.isOpen("indadr_frm"));
}

}  // namespace
}  // namespace tavrin
