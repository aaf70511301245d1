// The program-data window and its program editors.
#include "programs/prgope2_frm.h"

#include <gtest/gtest.h>

#include <QClipboard>
#include <QComboBox>
#include <QLineEdit>
#include <QTextBlock>
#include <optional>

#include "platform/message_boxes.h"
#include "programs/prgedit2_frm.h"
#include "tests/programs/point_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

constexpr StepWord STOP = kStopWord;
// Step words that the reads below turn into the texts SPN(100), STC(20) and MOV(10); STOP is the
// word that OK and Write All append to a program's text.
constexpr StepWord SPN100 = 0x20000064, STC20 = 0x21000014, MOV10 = 0x2400000A;

// Fixture that drives the program-data window through the rig: tests open it, open editors from
// its selector and read results back through the rig's message, request and program records.
class ProgramDataTest : public ::testing::Test {
 protected:
  // Shows the window and keeps it in a QPointer, so form reads null once the window is destroyed
  // rather than dangling.
  prgope2_frm* open() {
    form = rig.show<prgope2_frm>("prgope2_frm");
    return form;
  }
  // Opens the editor chosen in the program selector.
  prgedit2_frm* edit(int entry) {
    // Entries are 0-based: entry 2 opens the editor whose number panel shows 3. Command3D1(2) is
    // the window's edit button.
    form->Combo1->setCurrentIndex(entry);
    rig.click(form, "Command3D1(2)");
    return EditorOf(entry);
  }
  // Only an editor that is still open counts; a closed editor still alive as a widget is passed
  // over, so nullptr means the editor is closed.
  prgedit2_frm* EditorOf(int n) {
    for (QWidget* w : rig.area->findChildren<prgedit2_frm*>())
      if (auto* e = static_cast<prgedit2_frm*>(w); e->EditorIndex == n && e->isOpen()) return e;
    return nullptr;
  }
  // The editor reports its text with CRLF line ends even when it was set with LF.
  std::string text(prgedit2_frm* e) { return e->text(); }
  // Appends at the end, keeping the text already there, unlike setPlainText, which replaces it;
  // either way the editor counts the change.
  void type(prgedit2_frm* e, const QString& s) {
    e->Text1->moveCursor(QTextCursor::End);
    e->Text1->insertPlainText(s);
  }
  // Presses OK and flushes the rig, so the apply and any closing of the editor have happened
  // before the test checks them.
  void ok(prgedit2_frm* e) {
    e->Command3D1[3]->click();
    rig.flush();
  }
  // Qt sizes are pixels, and the window sizes are given in twips at 15 per pixel, so 4110 twips is
  // a 274-pixel window.
  int heightTwips(QWidget* w) { return w->height() * 15; }
  test::PointRig rig;
  QPointer<prgope2_frm> form;
};

TEST_F(ProgramDataTest, LoadingSendsNothingAndTheWindowSwitchesTheMenus) {
  // Preset to -1 so the check below shows that opening resets the edited flag to 0.
  PointPrograms(*rig.app).ProgramsEdited = -1;
  open();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_EQ(form->windowTitle(), "Program Data");
  EXPECT_EQ(form->Command3D1[4]->text(), "Close");
  EXPECT_EQ(form->Panel3D7[1]->text(), "Words free");
  EXPECT_EQ(form->Combo1->count(), 8);
  EXPECT_EQ(form->Combo1->itemText(7), " 8");
  EXPECT_EQ(form->Combo1->currentIndex(), 0);
  EXPECT_TRUE(form->Command3D2->isHidden());
  EXPECT_TRUE(form->Text1[0]->isHidden());
  EXPECT_EQ(heightTwips(form), 4110);
  EXPECT_EQ(PointPrograms(*rig.app).ProgramsEdited, 0);
  // While the program-data window is active, item (1,0) is on and top menu 9 is off; showing the
  // indirect-address window reverses both.
  EXPECT_TRUE(rig.menus.itemEnabled(1, 0));
  EXPECT_FALSE(rig.menus.topMenuEnabled(9));
  rig.show<QWidget>("indadr_frm");
  EXPECT_FALSE(rig.menus.itemEnabled(1, 2));
  EXPECT_TRUE(rig.menus.topMenuEnabled(9));
}

