// What the point-program editors show is what the program store holds: a read of a damaged
// memory empties the store and every open editor with it, so that Write All and Save As then
// take exactly what the editors show.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPointer>
#include <array>

#include "platform/cp932.h"
#include "platform/message_boxes.h"
#include "programs/point_transfer.h"
#include "programs/prgope2_frm.h"
#include "programs/prgope3_frm.h"
#include "programs/prgtest_frm.h"
#include "tests/programs/point_rig.h"
#include "tests/support/pdf_words.h"

namespace tavrin {
namespace {

constexpr StepWord STOP = kStopWord;
constexpr StepWord SPN100 = 0x20000064, MOV10 = 0x2400000A;

// File > Open of a program-set file of the installation folder in the program-data window.
void OpenSet(test::PointRig& rig, prgope2_frm* data, const std::string& name) {
  rig.app->core.CurrentFileName = rig.file(name);
  data->Panel3D2->setText(QString::fromStdString(rig.file(name)));
  data->openFileRoutine();
  rig.app->core.CurrentFileName.clear();
  rig.flush();
}

// The editor of program n, opened from the program-data window.
prgedit2_frm* EditProgram(test::PointRig& rig, prgope2_frm* data, int n) {
  data->Combo1->setCurrentIndex(n);
  rig.click(data, "Command3D1(2)");
  for (prgedit2_frm* e : rig.area->findChildren<prgedit2_frm*>())
    if (e->EditorIndex == n && e->isOpen()) return e;
  return nullptr;
}

enum class Reader { Monitor, ReadAll };
enum class Finish { WriteAll, SaveAs };

struct DamagedCase {
  std::string name;
  Reader reader;
  Finish finish;
};

class DamagedMemoryWithEditorsOpen : public ::testing::TestWithParam<DamagedCase> {
 protected:
  DamagedMemoryWithEditorsOpen() {
    rig.memory().statusWord = 0x00000006;  // the program test's pattern bit and devices
    rig.memory().selectedProgram = 0;
    data = rig.show<prgope2_frm>("prgope2_frm");
    // A set opened from a file: program 1 TIM(7), program 3 TIM(3).
    test::WriteFile(rig.file("set.pgf"), "TIM(7)\r\nSTOP\r\nSTOP\r\nTIM(3)\r\nSTOP\r\n");
    OpenSet(rig, data, "set.pgf");
  }
  prgedit2_frm* edit(int n) { return EditProgram(rig, data, n); }
  // What the user sees of program n: its open editor's text, else what an editor would open
  // with.
  std::string shown(int n) {
    return EditorIsOpen(*rig.app, n) ? EditorText(*rig.app, n) : rig.program(n).Text;
  }
  void readDamagedMemory(Reader reader) {
    if (reader == Reader::ReadAll) {
      rig.click(data, "Command3D1(0)");
      return;
    }
    QPointer<prgtest_frm> test = rig.show<prgtest_frm>("prgtest_frm");
    ASSERT_TRUE(test);
    ASSERT_EQ(rig.messages(), std::vector<std::string>{"0102"});  // the program test's warning
    rig.boxes.clear();
    test->Timer1->stop();
    rig.click(test, "Command3D1(1)");
    auto* monitor = dynamic_cast<prgope3_frm*>(rig.windows.findWindow("prgope3_frm"));
    ASSERT_TRUE(monitor);
    monitor->Timer1->stop();
    rig.click(test, "Command3D1(0)");  // the program test closes with its monitor
    ASSERT_FALSE(rig.isOpen("prgope3_frm"));
  }
  test::PointRig rig;
  QPointer<prgope2_frm> data;
};

TEST_P(DamagedMemoryWithEditorsOpen, WriteAllAndSaveAsTakeWhatTheEditorsShow) {
  const DamagedCase& c = GetParam();
  prgedit2_frm* one = edit(0);
  prgedit2_frm* three = edit(2);
  ASSERT_TRUE(one && three);
  ASSERT_EQ(one->text(), "TIM(7)\r\nSTOP\r\n");
  ASSERT_FALSE(one->applyEnabled());

  rig.memory().storePrograms({{SPN100, MOV10, STOP}});
  rig.memory().memory[63] ^= 1;
  readDamagedMemory(c.reader);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0086"});

  // The store is empty, and so is every open editor, with nothing to apply.
  for (prgedit2_frm* e : {one, three}) {
    EXPECT_EQ(e->text(), "STOP\r\n") << e->EditorIndex;
    EXPECT_FALSE(e->applyEnabled()) << e->EditorIndex;
  }
  for (int n = 0; n < kProgramCount; ++n) EXPECT_EQ(shown(n), "STOP\r\n") << n;
  EXPECT_FALSE(AnyProgramEdited(*rig.app));
  // The damaged memory stays on offer for reference.
  EXPECT_TRUE(EditorIsOpen(*rig.app, kCombinedListing));

  // The user types a program into editor 3 and does not apply it.
  three->Text1->setPlainText("TIM(3)\nSTOP\n");
  ASSERT_TRUE(three->applyEnabled());
  std::string expected;
  for (int n = 0; n < kProgramCount; ++n) expected += shown(n);
  rig.boxes.clear();

  if (c.finish == Finish::WriteAll) {
    rig.click(data, "Command3D1(1)");
    ASSERT_EQ(rig.messages(), (std::vector<std::string>{"0089", "0080"}));
    // Read back without touching the programs in memory: the amplifier holds what was shown,
    // under a checksum that matches.
    ProgramMemoryTransfer check(*rig.app, ProgramMemoryTransfer::Variant::ProgramData);
    check.commands = LoadProgramWindowCommands(*rig.app);
    check.CompareMode = -1;
    check.ReadAllPrograms();
    EXPECT_EQ(check.ChecksumMismatch, 0);
    std::string held;
    for (int n = 0; n < kProgramCount; ++n) held += rig.program(n).WorkText;
    EXPECT_EQ(held, expected);
  } else {
    rig.app->core.CurrentFileName = rig.file("saved.pgf");
    data->saveFileRoutine();
    rig.app->core.CurrentFileName.clear();
    EXPECT_TRUE(rig.messages().empty());
    EXPECT_EQ(test::ReadFile(rig.file("saved.pgf")), expected);
  }
  EXPECT_EQ(one->text(), "STOP\r\n");
  EXPECT_EQ(three->text(), "TIM(3)\r\nSTOP\r\n");
}

INSTANTIATE_TEST_SUITE_P(Cases, DamagedMemoryWithEditorsOpen,
                         ::testing::Values(DamagedCase{"MonitorThenWriteAll", Reader::Monitor, Finish::WriteAll},
                                           DamagedCase{"MonitorThenSaveAs", Reader::Monitor, Finish::SaveAs},
                                           DamagedCase{"ReadAllThenWriteAll", Reader::ReadAll, Finish::WriteAll},
                                           DamagedCase{"ReadAllThenSaveAs", Reader::ReadAll, Finish::SaveAs}),
                         [](const auto& info) { return info.param.name; });

// Write All applies the compiled texts: an edit without its STOP line is shown with the STOP
// that the amplifier now holds, and Save As then saves that.
TEST(WriteAllWithEditorsOpen, TheEditorsShowTheProgramsAsWritten) {
  test::PointRig rig;
  QPointer<prgope2_frm> data = rig.show<prgope2_frm>("prgope2_frm");
  data->Combo1->setCurrentIndex(1);
  rig.click(data, "Command3D1(2)");
  prgedit2_frm* two = nullptr;
  for (prgedit2_frm* e : rig.area->findChildren<prgedit2_frm*>())
    if (e->EditorIndex == 1 && e->isOpen()) two = e;
  ASSERT_TRUE(two);
  two->Text1->setPlainText("TIM(7)");
  rig.click(data, "Command3D1(1)");
  ASSERT_EQ(rig.messages(), (std::vector<std::string>{"0089", "0080"}));
  EXPECT_EQ(rig.memory().memory[1], 0x02000007u);
  EXPECT_EQ(rig.memory().memory[2], STOP);
  EXPECT_EQ(two->text(), "TIM(7)\r\nSTOP\r\n");
  EXPECT_FALSE(two->applyEnabled());
  EXPECT_EQ(rig.program(1).Text, two->text());
}


// ------------------------------------------------------------------ the views after Save As

// The printout, the difference list and the capacity take each program as the editors show
// it, with the words of that very text: an edit left unapplied, the same edit saved with Save
// As (the saved text becomes the applied text), the saved file opened again, and a Read All
// afterwards (which shows the amplifier's programs). A text that does not compile is never
// equal to the amplifier's program.
enum class Edit { Added, Cleared, Changed, Broken };
enum class Then { Unapplied, SaveAs, OpenSaved, ReadAll };

struct ViewCase {
  std::string name;
  Edit edit;
  Then then;
};

constexpr StepWord TIM7 = 0x02000007, TIM3 = 0x02000003, TIM4 = 0x02000004, TIM8 = 0x02000008;

class ViewsAfterAnEdit : public ::testing::TestWithParam<ViewCase> {
 protected:
  ViewsAfterAnEdit() {
    // The amplifier holds the set as it was written: program 1 TIM(7), program 3 TIM(3).
    rig.memory().storePrograms({{TIM7, STOP}, {}, {TIM3, STOP}});
    data = rig.show<prgope2_frm>("prgope2_frm");
    test::WriteFile(rig.file("set.pgf"), "TIM(7)\r\nSTOP\r\nSTOP\r\nTIM(3)\r\nSTOP\r\n");
    OpenSet(rig, data, "set.pgf");
  }
  prgedit2_frm* edit(int n) { return EditProgram(rig, data, n); }
  // The text of message.dat for a code, as an error-list entry carries it.
  std::string messageText(const std::string& code) {
    for (const auto& [text, c] : test::MessageCodesByText(rig.install()))
      if (c == code) return text;
    return "?";
  }
  // What each column of the printout holds, top to bottom.
  std::vector<std::vector<std::string>> printedColumns() {
    std::vector<std::vector<std::string>> columns(kProgramCount);
    const std::vector<test::Word> words = test::PdfWords(rig.printer.files.at(0));
    double headings = 0;
    for (const test::Word& w : words)
      if (w.text == "Program") headings = w.yMin;
    const double width = 190 / 25.4 * 1440;
    auto left = [&](int n) { return 28.35 + ((width - 400) * n / 8 + 240) / 20; };
    for (const test::Word& w : words) {
      if (w.yMin <= headings + 5) continue;
      int n = kProgramCount - 1;
      while (n > 0 && w.xMin < left(n) - 2) --n;
      columns[n].push_back(w.text);
    }
    return columns;
  }

