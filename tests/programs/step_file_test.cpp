// The run window's loading and autoope.dat, the program file, the editor and the printout.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QFontDatabase>
#include <QMdiSubWindow>
#include <QPdfWriter>
#include <QPlainTextEdit>
#include <sys/stat.h>

#include <cstdio>

#include "core/app.h"
#include "core/main_window.h"
#include "core/register_core.h"
#include "core/startup.h"
#include "platform/data_files.h"
#include "platform/message_boxes.h"
#include "platform/registry.h"
#include "programs/prgedit_frm.h"
#include "tests/programs/step_rig.h"
#include "tests/support/cases.h"
#include "tests/support/failure_of.h"
#include "tests/support/pdf_words.h"

namespace tavrin {
namespace {

using test::ReadFile;
using test::StepRig;
using test::WriteFile;

// Reads the title from the frame that wraps the form, so only forms created as ChildForm may be
// passed.
std::string Caption(QWidget* form) { return static_cast<ChildForm*>(form)->frame()->windowTitle().toStdString(); }

// ------------------------------------------------------------------ loading and autoope.dat

TEST(RunWindowLoad, AutomaticStartLoadsTheRememberedProgram) {
  StepRig rig;
  // autoope.dat holds a flag line and then the program path; a flag of 1 loads that path on
  // opening.
  const std::string path = rig.programFile("auto.prg", "times(2)\r\nspn(5)\r\n");
  WriteFile(rig.file("autoope.dat"), "1\r\n" + path + "\r\n");
  prgope_frm* form = rig.open();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(rig.listing(form), (std::vector<std::string>{"TIMES(2)", "SPN(5)"}));
  EXPECT_EQ(form->Panel3D4->text().toStdString(), path);
  EXPECT_EQ(Caption(form), "Step program [automatic start]");
  // Loading for the run window leaves the main window's CurrentFileName empty.
  EXPECT_EQ(rig.app->core.CurrentFileName, "");
  EXPECT_FALSE(rig.menus.topMenuEnabled(9));
  EXPECT_TRUE(rig.menus.itemEnabled(1, 0));
  EXPECT_TRUE(rig.messages().empty());
}

TEST(RunWindowLoad, WithoutAutomaticStartTheListingStartsEmpty) {
  StepRig rig;
  // With the flag at 0, the remembered path is ignored and neither the listing nor the path panel
  // is filled.
  WriteFile(rig.file("autoope.dat"), "0\r\n" + rig.programFile("x.prg", "SPN(1)\r\n") + "\r\n");
  prgope_frm* form = rig.open();
  EXPECT_TRUE(rig.listing(form).empty());
  EXPECT_EQ(form->Panel3D4->text(), "");
  EXPECT_EQ(Caption(form), "Step program");
  EXPECT_TRUE(rig.menus.topMenuEnabled(9));
}

// A missing program file is reported, but the window still opens and the path panel still shows
// the remembered path.
TEST(RunWindowLoad, AMissingRememberedFileIsReportedAndTheWindowOpensEmpty) {
  StepRig rig;
  WriteFile(rig.file("autoope.dat"), "1\r\n" + rig.file("gone.prg") + "\r\n");
  prgope_frm* form = rig.open();
  ASSERT_NE(form, nullptr);
  EXPECT_TRUE(rig.isOpen("prgope_frm"));
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
  EXPECT_TRUE(rig.listing(form).empty());
  EXPECT_EQ(form->Panel3D4->text().toStdString(), rig.file("gone.prg"));
}

struct LoadFailure {
  bool removeAutoope;
  bool shortGroup;
  const char* number;
};
class RunWindowLoadFailure : public ::testing::TestWithParam<LoadFailure> {};

// Unlike a missing program file, a missing autoope.dat or a broken command table closes the window
// at once, and nothing reaches the rig's amp log.
TEST_P(RunWindowLoadFailure, IsReportedAndTheWindowClosesAtOnce) {
  StepRig rig;
  if (GetParam().removeAutoope) std::remove(rig.file("autoope.dat").c_str());
  // Alters one line of the command table so that loading it fails with detail 9.
  if (GetParam().shortGroup) rig.patchCommandTable("0416 E3 0A", "0599 E3 0A");
  rig.open();
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, GetParam().number);
  EXPECT_TRUE(rig.amp->log.empty());
}

INSTANTIATE_TEST_SUITE_P(Cases, RunWindowLoadFailure,
                         ::testing::Values(LoadFailure{true, false, "53"}, LoadFailure{false, true, "9"}),
                         test::CaseName());

class AutoopeRewrite : public ::testing::Test {
 protected:
  // Writes flag 1 with auto.prg as the remembered path and opens the window, which loads it.
  prgope_frm* openAutomatic() {
    path = rig.programFile("auto.prg", "SPN(5)\r\n");
    WriteFile(rig.file("autoope.dat"), "1\r\n" + path + "\r\n");
    return rig.open();
  }
  std::string autoope() { return ReadFile(rig.file("autoope.dat")); }
  StepRig rig;
  std::string path;
};

// The close button writes the path of the program last opened, here next.prg, not the one
// remembered at start.
TEST_F(AutoopeRewrite, TheCloseButtonRemembersTheProgramFile) {
  prgope_frm* form = openAutomatic();
  rig.openProgram(form, rig.programFile("next.prg", "SPN(6)\r\n"));
  rig.click(form, "Command3D1(3)");
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
  EXPECT_EQ(autoope(), "1\r\n" + rig.file("next.prg") + "\r\n");
}

// Closing through the frame keeps the flag but writes an empty path line.
TEST_F(AutoopeRewrite, TheCloseBoxLeavesTheSecondLineEmpty) {
  prgope_frm* form = openAutomatic();
  form->frame()->close();
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
  EXPECT_EQ(autoope(), "1\r\n\r\n");
}

// The flag is read again from the file at closing. A 0 leaves the file exactly as found. A removed
// file is not recreated, and the window still closes.
TEST_F(AutoopeRewrite, TheFlagIsReadAgainWhenClosing) {
  prgope_frm* form = openAutomatic();
  WriteFile(rig.file("autoope.dat"), "0\r\nkept\r\n");
  rig.click(form, "Command3D1(3)");
  EXPECT_EQ(autoope(), "0\r\nkept\r\n");

  form = openAutomatic();
  std::remove(rig.file("autoope.dat").c_str());
  rig.click(form, "Command3D1(3)");
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
  EXPECT_FALSE(FileExists(rig.file("autoope.dat")));
}

// The rewrite happens before the "0036" question. Answering OK stops the close, yet the file has
// already been rewritten.
TEST_F(AutoopeRewrite, IsWrittenBeforeTheEditedQuestionEvenWhenTheCloseIsCancelled) {
  prgope_frm* form = openAutomatic();
  rig.shared().edited = 1;
  rig.boxes.answer(kButtonOk);
  rig.click(form, "Command3D1(3)");
  EXPECT_TRUE(rig.isOpen("prgope_frm"));
  EXPECT_EQ(autoope(), "1\r\n" + path + "\r\n");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0036"});
}

// ------------------------------------------------------------------ the program file

class ProgramFileTest : public ::testing::Test {
 protected:
  ProgramFileTest() { form = rig.open(); }
  void saveAs(const std::string& path) {
    // Saving takes its target from CurrentFileName. The name is cleared again afterwards, so later
    // checks see it empty, as the run window leaves it.
    rig.app->core.CurrentFileName = path;
    form->Panel3D4->setText(QString::fromStdString(path));
    form->saveFileRoutine();
    rig.app->core.CurrentFileName.clear();
  }
  StepRig rig;
  prgope_frm* form = nullptr;
};

TEST_F(ProgramFileTest, SavesTheListingInCapitalsAndOpensItAgain) {
  // The source mixes CRLF, a bare CR, an empty line and a last line with no break.
  rig.openProgram(form, rig.programFile("lower.prg", "times(2)\r\n\r\nspn(100) fast\rmov(-5)"));
  rig.shared().edited = 1;
  saveAs(rig.file("saved.prg"));
  // The saved text is the capitalised listing with CRLF after every line, the last one included,
  // and with empty lines dropped. A successful save clears the edited mark.
  EXPECT_EQ(ReadFile(rig.file("saved.prg")), "TIMES(2)\r\nSPN(100) FAST\r\nMOV(-5)\r\n");
  EXPECT_EQ(rig.shared().edited, 0);
  EXPECT_TRUE(rig.messages().empty());

  rig.openProgram(form, rig.programFile("other.prg", "SPN(1)\r\n"));
  // Opening another file first shows that the listing, repeat count and steps really come from the
  // saved file.
  rig.openProgram(form, rig.file("saved.prg"));
  EXPECT_EQ(rig.listing(form), (std::vector<std::string>{"TIMES(2)", "SPN(100) FAST", "MOV(-5)"}));
  EXPECT_EQ(rig.shared().program.repeat, 2);
  EXPECT_EQ(rig.shared().program.steps.size(), 2u);
}

TEST_F(ProgramFileTest, AnEmptyListingIsSavedAsAnEmptyFile) {
  saveAs(rig.file("empty.prg"));
  EXPECT_EQ(ReadFile(rig.file("empty.prg")), "");
  EXPECT_TRUE(rig.messages().empty());
}

TEST_F(ProgramFileTest, AFailedSaveIsReportedAndKeepsTheEditedMark) {
  rig.openProgram(form, rig.programFile("p.prg", "SPN(1)\r\n"));
  rig.shared().edited = 1;
  // A missing folder makes the save fail; it is reported with "0039" and the edited mark is kept.
  saveAs(rig.file("no-such-folder/p.prg"));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.shared().edited, 1);
}