TEST_F(ProgramDataTest, AnEditorShowsTheAppliedTextAndCascades) {
  open();
  prgedit2_frm* three = edit(2);
  ASSERT_NE(three, nullptr);
  EXPECT_EQ(text(three), "STOP\r\n");
  EXPECT_EQ(three->Panel3D1[2]->text(), "3");
  EXPECT_FALSE(three->Command3D1[3]->isEnabled());
  EXPECT_EQ(three->windowTitle(), "Point Program");
  EXPECT_EQ(three->Command3D1[3]->text(), "OK");
  // The first editor opens 300 twips (20 px) from the corner, and the second opens a further 300
  // twips down and right.
  EXPECT_EQ(three->frame()->pos(), QPoint(300 / 15, 300 / 15));
  // Filling the text counted as a change: the capacity button appeared.
  EXPECT_FALSE(form->Command3D2->isHidden());
  EXPECT_EQ(form->Command3D2->text(), "Capacity");
  prgedit2_frm* five = edit(4);
  EXPECT_EQ(five->frame()->pos(), QPoint(600 / 15, 600 / 15));
  // An open editor's flag is -1; cancelling sets it back to 0.
  EXPECT_EQ(PointPrograms(*rig.app).ProgramEditorFlags[4], -1);
  EXPECT_TRUE(rig.amp->log.empty());
}

TEST_F(ProgramDataTest, CancelLosesTheEditsAndOkAppliesThem) {
  open();
  prgedit2_frm* e = edit(0);
  type(e, "X");
  EXPECT_TRUE(e->Command3D1[3]->isEnabled());
  EXPECT_TRUE(AnyProgramEdited(*rig.app));
  // Command3D1(4) cancels: the editor closes, and the next opening shows the applied text again
  // with OK off.
  rig.click(e, "Command3D1(4)");
  EXPECT_EQ(EditorOf(0), nullptr);
  EXPECT_EQ(PointPrograms(*rig.app).ProgramEditorFlags[0], 0);
  e = edit(0);
  EXPECT_EQ(text(e), "STOP\r\n");
  EXPECT_FALSE(e->Command3D1[3]->isEnabled());

  // The text lacks STOP and uses LF; OK stores it with CRLF line ends and STOP appended as a
  // fourth step.
  e->Text1->setPlainText("SPN(100)\nSTC(20)\nMOV(10)");
  ok(e);
  EXPECT_EQ(EditorOf(0), nullptr);
  // Applying marks the programs as edited with -1.
  EXPECT_EQ(PointPrograms(*rig.app).ProgramsEdited, -1);
  EXPECT_EQ(rig.program(0).Text, "SPN(100)\r\nSTC(20)\r\nMOV(10)\r\nSTOP\r\n");
  EXPECT_EQ(rig.program(0).Words[3], STOP);
}