  test::PointRig rig;
  QPointer<prgope2_frm> data;
};

TEST_P(ViewsAfterAnEdit, PrintoutDifferenceListAndCapacityShowWhatTheEditorsShow) {
  if (!test::PdfToTextAvailable()) GTEST_SKIP() << "pdftotext is not installed";
  const ViewCase& c = GetParam();
  const std::vector<std::string> none{"(None)"};
  // What the editors show once the case has run, printed column by column; the program the
  // edit touched, with its words; the difference list; the words in use.
  std::vector<std::vector<std::string>> printed(kProgramCount, none);
  printed[0] = {"TIM(7)", "STOP"};
  printed[2] = {"TIM(3)", "STOP"};
  int program = 0;
  std::string typed;
  std::array<StepWord, kProgramWords> words{};
  std::vector<std::string> differences;
  int used = 4;
  switch (c.edit) {
    case Edit::Added:
      program = 3;
      typed = "TIM(4)\nSTOP\n";
      printed[3] = {"TIM(4)", "STOP"};
      words = {TIM4, STOP};
      differences = {"4            1            TIM(4)", "4            2            STOP"};
      used = 6;
      break;
    case Edit::Cleared:
      program = 0;
      typed = "STOP\n";
      printed[0] = none;
      words = {STOP};
      differences = {"1            1            STOP"};
      used = 2;
      break;
    case Edit::Changed:
      program = 0;
      typed = "TIM(8)\nSTOP\n";
      printed[0] = {"TIM(8)", "STOP"};
      words = {TIM8, STOP};
      differences = {"1            1            TIM(8)"};
      break;
    case Edit::Broken:
      program = 3;
      typed = "TIM(X)\nSTOP\n";
      printed[3] = {"TIM(X)", "STOP"};
      words = {STOP};
      differences = {"4            1:" + messageText("0072")};
      break;
  }
  prgedit2_frm* e = edit(program);
  ASSERT_TRUE(e);
  e->Text1->setPlainText(QString::fromStdString(typed));
  ASSERT_TRUE(e->applyEnabled());
  rig.boxes.clear();

  if (c.then != Then::Unapplied) {
    rig.app->core.CurrentFileName = rig.file("saved.pgf");
    data->saveFileRoutine();
    rig.app->core.CurrentFileName.clear();
    ASSERT_TRUE(rig.messages().empty());
    EXPECT_FALSE(e->applyEnabled());
    // The slot holds the saved text with the words of that text, or says it does not compile.
    const ProgramRecord& slot = rig.program(program);
    EXPECT_EQ(slot.Text, e->text());
    EXPECT_EQ(slot.TextCompiles, c.edit != Edit::Broken);
    if (c.edit != Edit::Broken) EXPECT_EQ(slot.Words, words);
  }
  if (c.then == Then::OpenSaved) OpenSet(rig, data, "saved.pgf");
  if (c.then == Then::ReadAll) {
    rig.click(data, "Command3D1(0)");
    ASSERT_EQ(rig.messages(), std::vector<std::string>{"0087"});
    // The editors show the amplifier's programs, which the views then show.
    printed.assign(kProgramCount, none);
    printed[0] = {"TIM(7)", "STOP"};
    printed[2] = {"TIM(3)", "STOP"};
    differences.clear();
    used = 4;
  }
  rig.boxes.clear();

  data->printRoutine();
  ASSERT_TRUE(rig.messages().empty());
  EXPECT_EQ(printedColumns(), printed);

  rig.click(data, "Command3D2");
  EXPECT_EQ(data->Text1[0]->text().toStdString(), std::to_string(used));
  EXPECT_EQ(data->Text1[1]->text().toStdString(), std::to_string(kProgramWords - used));

  rig.click(data, "Command3D1(3)");
  std::vector<std::string> listed;
  for (int i = 0; i < data->List1->count(); ++i) listed.push_back(ToCp932(data->List1->item(i)->text()));
  EXPECT_EQ(listed, differences);
  EXPECT_EQ(rig.messages(), differences.empty() ? std::vector<std::string>{"0091"} : std::vector<std::string>{});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ViewsAfterAnEdit,
    ::testing::ValuesIn([] {
      std::vector<ViewCase> cases;
      const std::pair<Edit, const char*> edits[] = {
          {Edit::Added, "Added"}, {Edit::Cleared, "Cleared"}, {Edit::Changed, "Changed"}, {Edit::Broken, "Broken"}};
      const std::pair<Then, const char*> thens[] = {{Then::Unapplied, "Unapplied"},
                                                    {Then::SaveAs, "SavedAs"},
                                                    {Then::OpenSaved, "SavedAndOpened"},
                                                    {Then::ReadAll, "SavedThenReadAll"}};
      for (const auto& [edit, editName] : edits)
        for (const auto& [then, thenName] : thens) cases.push_back({std::string(editName) + "_" + thenName, edit, then});
      return cases;
    }()),
    [](const auto& info) { return info.param.name; });

}  // namespace
}  // namespace tavrin