// A program file the user made read-only stays as it was: the save is reported and the
// listing still counts as edited.
TEST_F(ProgramFileTest, AReadOnlyFileIsReportedAndKeptWithTheEditedMark) {
  const std::string path = rig.programFile("kept.prg", "SPN(1)\r\n");
  // 0444 makes the file read-only for every user, so the save cannot open it for writing.
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  rig.openProgram(form, rig.programFile("other.prg", "TIMES(2)\r\nSPN(7)\r\n"));
  rig.shared().edited = 1;
  saveAs(path);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "75");
  EXPECT_EQ(rig.shared().edited, 1);
  EXPECT_EQ(ReadFile(path), "SPN(1)\r\n");
}

// A failed open leaves the listing, the steps and the repeat count from the previous file
// untouched.
TEST_F(ProgramFileTest, OpeningAMissingFileChangesNothing) {
  rig.openProgram(form, rig.programFile("p.prg", "TIMES(3)\r\nSPN(1)\r\n"));
  const StepProgram before = rig.shared().program;
  rig.openProgram(form, rig.file("missing.prg"));
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
  EXPECT_EQ(rig.listing(form), (std::vector<std::string>{"TIMES(3)", "SPN(1)"}));
  EXPECT_EQ(rig.shared().program.steps, before.steps);
  EXPECT_EQ(rig.shared().program.repeat, 3);
}