TEST_F(ProgramDataTest, AFailedOkShowsTheErrorListAndItsEntriesLeadToTheirLines) {
  open();
  prgedit2_frm* e = edit(1);
  e->Text1->setPlainText("TIM(5)\n\n\n\n\nTIM(2)\nFOO\nTIM(1)\nSTOP\nTIM(3)");
  ok(e);
  ASSERT_EQ(EditorOf(1), e);
  // Each error is recorded as line:code, and the list shows the line with a leading space followed
  // by the message text.
  EXPECT_EQ(rig.errors(1), (std::vector<std::string>{"7:0065", "10:0073"}));
  EXPECT_EQ(e->List1->item(0)->text(), " 7:Unknown instruction.");
  EXPECT_FALSE(e->List1->isHidden());
  EXPECT_EQ(e->List1->currentRow(), 0);
  // The list makes the editor 6000 twips tall, and the cursor jumps to the first error's line,
  // block 6 being the 7th line.
  EXPECT_EQ(heightTwips(e), 6000);
  EXPECT_EQ(e->Text1->textCursor().blockNumber(), 6);
  EXPECT_EQ(e->Text1->textCursor().positionInBlock(), 0);
  // A failed OK leaves the applied text, the edited flag and the open editor as they were.
  EXPECT_EQ(rig.program(1).Text, "STOP\r\n");
  EXPECT_EQ(PointPrograms(*rig.app).ProgramsEdited, 0);

  e->List1->setCurrentRow(1);
  // Double-clicking an entry selects its line's text, hides the list and shows the line and
  // message in Panel3D2; clicking that panel brings the list back.
  e->List1_DblClick();
  EXPECT_EQ(e->Text1->textCursor().selectedText(), "TIM(3)");
  EXPECT_TRUE(e->List1->isHidden());
  EXPECT_EQ(e->Panel3D2->text(), "Line: 10\nNo instruction may follow STOP.");
  e->Panel3D2_Click();
  EXPECT_FALSE(e->List1->isHidden());
  e->List1->setCurrentRow(0);
  e->List1_DblClick();
  EXPECT_EQ(e->Text1->textCursor().selectedText(), "FOO");
}

TEST_F(ProgramDataTest, CopyCutAndPasteGoThroughTheClipboard) {
  open();
  prgedit2_frm* e = edit(0);
  e->Text1->setPlainText("TIM(5)\nTIM(6)\n");
  QTextCursor c(e->Text1->document());
  c.setPosition(0);
  // Selects 13 characters, TIM(5), the newline and TIM(6), leaving the final newline out.
  c.setPosition(13, QTextCursor::KeepAnchor);
  e->Text1->setTextCursor(c);
  // Command3D1(0) copies, (2) cuts and (1) pastes; the clipboard holds LF line ends while text()
  // reports CRLF.
  rig.click(e, "Command3D1(0)");
  EXPECT_EQ(QApplication::clipboard()->text(), "TIM(5)\nTIM(6)");
  rig.click(e, "Command3D1(2)");
  // Cutting all but the last newline leaves one empty line.
  EXPECT_EQ(text(e), "\r\n");
  rig.click(e, "Command3D1(1)");
  EXPECT_EQ(text(e), "TIM(5)\r\nTIM(6)\r\n");
  EXPECT_TRUE(e->Command3D1[3]->isEnabled());
}

TEST_F(ProgramDataTest, TheCombinedListingIsViewOnly) {
  open();
  // The listing opens through ShowEditor rather than the selector, and the flush lets it appear.
  prgedit2_frm* listing = ShowEditor(*rig.app, kCombinedListing);
  rig.flush();
  ASSERT_NE(listing, nullptr);
  std::string expected;
  // With no programs read, each of the 8 sections holds its header and two empty lines.
  for (int n = 1; n <= 8; ++n) expected += "---- Program No." + std::to_string(n) + " ----\r\n\r\n\r\n";
  EXPECT_EQ(text(listing), expected);
  EXPECT_EQ(listing->Panel3D1[2]->text(), "---");
  // The listing is read-only: only copy stays enabled, and it opens at the corner instead of
  // cascading.
  EXPECT_TRUE(listing->Text1->isReadOnly());
  EXPECT_FALSE(listing->Command3D1[1]->isEnabled());
  EXPECT_FALSE(listing->Command3D1[2]->isEnabled());
  EXPECT_FALSE(listing->Command3D1[3]->isEnabled());
  EXPECT_TRUE(listing->Command3D1[0]->isEnabled());
  EXPECT_EQ(listing->frame()->pos(), QPoint(0, 0));
}

