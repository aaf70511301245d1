// The program-set file: saving, loading, the question before closing, and the printout.
#include "programs/point_set_file.h"

#include <gtest/gtest.h>

#include <QLineEdit>

#include "platform/failure.h"
#include "platform/message_boxes.h"
#include "programs/point_compiler.h"
#include "programs/prgope2_frm.h"
#include "tests/programs/point_rig.h"
#include "tests/support/cases.h"
#include "tests/support/pdf_words.h"

namespace tavrin {
namespace {

// STOP is the word a STOP line compiles to; tests compare stored program words against it.
constexpr StepWord STOP = kStopWord;

class SetFileTest : public ::testing::Test {
 protected:
  PointProgramState& s() { return PointPrograms(*rig.app); }
  std::string path(const std::string& name = "set.pgf") { return rig.file(name); }
  // Runs a file routine as the File menu does.
  void withFile(const std::string& file, void (*routine)(App&)) {
    // The set-file routines take only the App, so the file name reaches them through
    // core.CurrentFileName; it is cleared afterwards so no later step sees it.
    rig.app->core.CurrentFileName = file;
    routine(*rig.app);
    rig.app->core.CurrentFileName.clear();
  }
  // Writes the content to the default set.pgf and loads that file.
  void load(const std::string& content) {
    test::WriteFile(path(), content);
    withFile(path(), LoadProgramSetFile);
  }
  // CompileProgram returns -1 on success and 0 on a refused line, as in
  // SavingKeepsTheWordsOfEveryProgram, so a bad test text stops the test here.
  void apply(int n, const std::string& text) {
    s().ProgramStore[n].WorkText = text;
    ASSERT_EQ(CompileProgram(*rig.app, n), -1);
  }
  // One text per program, in store order, so the whole set can be compared in a single
  // expectation.
  std::vector<std::string> texts() {
    std::vector<std::string> t;
    for (const ProgramRecord& p : s().ProgramStore) t.push_back(p.Text);
    return t;
  }
  test::PointRig rig;
};

// With nothing applied, each program is written as one STOP line, and a successful save takes
// ProgramsEdited from -1 to 0.
TEST_F(SetFileTest, EightEmptyProgramsAreEightStopLines) {
  s().ProgramsEdited = -1;
  withFile(path(), SaveProgramSetFile);
  EXPECT_EQ(test::ReadFile(path()), "STOP\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\n");
  EXPECT_EQ(s().ProgramsEdited, 0);
  EXPECT_TRUE(rig.messages().empty());
}

TEST_F(SetFileTest, SavedProgramsLoadBackAsTheyWere) {
  apply(0, "SPN(100)\r\nSTC(20)\r\nMOV(-10)\r\n");
  apply(5, "TIMES(3)\r\nTIM(R2)\r\nSTOP\r\n");
  withFile(path(), SaveProgramSetFile);
  const auto savedTexts = texts();
  // A copy of the store is taken before ResetProgramStore, so equal words after loading prove they
  // came from the file.
  const auto savedWords = s().ProgramStore;
  ResetProgramStore(*rig.app);
  // Setting ProgramsEdited to -1 first shows that a successful load clears it, just as a save
  // does.
  s().ProgramsEdited = -1;
  withFile(path(), LoadProgramSetFile);
  EXPECT_EQ(texts(), savedTexts);
  for (int n = 0; n < kProgramCount; ++n) EXPECT_EQ(s().ProgramStore[n].Words, savedWords[n].Words) << n;
  EXPECT_EQ(s().ProgramsEdited, 0);
  EXPECT_EQ(s().ProgramSetFileName, path());
  EXPECT_TRUE(rig.messages().empty());
}

struct LoadCase {
  std::string file;
  std::vector<std::string> texts;  // programs 1 to 8; missing ones empty
  std::vector<std::string> errors;  // of program 2
};

class LoadTest : public SetFileTest, public ::testing::WithParamInterface<LoadCase> {};

TEST_P(LoadTest, SplitsTheFileAtEachStop) {
  const LoadCase& c = GetParam();
  load(c.file);
  std::vector<std::string> expected = c.texts;
  // Programs the file does not reach are expected to hold only the STOP line.
  expected.resize(kProgramCount, "STOP\r\n");
  EXPECT_EQ(texts(), expected);
  EXPECT_EQ(rig.errors(1), c.errors);
  EXPECT_TRUE(rig.messages().empty());
}

// The last case also shows that lone LF line ends come back as CR LF.
INSTANTIATE_TEST_SUITE_P(
    Files, LoadTest,
    ::testing::Values(
        // A file that ends before its STOP: the STOP is added.
        LoadCase{"TIM(10)\r\n", {"TIM(10)\r\nSTOP\r\n"}, {}},
        // A raw line keeps its blank before "(": refused, but the text is kept.
        LoadCase{"STOP\r\nmov (5)\r\nTIM(1)\r\nSTOP\r\n", {"STOP\r\n", "mov (5)\r\nTIM(1)\r\nSTOP\r\n"}, {"1:0077", "1:0078", "1:0068"}},
        // No accepted line and no STOP: an empty program.
        LoadCase{"STOP\r\nFOO\r\n\r\n", {"STOP\r\n", "STOP\r\n"}, {"1:0065"}},
        // Blank lines after a STOP start the next program.
        LoadCase{"TIM(1)\r\nSTOP\r\n\r\nTIM(2)\r\nSTOP\r\n", {"TIM(1)\r\nSTOP\r\n", "\r\nTIM(2)\r\nSTOP\r\n"}, {}},
        // A ninth program is ignored.
        LoadCase{"T(1)\nSTOP\nSTOP\nSTOP\nSTOP\nSTOP\nSTOP\nSTOP\nTIM(8)\nSTOP\nTIM(9)\nSTOP\n",
                 {"T(1)\r\nSTOP\r\n", "STOP\r\n", "STOP\r\n", "STOP\r\n", "STOP\r\n", "STOP\r\n", "STOP\r\n", "TIM(8)\r\nSTOP\r\n"}, {}}),
    test::CaseName());

TEST_F(SetFileTest, LoadedWordsSkipRefusedLines) {
  load("STOP\r\nmov (5)\r\nTIM(1)\r\nSTOP\r\n");
  // The refused "mov (5)" line gets no word, so the TIM(1) line's word is first and the STOP word
  // comes right after it.
  EXPECT_EQ(s().ProgramStore[1].Words[0], 0x02000001u);
  EXPECT_EQ(s().ProgramStore[1].Words[1], STOP);
}

// "FOO" is refused in program 1, and "BAR" with no STOP after it becomes program 2, so both get
// the same one-entry list.
TEST_F(SetFileTest, TheErrorListComesUpOnlyWhenALineFollowsTheStop) {
  auto* form = rig.show<prgope2_frm>("prgope2_frm");
  ASSERT_NE(form, nullptr);
  load("FOO\r\nSTOP\r\nBAR\r\n");
  rig.flush();
  EXPECT_EQ(rig.errors(0), std::vector<std::string>{"1:0065"});
  EXPECT_EQ(rig.errors(1), std::vector<std::string>{"1:0065"});
  // Program 1's editor opened to show its list; program 2's waits for the user.
  ASSERT_TRUE(EditorIsOpen(*rig.app, 0));
  EXPECT_FALSE(EditorIsOpen(*rig.app, 1));
  EXPECT_EQ(EditorText(*rig.app, 0), "FOO\r\nSTOP\r\n");
  EXPECT_FALSE(EditorHasUnappliedEdits(*rig.app, 0));
  prgedit2_frm* second = ShowEditor(*rig.app, 1);
  ASSERT_NE(second, nullptr);
  // Program 2's list is already filled with one entry, but it stays hidden when its editor is
  // opened afterwards.
  EXPECT_EQ(second->List1->count(), 1);
  EXPECT_TRUE(second->List1->isHidden());
}

// An open editor with an unapplied edit is overwritten by the loaded text; its apply button is
// disabled and its panel names the loaded file.
TEST_F(SetFileTest, LoadingFillsTheOpenEditors) {
  auto* form = rig.show<prgope2_frm>("prgope2_frm");
  prgedit2_frm* e = ShowEditor(*rig.app, 2);
  e->Text1->setPlainText("TIM(1)");
  s().ProgramsEdited = -1;
  form->Panel3D2->setText(QString::fromStdString(path()));
  load("STOP\r\nSTOP\r\nTIM(3)\r\nSTOP\r\n");
  EXPECT_EQ(e->text(), "TIM(3)\r\nSTOP\r\n");
  EXPECT_FALSE(e->applyEnabled());
  EXPECT_EQ(e->Panel3D3->text().toStdString(), path());
  EXPECT_EQ(s().ProgramsEdited, 0);
}

TEST_F(SetFileTest, AFailedLoadKeepsTheAppliedPrograms) {
  apply(0, "TIM(5)\r\n");
  std::string lines;
  // Sixty-one lines in one program are too many, so the load fails before any program is replaced.
  for (int i = 0; i < 61; ++i) lines += "TIM(1)\r\n";
  load(lines);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0012"});
  // The detail quotes the path and a failure number: 9 here, and 53 below for a file that does not
  // exist.
  EXPECT_EQ(rig.boxes.shown[0].detail, "'" + path() + "' (9)");
  EXPECT_EQ(rig.boxes.shown[0].style, 0);
  EXPECT_EQ(s().ProgramStore[0].Text, "TIM(5)\r\nSTOP\r\n");

  rig.boxes.clear();
  withFile(path("missing.pgf"), LoadProgramSetFile);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0012"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "'" + path("missing.pgf") + "' (53)");
  // After both failures, program 1 still holds the word of its applied TIM(5).
  EXPECT_EQ(s().ProgramStore[0].Words[0], 0x02000005u);
}

TEST_F(SetFileTest, SavingKeepsTheWordsOfEveryProgram) {
  apply(0, "TIM(5)\r\n");
  s().ProgramStore[0].WorkText = "TIM(6)\r\nFOO\r\n";
  // The failed compile touches only WorkText and the work words; saving still writes the applied
  // text, and its first 14 characters, "TIM(5)\r\n" plus "STOP\r\n", are program 1's.
  ASSERT_EQ(CompileProgram(*rig.app, 0), 0);  // leaves a partial result in the work words
  withFile(path(), SaveProgramSetFile);
  EXPECT_EQ(s().ProgramStore[0].Text, "TIM(5)\r\nSTOP\r\n");
  EXPECT_EQ(s().ProgramStore[0].Words[0], 0x02000005u);
  EXPECT_EQ(s().ProgramStore[1].Words[0], STOP);
  EXPECT_EQ(test::ReadFile(path()).substr(0, 14), "TIM(5)\r\nSTOP\r\n");
}

TEST_F(SetFileTest, AFailedSaveAppliesNothingAndStaysEdited) {
  s().ProgramsEdited = -1;
  // The folder does not exist, so opening the file fails; the message uses kStyleStopOk and the
  // set stays marked edited at -1.
  withFile(path("no-such-folder/set.pgf"), SaveProgramSetFile);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0012"});
  EXPECT_EQ(rig.boxes.shown[0].style, kStyleStopOk);
  EXPECT_EQ(s().ProgramsEdited, -1);
}

TEST_F(SetFileTest, UnappliedEditsWithoutStopRunOnIntoTheNextProgram) {
  rig.show<prgope2_frm>("prgope2_frm");
  apply(1, "TIM(2)\r\n");
  // The editor text has no STOP, so the saved lines of program 1 run into program 2's. The 22
  // checked characters are 8 + 8 + 6. Reading the file back then yields one program, and program 2
  // gets only STOP.
  ShowEditor(*rig.app, 0)->Text1->setPlainText("TIM(1)");
  withFile(path(), SaveProgramSetFile);
  EXPECT_EQ(test::ReadFile(path()).substr(0, 22), "TIM(1)\r\nTIM(2)\r\nSTOP\r\n");
  // Saving also applies the editor's edit, so nothing is left unapplied.
  EXPECT_FALSE(EditorHasUnappliedEdits(*rig.app, 0));
  load(test::ReadFile(path()));
  EXPECT_EQ(s().ProgramStore[0].Text, "TIM(1)\r\nTIM(2)\r\nSTOP\r\n");
  EXPECT_EQ(s().ProgramStore[1].Text, "STOP\r\n");
}

struct AskCase {
  bool edited;
  std::vector<int> answers;
  // A non-empty value makes the dialog return path(), an empty value returns an empty name, and
  // nullopt cancels the dialog.
  std::optional<std::string> dialog;  // the file chosen; nullopt: cancelled
  int result;
  bool saved;
};

class AskSaveTest : public SetFileTest, public ::testing::WithParamInterface<AskCase> {};

TEST_P(AskSaveTest, AnswersAsTheUserChose) {
  const AskCase& c = GetParam();
  s().ProgramsEdited = c.edited ? -1 : 0;
  for (int a : c.answers) rig.boxes.answer(a);
  rig.fileDialog.next = c.dialog ? std::optional<std::string>(c.dialog->empty() ? "" : path()) : std::nullopt;
  // Per case: unedited gives kButtonNo with no question; No and Cancel pass through unchanged; Yes
  // with a cancelled dialog gives kButtonCancel; Yes with an empty name gives 0; Yes with a file
  // gives kButtonYes.
  EXPECT_EQ(AskSaveProgramEdits(*rig.app), c.result);
  EXPECT_EQ(rig.messages(), c.edited ? std::vector<std::string>{"0075"} : std::vector<std::string>{});
  struct stat st {};
  // Whether the file exists afterwards shows whether a save happened.
  EXPECT_EQ(stat(path().c_str(), &st) == 0, c.saved);
  if (c.saved) {
    // A save chosen through the dialog leaves CurrentFileName at the chosen path.
    EXPECT_EQ(rig.app->core.CurrentFileName, path());
    ASSERT_EQ(rig.fileDialog.requests.size(), 1u);
    EXPECT_EQ(rig.fileDialog.requests[0].filter, "*.pgf|*.pgf|All File|*.*");
    EXPECT_TRUE(rig.fileDialog.requests[0].save);
  }
}

INSTANTIATE_TEST_SUITE_P(Answers, AskSaveTest,
                         ::testing::Values(AskCase{false, {}, std::string("x"), kButtonNo, false},
                                           AskCase{true, {kButtonNo}, std::string("x"), kButtonNo, false},
                                           AskCase{true, {kButtonCancel}, std::string("x"), kButtonCancel, false},
                                           AskCase{true, {kButtonYes}, std::nullopt, kButtonCancel, false},
                                           AskCase{true, {kButtonYes}, std::string(""), 0, false},
                                           AskCase{true, {kButtonYes}, std::string("x"), kButtonYes, true}),
                         test::CaseName());

TEST_F(SetFileTest, AFailedSaveOnClosingCancelsTheClose) {
  s().ProgramsEdited = -1;
  rig.app->core.CurrentFileName = path("no-such-folder/set.pgf");
  // With CurrentFileName already set, no dialog is shown; the save into a missing folder fails
  // with 0012 after the 0075 question, and kButtonCancel stops the close.
  EXPECT_EQ(AskSaveProgramEdits(*rig.app), kButtonCancel);
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0075", "0012"}));
  EXPECT_TRUE(rig.fileDialog.requests.empty());
}

using test::PdfWords;
using test::Word;

// Keeps every word whose text matches exactly, in the order PdfWords returned them.
std::vector<Word> Find(const std::vector<Word>& words, const std::string& text) {
  std::vector<Word> found;
  for (const Word& w : words)
    if (w.text == text) found.push_back(w);
  return found;
}

TEST_F(SetFileTest, ThePrintoutShowsTheProgramsSideBySide) {
  if (!test::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
  apply(0, "SPN(100)\r\nSTC(20)\r\nMOV(10)\r\n");
  apply(2, "TIM(5)\r\n");
  PrintProgramSet(*rig.app, "");
  ASSERT_TRUE(rig.messages().empty());
  ASSERT_EQ(rig.printer.files.size(), 1u);
  const std::vector<Word> words = PdfWords(rig.printer.files[0]);
  ASSERT_FALSE(words.empty());
  // An empty name prints as <Untitled>; the extracted text carries the angle brackets as HTML
  // entities.
  ASSERT_EQ(Find(words, "&lt;Untitled&gt;").size(), 1u);
  const Word title = Find(words, "Name:")[0];
  // The top at 800 twips (40 points) below the printable area's top, 10 mm below the page's.
  EXPECT_NEAR(title.yMin, 28.35 + 40, 4);

  // Column n begins 40 twips after its edge x(n) = (page width - 400) * n / 8 + 200; the
  // printable width of the test's A4 page is 190 mm.
  const double width = 190 / 25.4 * 1440;
  // Twips are divided by 20 to get points, and 28.35 points (10 mm) is the left margin. For
  // example, width is about 10771.65, so column(0) = 28.35 + 240/20 = 40.35, and column(1) = 28.35
  // + (10371.65/8 + 240)/20, which is about 105.17.
  auto column = [&](int n) { return 28.35 + ((width - 400) * n / 8 + 240) / 20; };

  // The headings on one line, each in its column. The columns are narrow: a heading runs
  // up to the next one, which pdftotext then reads as one word ("No.1Program").
  const Word first = Find(words, "Program")[0];
  EXPECT_NEAR(first.xMin, column(0), 1);
  EXPECT_GT(first.yMin, title.yMin + 10);
  for (int n = 1; n <= 8; ++n) {
    int found = 0;
    for (const Word& w : words)
      if (w.text.rfind("No." + std::to_string(n), 0) == 0) {
        ++found;
        EXPECT_NEAR(w.yMin, first.yMin, 0.5);
        EXPECT_GT(w.xMin, column(n - 1));
        EXPECT_LT(w.xMin, column(n));
      }
    EXPECT_EQ(found, 1) << n;
  }

  // Program 1's lines one under the other in column 1, program 3 in column 3, "(None)"
  // in the other six.
  const Word spn = Find(words, "SPN(100)")[0], stc = Find(words, "STC(20)")[0], mov = Find(words, "MOV(10)")[0];
  EXPECT_NEAR(spn.xMin, column(0), 1);
  EXPECT_NEAR(stc.xMin, column(0), 1);
  // Each line sits more than 8 points below the one before, so the lines are stacked, not placed
  // side by side.
  EXPECT_GT(spn.yMin, first.yMin + 10);
  EXPECT_GT(stc.yMin, spn.yMin + 8);
  EXPECT_GT(mov.yMin, stc.yMin + 8);
  const Word tim = Find(words, "TIM(5)")[0];
  // Program 3's first line is on the same row as program 1's first line, in the third column.
  EXPECT_NEAR(tim.yMin, spn.yMin, 0.5);
  EXPECT_NEAR(tim.xMin, column(2), 1);
  const auto none = Find(words, "(None)");
  // The six "(None)" words are matched in extraction order against the columns of programs 2 and 4
  // to 8.
  ASSERT_EQ(none.size(), 6u);
  const int emptyColumns[6] = {1, 3, 4, 5, 6, 7};
  for (int i = 0; i < 6; ++i) {
    EXPECT_NEAR(none[i].xMin, column(emptyColumns[i]), 1);
    EXPECT_NEAR(none[i].yMin, spn.yMin, 0.5);
  }
  // Only programs 1 and 3 print their STOP line; an empty program prints "(None)" instead.
  EXPECT_EQ(Find(words, "STOP").size(), 2u);
}

TEST_F(SetFileTest, ThePrintoutNamesTheFile) {
  if (!test::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
  PrintProgramSet(*rig.app, "/data/line.pgf");
  const std::vector<Word> words = PdfWords(rig.printer.files.at(0));
  EXPECT_EQ(Find(words, "/data/line.pgf").size(), 1u);
  // With nothing applied, all eight programs print "(None)".
  EXPECT_EQ(Find(words, "(None)").size(), 8u);
}

// The printout shows what the editors show: an edit not yet applied prints its own lines, or
// "(None)" when it leaves the program without a step.
TEST_F(SetFileTest, ThePrintoutTakesTheEditsNotYetApplied) {
  if (!test::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
  rig.show<prgope2_frm>("prgope2_frm");
  apply(0, "SPN(100)\r\nSTC(20)\r\n");
  // The lowercase "stop" leaves program 1 with no step, so it prints "(None)", and the applied
  // SPN(100) disappears from the printout.
  ShowEditor(*rig.app, 0)->Text1->setPlainText("\nstop\n");
  ShowEditor(*rig.app, 1)->Text1->setPlainText("TIM(9)");
  PrintProgramSet(*rig.app, "");
  const std::vector<Word> words = PdfWords(rig.printer.files.at(0));
  EXPECT_TRUE(Find(words, "SPN(100)").empty());
  EXPECT_EQ(Find(words, "TIM(9)").size(), 1u);
  // Seven "(None)": every program except program 2, which prints its unapplied TIM(9).
  EXPECT_EQ(Find(words, "(None)").size(), 7u);
}

class FailingPrinter : public Printer {
 public:
  // Every print job fails at start, which exercises the printout's failure path.
  std::unique_ptr<PrintJob> start(const QString&) override { throw RuntimeFailure(kDeviceUnavailable, "offline"); }
};

TEST_F(SetFileTest, APrinterFailureSaysPrintError) {
  FailingPrinter failing;
  rig.app->platform.printer = &failing;
  rig.show<prgope2_frm>("prgope2_frm");
  ShowEditor(*rig.app, 0)->Text1->setPlainText("TIM(4)");
  PrintProgramSet(*rig.app, "");
  ASSERT_EQ(rig.boxes.shown.size(), 1u);
  EXPECT_EQ(rig.boxes.shown[0].text, "Print Error!");
  EXPECT_EQ(rig.boxes.shown[0].style, 0);
  // The committed texts are the only change.
  EXPECT_EQ(s().ProgramStore[0].WorkText, "TIM(4)\r\n");
  EXPECT_EQ(s().ProgramStore[0].Text, "STOP\r\n");
  // The rig's printer is put back before the local FailingPrinter goes out of scope, so the rig
  // never keeps a pointer to it.
  rig.app->platform.printer = &rig.printer;
}

}  // namespace
}  // namespace tavrin