struct FileMessage {
  const char* text;
  const char* code;
  const char* detail;
  std::vector<std::string> listing;
};
class ProgramFileMessage : public ::testing::TestWithParam<FileMessage> {};

// Messages from opening a file use the exclamation-and-OK style, and the lines accepted before the
// stop stay listed.
TEST_P(ProgramFileMessage, IsShownAndTheAcceptedLinesAreListed) {
  StepRig rig;
  prgope_frm* form = rig.open();
  rig.openProgram(form, rig.programFile("m.prg", GetParam().text));
  ASSERT_EQ(rig.messages(), std::vector<std::string>{GetParam().code});
  EXPECT_EQ(rig.boxes.shown[0].detail, GetParam().detail);
  EXPECT_EQ(rig.boxes.shown[0].style, kStyleExclamationOk);
  EXPECT_EQ(rig.listing(form), GetParam().listing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProgramFileMessage,
    ::testing::Values(FileMessage{"SPN(1)\r\nspn(x)\r\nSPN(2)\r\n", "0015", "SPN(X)", {"SPN(1)"}},
                      FileMessage{"\r\n\r\n", "0023", "", {}},
                      FileMessage{"SPN(1)\r\nSYNC)(3\r\n", "0039", "5", {"SPN(1)"}},
                      FileMessage{"MOV(99999999999)\r\n", "0039", "6", {}}),
    test::CaseName());

// ------------------------------------------------------------------ the editor

class EditorTest : public ::testing::Test {
 protected:
  // Each editor test starts from a run window holding e.prg with TIMES(2) and SPN(100).
  EditorTest() {
    form = rig.open();
    rig.openProgram(form, rig.programFile("e.prg", "TIMES(2)\r\nSPN(100)\r\n"));
  }
  prgedit_frm* edit() {
    // An editor that has just closed itself goes first: until it has, it is the only editor.
    rig.settle();
    // The run window's Command3D1(2) opens the editor; settling afterwards lets it finish
    // appearing before the lookup.
    rig.click(form, "Command3D1(2)");
    rig.settle();
    return dynamic_cast<prgedit_frm*>(rig.windows.findWindow("prgedit_frm"));
  }
  // Sets the text through Latin-1, so each test byte becomes one character.
  void setText(prgedit_frm* editor, const char* text) { editor->Text1->setPlainText(QString::fromLatin1(text)); }
  StepRig rig;
  prgope_frm* form = nullptr;
};

TEST_F(EditorTest, OpensWithTheListingAndThePath) {
  prgedit_frm* editor = edit();
  ASSERT_NE(editor, nullptr);
  // The editor shows the listing joined with "\n", with a break after the last line. Opening it
  // already marks the listing as edited.
  EXPECT_EQ(editor->Text1->toPlainText().toStdString(), "TIMES(2)\nSPN(100)\n");
  EXPECT_EQ(editor->Panel3D4->text().toStdString(), rig.file("e.prg"));
  EXPECT_EQ(Caption(editor), "Step program editor");
  EXPECT_EQ(rig.app->core.CurrentFileName, "");
  EXPECT_EQ(rig.shared().edited, 1);
}

// The editor's Command3D1(3) compiles the text into the run window and closes the editor.
TEST_F(EditorTest, OkCompilesIntoTheRunWindowAndCloses) {
  prgedit_frm* editor = edit();
  setText(editor, "times(3)\nspn(7)\nmov(1)");  // the last line has no line break
  rig.click(editor, "Command3D1(3)");
  EXPECT_FALSE(rig.isOpen("prgedit_frm"));
  EXPECT_EQ(rig.listing(form), (std::vector<std::string>{"TIMES(3)", "SPN(7)", "MOV(1)"}));
  EXPECT_EQ(rig.shared().program.repeat, 3);
  EXPECT_TRUE(rig.messages().empty());
}

// The compile stops at the third line, the run window lists the two before it, and the editor
// keeps its text unchanged so it can be corrected.
TEST_F(EditorTest, ARefusedLineKeepsTheEditorOpenWithTheLinesBeforeItListed) {
  prgedit_frm* editor = edit();
  setText(editor, "SPN(1)\nSPN(2)\nspn(3\nSPN(4)\n");
  rig.click(editor, "Command3D1(3)");
  EXPECT_TRUE(rig.isOpen("prgedit_frm"));
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0015"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "SPN(3");
  EXPECT_EQ(rig.listing(form), (std::vector<std::string>{"SPN(1)", "SPN(2)"}));
  EXPECT_EQ(editor->Text1->toPlainText().toStdString(), "SPN(1)\nSPN(2)\nspn(3\nSPN(4)\n");
}

// The first edit compiles SPN(9). The second edit is cancelled with Command3D1(4), which discards
// SPN(8) and sets the edited mark back to 0. Closing the run window therefore closes it without a
// question.
TEST_F(EditorTest, CancelForgetsTheEditSoClosingAsksNothing) {
  prgedit_frm* editor = edit();
  setText(editor, "SPN(9)\n");
  rig.click(editor, "Command3D1(3)");
  editor = edit();
  setText(editor, "SPN(8)\n");
  rig.click(editor, "Command3D1(4)");
  EXPECT_FALSE(rig.isOpen("prgedit_frm"));
  EXPECT_EQ(rig.listing(form), std::vector<std::string>{"SPN(9)"});
  EXPECT_EQ(rig.shared().edited, 0);
  rig.click(form, "Command3D1(3)");
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
  EXPECT_TRUE(rig.messages().empty());
}

// Closing the editor through its frame compiles nothing and leaves the edited mark at 1.
TEST_F(EditorTest, TheCloseBoxKeepsTheListingAndTheEditedMark) {
  prgedit_frm* editor = edit();
  setText(editor, "SPN(8)\n");
  editor->frame()->close();
  EXPECT_FALSE(rig.isOpen("prgedit_frm"));
  EXPECT_EQ(rig.listing(form), (std::vector<std::string>{"TIMES(2)", "SPN(100)"}));
  EXPECT_EQ(rig.shared().edited, 1);
}

// File > Open over an edited listing asks "0036" first, as closing does: OK keeps the listing
// and opens nothing, Cancel opens the file, which is then what the listing holds, so closing
// asks nothing more. While the editor is still open its text may yet replace the listing.
struct OpenOverEditCase {
  std::string name;
  bool editorStaysOpen;
  int answer;
  std::vector<std::string> listing;
  bool closeAsks;
};

// Reuses the EditorTest setup, so every case starts with e.prg loaded in the run window.
class OpenOverAnEditedListing : public EditorTest, public ::testing::WithParamInterface<OpenOverEditCase> {};

TEST_P(OpenOverAnEditedListing, AsksFirst) {
  const OpenOverEditCase& c = GetParam();
  prgedit_frm* editor = edit();
  setText(editor, "SPN(9)\n");
  // Here OK compiles SPN(9) into the listing before the open is tried.
  if (!c.editorStaysOpen) {
    rig.click(editor, "Command3D1(3)");
    ASSERT_FALSE(rig.isOpen("prgedit_frm"));
  }
  ASSERT_EQ(rig.shared().edited, 1);
  // Cleared first, so the check below sees only what this open did.
  rig.app->core.OpenChangedWindow = false;
  rig.boxes.answer(c.answer);
  rig.openProgram(form, rig.programFile("other.prg", "SPN(1)\r\nMOV(2)\r\n"));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0036"});
  EXPECT_EQ(rig.listing(form), c.listing);
  // The File menu puts the previous name back after an open that changed nothing.
  EXPECT_EQ(rig.app->core.OpenChangedWindow, c.answer == kButtonCancel);

  // With the editor still open, the edited mark survives the Cancel, so closing the run window
  // still asks.
  if (c.editorStaysOpen) dynamic_cast<prgedit_frm*>(rig.windows.findWindow("prgedit_frm"))->frame()->close();
  rig.boxes.clear();
  // Cancel at the closing question lets the close go ahead.
  rig.boxes.answer(kButtonCancel);
  rig.click(form, "Command3D1(3)");
  EXPECT_FALSE(rig.isOpen("prgope_frm"));
  EXPECT_EQ(rig.messages(), c.closeAsks ? std::vector<std::string>{"0036"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Answers, OpenOverAnEditedListing,
    ::testing::Values(OpenOverEditCase{"OkKeepsTheListing", false, kButtonOk, {"SPN(9)"}, true},
                      OpenOverEditCase{"CancelOpensTheFile", false, kButtonCancel, {"SPN(1)", "MOV(2)"}, false},
                      OpenOverEditCase{"CancelWithTheEditorOpen", true, kButtonCancel, {"SPN(1)", "MOV(2)"}, true}),
    [](const auto& info) { return info.param.name; });

// On the editor, Command3D1(0) copies, Command3D1(1) pastes and Command3D1(2) cuts. A copy with
// nothing selected empties the clipboard rather than leaving "stale".
TEST_F(EditorTest, CopyCutAndPasteGoThroughTheClipboard) {
  prgedit_frm* editor = edit();
  QClipboard* clipboard = QApplication::clipboard();
  clipboard->setText("stale");
  rig.click(editor, "Command3D1(0)");  // nothing selected
  EXPECT_EQ(clipboard->text(), "");

  QTextCursor cursor = editor->Text1->textCursor();
  cursor.setPosition(0);
  cursor.setPosition(9, QTextCursor::KeepAnchor);  // "TIMES(2)" and its line break
  editor->Text1->setTextCursor(cursor);
  rig.click(editor, "Command3D1(2)");
  EXPECT_EQ(clipboard->text(), "TIMES(2)\n");
  EXPECT_EQ(editor->Text1->toPlainText(), "SPN(100)\n");

  cursor = editor->Text1->textCursor();
  cursor.movePosition(QTextCursor::End);
  editor->Text1->setTextCursor(cursor);
  // Pasting at the end appends the cut line; the cursor then has no selection, so the last copy
  // empties the clipboard again.
  rig.click(editor, "Command3D1(1)");
  EXPECT_EQ(editor->Text1->toPlainText(), "SPN(100)\nTIMES(2)\n");
  rig.click(editor, "Command3D1(0)");
  EXPECT_EQ(clipboard->text(), "");
}

// ------------------------------------------------------------------ the printout

using test::Word;

// Skipped when pdftotext is missing, since the words and their positions are read from the printed
// PDF.
TEST(StepPrintout, PrintsTheTitleARuleAndTheListingAtTheLeftEdge) {
  if (!test::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
  StepRig rig;
  prgope_frm* form = rig.open();
  rig.openProgram(form, rig.programFile("print.prg", "TIMES(2)\r\nSPN(100)\r\nMOV(-5)\r\n"));
  form->Panel3D4->setText("p1.prg");
  form->printRoutine();
  ASSERT_EQ(rig.printer.files.size(), 1u);
  // The busy indicator must be released after printing.
  EXPECT_EQ(rig.busy.depth, 0);
  const std::vector<Word> words = test::PdfWords(rig.printer.files[0]);
  const std::vector<std::string> expected = {"Program", "file:", "p1.prg", std::string(39, '-'),
                                             "TIMES(2)", "SPN(100)", "MOV(-5)"};
  ASSERT_EQ(words.size(), expected.size());
  // 10 mm is 10 / 25.4 × 72 ≈ 28.35 points.
  const double margin = 10 / 25.4 * 72;  // the printer's page margin, in points
  for (std::size_t i = 0; i < words.size(); ++i) EXPECT_EQ(words[i].text, expected[i]);
  // Line 1 holds the title; every later line starts at the left edge, one line lower.
  EXPECT_NEAR(words[0].xMin, margin, 1.5);
  // The path shares the title's line and stands to the right of "file:".
  EXPECT_NEAR(words[2].yMin, words[0].yMin, 0.5);
  EXPECT_GT(words[2].xMin, words[1].xMin);
  double y = words[2].yMin;
  for (std::size_t i = 3; i < words.size(); ++i) {
    EXPECT_NEAR(words[i].xMin, margin, 1.5) << words[i].text;
    EXPECT_GT(words[i].yMin, y + 10) << words[i].text;  // 12-point lines
    EXPECT_LT(words[i].yMin, y + 20) << words[i].text;
    y = words[i].yMin;
  }
}

// The registry name is given in Japanese, and the embedded font must be the matching installed
// family; the test is skipped when either tool or font is missing.
TEST(StepPrintout, IsSetInTheFaceTheRegistryNamesInJapanese) {
  if (!test::PdfFontsAvailable()) GTEST_SKIP() << "pdffonts is not installed";
  if (!QFontDatabase::families().contains("IPAPGothic")) GTEST_SKIP() << "IPAPGothic is not installed";
  StepRig rig;
  rig.app->core.SystemFontName = QString::fromUtf8("IPA Pゴシック");
  prgope_frm* form = rig.open();
  rig.openProgram(form, rig.programFile("print.prg", "SPN(100)\r\n"));
  form->printRoutine();
  ASSERT_EQ(rig.printer.files.size(), 1u);
  EXPECT_EQ(test::PdfFonts(rig.printer.files[0]), std::vector<std::string>{"IPAPGothic"});
}

// A printer that takes the whole document and then cannot produce it.
class UnfinishedPrinter : public Printer {
 public:
  explicit UnfinishedPrinter(std::string path) : path_(std::move(path)) {}
  std::unique_ptr<PrintJob> start(const QString&) override { return std::make_unique<Job>(path_); }

 private:
  struct Job : PrintJob {
    explicit Job(const std::string& path) : writer(QString::fromStdString(path)) {}
    QPagedPaintDevice* device() override { return &writer; }
    bool finish() override { return false; }
    // The job owns the writer, and device() lends it out only for the job's lifetime.
    QPdfWriter writer;
  };
  std::string path_;
};

// The failed finish surfaces as kDeviceUnavailable, and the busy indicator is still released.
TEST(StepPrintout, ADocumentThatCannotBeProducedIsAFailure) {
  StepRig rig;
  UnfinishedPrinter printer(rig.file("unfinished.pdf"));
  rig.app->platform.printer = &printer;
  prgope_frm* form = rig.open();
  rig.openProgram(form, rig.programFile("p.prg", "SPN(1)\r\n"));
  EXPECT_EQ(test::FailureOf([&] { form->printRoutine(); }), kDeviceUnavailable);
  EXPECT_EQ(rig.busy.depth, 0);
}

// ------------------------------------------------------------------ with the main window

TEST(StepProgramsWithTheMainWindow, StartUpOpensTheRunWindowAndTheFileMenuActsOnIt) {
  test::Rig rig(5);
  rig.port.close();
  rig.app->core = CoreState{};
  // The registry value is the installation path without its last character.
  rig.registry.set(kInstallationKey, "SystemFilePath", rig.install().substr(0, rig.install().size() - 1));
  WriteFile(rig.file("sysfix.dat"), "05\r\n01\r\n01\r\n00\r\n");
  const std::string program = rig.install() + "start.prg";
  WriteFile(program, "SPN(5)\r\n");
  WriteFile(rig.file("autoope.dat"), "1\r\n" + program + "\r\n");
  auto& factories = rig.app->state<WindowFactories>();
  // Both sets of window factories must be registered before Main, or the run window could not be
  // created at startup.
  RegisterCoreWindows(factories);
  RegisterStepProgramWindows(factories);
  StartupOutcome out = Main(*rig.app);
  // Lets queued events run so the windows opened during startup exist before they are looked up.
  QApplication::processEvents();
  ASSERT_NE(out.main, nullptr);
  auto* form = dynamic_cast<prgope_frm*>(out.main->windows().findWindow("prgope_frm"));
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(form->List1->count(), 1);
  EXPECT_TRUE(out.main->itemEnabled(1, 1));

  // The file dialog hands back copy.prg; item (1,1) saves the run window's listing there.
  rig.fileDialog.next = rig.install() + "copy.prg";
  out.main->submenu_Click(1, 1);
  EXPECT_EQ(ReadFile(rig.install() + "copy.prg"), "SPN(5)\r\n");
  EXPECT_EQ(rig.fileDialog.requests.back().filter, "*.prg|*.prg|All File|*.*");
  // The run window takes the new path, while CurrentFileName is put back to empty.
  EXPECT_EQ(form->Panel3D4->text().toStdString(), rig.install() + "copy.prg");
  EXPECT_EQ(rig.app->core.CurrentFileName, "");
  // Closes every window before detaching the main window and menus from the app.
  out.main->windows().closeAll();
  rig.app->windows = nullptr;
  rig.app->menus = nullptr;
}

}  // namespace
}  // namespace tavrin