TEST_F(ProgramDataTest, ADamagedMemoryAddsRefOnceAndItOpensTheListing) {
  // Storing one program and then altering word 63 makes the memory read as damaged.
  rig.memory().storePrograms({{SPN100, STOP}});
  rig.memory().memory[63] += 1;
  open();
  rig.click(form, "Command3D1(0)");
  // The read reports 0086, adds a ninth selector entry, ref., and opens the combined listing with
  // what was read.
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0086"});
  ASSERT_EQ(form->Combo1->count(), 9);
  EXPECT_EQ(form->Combo1->itemText(8), "ref.");
  prgedit2_frm* listing = EditorOf(kCombinedListing);
  ASSERT_NE(listing, nullptr);
  EXPECT_NE(text(listing).find("---- Program No.1 ----\r\nSPN(100)\r\nSTOP\r\n\r\n"), std::string::npos);
  rig.click(listing, "Command3D1(4)");
  ASSERT_EQ(EditorOf(kCombinedListing), nullptr);
  // A second damaged read opens the listing again but adds no second ref. entry.
  rig.click(form, "Command3D1(0)");
  EXPECT_EQ(form->Combo1->count(), 9);
  rig.click(EditorOf(kCombinedListing), "Command3D1(4)");
  ASSERT_EQ(EditorOf(kCombinedListing), nullptr);
  // Selecting the ref. entry, index 8, opens the same listing.
  listing = edit(8);
  ASSERT_NE(listing, nullptr);
  EXPECT_EQ(listing->Panel3D1[2]->text(), "---");
}

// Read All over an edit not yet applied asks "0075" first, as File > Open does: Yes saves the
// edits (the Save As dialog asks where) and reads, No reads, Cancel keeps the edits and reads
// nothing, and so does a Save As dialog that is cancelled.
struct ReadOverEditCase {
  std::string name;
  // The button given to the 0075 question: kButtonYes, kButtonNo or kButtonCancel.
  int answer;
  std::optional<std::string> saveAs;  // the Save As dialog's choice; nullopt cancels it
  // Whether the programs are read from the amplifier after the question.
  bool reads;
};

class ReadOverAnEdit : public ProgramDataTest, public ::testing::WithParamInterface<ReadOverEditCase> {};

TEST_P(ReadOverAnEdit, AsksFirst) {
  const ReadOverEditCase& c = GetParam();
  const std::string kRead = "SPN(100)\r\nSTC(20)\r\nMOV(10)\r\nSTOP\r\n";
  rig.memory().storePrograms({{SPN100, STC20, MOV10, STOP}});
  open();
  // A file name that must stay unless the edits are saved under a new one.
  form->Panel3D2->setText("before.pgf");
  // The first Read All meets no edits, so it asks nothing and loads the stored program for entry
  // 0.
  rig.click(form, "Command3D1(0)");
  prgedit2_frm* e = edit(0);
  ASSERT_EQ(text(e), kRead);
  e->Text1->setPlainText("TIM(9)\nSTOP\n");
  rig.boxes.clear();
  rig.boxes.answer(c.answer);
  // Without a name no file choice is queued, so a Yes meets a cancelled Save As.
  if (c.saveAs) rig.fileDialog.next = rig.file(*c.saveAs);
  // Requests sent from here on belong to the second read.
  const std::size_t mark = rig.mark();
  rig.click(form, "Command3D1(0)");

  std::vector<std::string> expected{"0075"};
  if (c.reads) expected.push_back("0087");
  EXPECT_EQ(rig.messages(), expected);
  // The Save As dialog is asked only after Yes, and 5601 requests appear only when the read goes
  // ahead.
  EXPECT_EQ(rig.fileDialog.requests.size(), c.answer == kButtonYes ? 1u : 0u);
  EXPECT_EQ(rig.requestData("5601", mark).empty(), !c.reads);
  if (c.reads) {
    EXPECT_EQ(text(e), kRead);
    // A read replaces the editor's unapplied text with the read program and turns OK off.
    EXPECT_FALSE(e->applyEnabled());
    EXPECT_EQ(rig.program(0).Text, kRead);
  } else {
    EXPECT_EQ(text(e), "TIM(9)\r\nSTOP\r\n");
    EXPECT_TRUE(e->applyEnabled());
    EXPECT_TRUE(AnyProgramEdited(*rig.app));
  }
  if (c.answer == kButtonYes && c.saveAs) {
    // 14 characters is the length of TIM(9)\r\nSTOP\r\n, the edits as saved.
    EXPECT_EQ(test::ReadFile(rig.file(*c.saveAs)).substr(0, 14), "TIM(9)\r\nSTOP\r\n");
    EXPECT_EQ(form->Panel3D2->text().toStdString(), rig.file(*c.saveAs));
  } else {
    EXPECT_EQ(form->Panel3D2->text(), "before.pgf");
  }
}

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(Answers, ReadOverAnEdit,
                         ::testing::Values(ReadOverEditCase{"YesSavesThenReads", kButtonYes, "kept.pgf", true},
                                           ReadOverEditCase{"NoReads", kButtonNo, std::nullopt, true},
                                           ReadOverEditCase{"CancelKeepsTheEdit", kButtonCancel, std::nullopt, false},
                                           ReadOverEditCase{"YesWithoutAFileKeepsTheEdit", kButtonYes, std::nullopt,
                                                            false}),
                         [](const auto& info) { return info.param.name; });

TEST_F(ProgramDataTest, TheCapacityDisplayCountsTheAppliedPrograms) {
  open();
  prgedit2_frm* e = edit(0);
  // Command3D2 toggles the capacity fields; used and free words add up to 60 both before and after
  // the 4-step program is applied.
  rig.click(form, "Command3D2");
  EXPECT_FALSE(form->Text1[0]->isHidden());
  EXPECT_EQ(form->Text1[0]->text(), "0");
  EXPECT_EQ(form->Text1[1]->text(), "60");
  rig.click(form, "Command3D2");
  EXPECT_TRUE(form->Text1[0]->isHidden());
  // The second click hides the labels as well as the fields.
  EXPECT_TRUE(form->Panel3D7[0]->isHidden());
  e->Text1->setPlainText("SPN(100)\nSTC(20)\nMOV(10)\nSTOP");
  ok(e);
  rig.click(form, "Command3D2");
  EXPECT_EQ(form->Text1[0]->text(), "4");
  EXPECT_EQ(form->Text1[1]->text(), "56");
}

TEST_F(ProgramDataTest, DifferenceListOfEmptyProgramsReadsNothing) {
  open();
  // Command3D1(3) compares the programs with memory; with only empty programs it reports 0011 and
  // sends no request.
  rig.click(form, "Command3D1(3)");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0011"});
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_TRUE(form->List1->isHidden());
}

TEST_F(ProgramDataTest, DifferenceListShowsTheStepsHeldInMemory) {
  rig.memory().storePrograms({{SPN100, STC20, MOV10, STOP}, {}, {0x02000005, STOP}});
  open();
  // Read All loads the three programs, so the first comparison finds them equal, reports 0091 and
  // keeps the list hidden.
  rig.click(form, "Command3D1(0)");
  rig.boxes.clear();
  rig.click(form, "Command3D1(3)");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0091"});
  EXPECT_TRUE(form->List1->isHidden());
  EXPECT_EQ(heightTwips(form), 4110);

  // Memory holds one step more in program 1 and a different step in program 3.
  rig.memory().storePrograms({{SPN100, STC20, STOP}, {}, {0x24FFFFFB, STOP}});
  rig.boxes.clear();
  const std::size_t mark = rig.mark();
  // Each differing step is listed as program, 1-based step and the step as held in the program
  // data, so MOV(10) shows at step 3, where memory now has STOP.
  rig.click(form, "Command3D1(3)");
  EXPECT_TRUE(rig.messages().empty());
  ASSERT_EQ(form->List1->count(), 3);
  EXPECT_EQ(form->List1->item(0)->text(), "1            3            MOV(10)");
  EXPECT_EQ(form->List1->item(1)->text(), "1            4            STOP");
  EXPECT_EQ(form->List1->item(2)->text(), "3            1            TIM(5)");
  EXPECT_FALSE(form->List1->isHidden());
  // The list grows the window from 4110 to 6300 twips.
  EXPECT_EQ(heightTwips(form), 6300);
  EXPECT_EQ(rig.program(0).Words[2], MOV10);  // the programs in memory stay
  EXPECT_FALSE(rig.requestData("5601", mark).empty());

  const std::size_t again = rig.mark();
  // A click while the list is shown hides it without reading, so no request follows the again
  // mark.
  rig.click(form, "Command3D1(3)");
  EXPECT_EQ(rig.mark(), again);
  EXPECT_EQ(form->List1->count(), 0);
  EXPECT_TRUE(form->List1->isHidden());
  EXPECT_EQ(heightTwips(form), 4110);
}

TEST(DifferenceLine, ColumnsFollowTheDigitsOfTheStep) {
  const InstructionTable table = PointProgramState::DefaultInstructionTable();
  // The step number's digits shift the padding: after a 2-digit step, the gap before it is one
  // space shorter and the gap after it one space longer. A word that is no instruction still gets
  // a line, as Damaged!.
  EXPECT_EQ(DifferenceLine(table, 1, 3, 0x24FFFFFB), "1" + std::string(12, ' ') + "3" + std::string(12, ' ') + "MOV(-5)");
  EXPECT_EQ(DifferenceLine(table, 8, 12, 0xA0000102), "8" + std::string(11, ' ') + "12" + std::string(13, ' ') + "SPN(D2)");
  EXPECT_EQ(DifferenceLine(table, 2, 1, 0x7F000000), "2" + std::string(12, ' ') + "1" + std::string(12, ' ') + "Damaged!");
}

TEST_F(ProgramDataTest, WriteAllCompilesTheEditorsEditsAndMarksThemEdited) {
  open();
  prgedit2_frm* e = edit(1);
  e->Text1->setPlainText("TIM(7)\n");
  // Command3D1(1) writes all: it compiles the unapplied editor text, writes it and reports 0089
  // and then 0080.
  rig.click(form, "Command3D1(1)");
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0089", "0080"}));
  // TIM(7) compiles to 0x02000007, and the STOP that compiling appends follows it.
  EXPECT_EQ(rig.memory().memory[1], 0x02000007u);
  EXPECT_EQ(rig.memory().memory[2], STOP);
  // The write applied the edit, so OK goes off and the window's edited flag is -1.
  EXPECT_FALSE(e->Command3D1[3]->isEnabled());
  EXPECT_EQ(PointPrograms(*rig.app).ProgramsEdited, -1);
  EXPECT_EQ(rig.program(1).Text, "TIM(7)\r\nSTOP\r\n");
}

struct BrokenWriteCase {
  std::string name;
  std::string program2;  // its applied text, in no editor
  int refusedAddress;    // the word write the amplifier refuses; -1 none
  // Message codes expected from the write, in order.
  std::vector<std::string> messages;
};

class BrokenWriteTest : public ProgramDataTest, public ::testing::WithParamInterface<BrokenWriteCase> {};

// Write-all applied program 1's edits with its compile, then the write ended: the edits are
// in no file and perhaps not in the amplifier, so closing still asks to save them.
TEST_P(BrokenWriteTest, ClosingStillAsksToSaveTheAppliedEdits) {
  const BrokenWriteCase& c = GetParam();
  // With four registers, TIM(R5) names one beyond the count and fails with 0095.
  rig.memory().highestR = 4;
  if (c.refusedAddress >= 0)
    rig.amp->on("5602", [at = c.refusedAddress](ampsim::Amplifier&, const ampsim::Request& r) {
      return r.rowOffset == at ? ampsim::Reply::Error('B') : ampsim::Reply::Data("");
    });
  open();
  // Program 2 is set in the store directly, so only Write All compiles it.
  rig.program(1).Text = c.program2;
  prgedit2_frm* e = edit(0);
  e->Text1->setPlainText("TIM(7)\n");
  rig.click(form, "Command3D1(1)");
  ASSERT_EQ(rig.messages(), c.messages);
  // Whatever ended the write, program 1's edit is already applied and marked edited.
  EXPECT_FALSE(e->applyEnabled());
  EXPECT_EQ(rig.program(0).Text, "TIM(7)\r\nSTOP\r\n");
  EXPECT_EQ(PointPrograms(*rig.app).ProgramsEdited, -1);

  rig.boxes.clear();
  // Cancel on the save question keeps the window open.
  rig.boxes.answer(kButtonCancel);
  rig.click(form, "Command3D1(4)");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0075"});
  EXPECT_TRUE(rig.isOpen("prgope2_frm"));
}

// Refusals at offsets 0 and 63 end the write with 0002; the last two cases fail on program 2's
// register or range after program 1 was applied.
INSTANTIATE_TEST_SUITE_P(
    Endings, BrokenWriteTest,
    ::testing::Values(BrokenWriteCase{"FirstWordRefused", "STOP\r\n", 0, {"0089", "0002"}},
                      BrokenWriteCase{"ChecksumRefused", "STOP\r\n", 63, {"0089", "0002"}},
                      BrokenWriteCase{"RegisterBeyondTheCount", "TIM(R5)\r\n", -1, {"0089", "0095"}},
                      // Program 2 fails the amplifier's limits after program 1 compiled.
                      BrokenWriteCase{"RangeErrorInProgram2", "TIM(99999)\r\n", -1, {"0089"}}),
    [](const auto& info) { return info.param.name; });

TEST_F(ProgramDataTest, AWriteRefusedByALimitOpensTheProgramsErrorList) {
  open();
  prgedit2_frm* e = edit(3);
  // TIM(99999) passes the editor's OK, which closes the editor, but Write All rejects it and
  // reopens editor 3 with error 1:0070 in its list.
  e->Text1->setPlainText("TIM(99999)\n");
  ok(e);
  ASSERT_EQ(EditorOf(3), nullptr);
  rig.click(form, "Command3D1(1)");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0089"});
  prgedit2_frm* shown = EditorOf(3);
  ASSERT_NE(shown, nullptr);
  EXPECT_EQ(rig.errors(3), std::vector<std::string>{"1:0070"});
  EXPECT_FALSE(shown->List1->isHidden());
  EXPECT_EQ(shown->List1->count(), 1);
}

TEST_F(ProgramDataTest, ClosingAsksOnlyWhenThereAreEdits) {
  open();
  // With no edits, closing asks nothing and hands top menu 9 back.
  rig.click(form, "Command3D1(4)");
  EXPECT_FALSE(rig.isOpen("prgope2_frm"));
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_TRUE(rig.menus.topMenuEnabled(9));

  open();
  prgedit2_frm* e = edit(0);
  type(e, "TIM(1)");
  // Cancel on 0075 keeps both the window and the editor; No then closes both without asking for a
  // file.
  rig.boxes.answer(kButtonCancel);
  rig.click(form, "Command3D1(4)");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0075"});
  EXPECT_TRUE(rig.isOpen("prgope2_frm"));
  EXPECT_EQ(EditorOf(0), e);

  rig.boxes.answer(kButtonNo);
  rig.click(form, "Command3D1(4)");
  EXPECT_FALSE(rig.isOpen("prgope2_frm"));
  EXPECT_EQ(EditorOf(0), nullptr);
  EXPECT_TRUE(rig.fileDialog.requests.empty());
}

TEST_F(ProgramDataTest, AMissingCaptionKeepsTheWindowOpenWithWhatWasDone) {
  // With dispchr.dat stripped by RemoveLines for 50, opening reports 0039, yet the window stays
  // open and the transfer commands already set remain.
  test::RemoveLines(rig.file("dispchr.dat"), "50");
  open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  rig.flush();
  EXPECT_TRUE(rig.isOpen("prgope2_frm"));
  EXPECT_EQ(form->transfer.commands.ReadWordCommand, "71");
}

}  // namespace
}  // namespace tavrin
