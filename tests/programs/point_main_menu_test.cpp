// The point-program windows reached through the main window: the Program menu, the File
// menu on the program-data window, and the program test in the Test-operation menu.
#include <gtest/gtest.h>

#include <QApplication>
#include <QComboBox>
#include <QPlainTextEdit>
#include <QLineEdit>
#include <memory>

#include "core/app.h"
#include "core/main_window.h"
#include "core/window_manager.h"
#include "platform/message_boxes.h"
#include "programs/point_store.h"
#include "programs/prgedit2_frm.h"
#include "programs/prgope2_frm.h"
#include "programs/prgtest_frm.h"
#include "programs/register_point_programs.h"
#include "tests/support/main_window_rig.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

class MainMenuTest : public ::testing::Test {
 protected:
  MainMenuTest() : rig(13) {
    RegisterPointProgramWindows(rig.app->state<WindowFactories>());
    main = std::make_unique<mdimain_frm>(*rig.app);
    main->MDIForm_Load();
    main->show();
  }
  void flush() {
    QApplication::processEvents();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QApplication::processEvents();
  }
  void choose(int item, const std::string& path) {
    test::ChooseFileItem(rig, *main, item, path);
    flush();
  }
  // The window the File menu acts on is the active one.
  prgope2_frm* activateProgramData() {
    main->submenu_Click(9, 0);
    flush();
    return dynamic_cast<prgope2_frm*>(main->windows().findWindow("prgope2_frm"));
  }
  test::Rig rig;
  std::unique_ptr<mdimain_frm> main;
};

TEST_F(MainMenuTest, TheFileMenuOpensSavesAndPrintsTheProgramSet) {
  main->submenu_Click(9, 0);
  flush();
  auto* data = dynamic_cast<prgope2_frm*>(main->windows().findWindow("prgope2_frm"));
  ASSERT_NE(data, nullptr);
  EXPECT_TRUE(main->itemEnabled(1, 0));
  EXPECT_FALSE(main->topMenuEnabled(9));

  const std::string file = rig.file("set.pgf");
  test::WriteFile(file, "TIM(1)\r\nSTOP\r\nTIM(2)\r\nSTOP\r\n");
  rig.fileDialog.next = file;
  main->submenu_Click(1, 0);
  EXPECT_EQ(rig.app->core.ProgramFileLoaded, -1);
  EXPECT_EQ(rig.app->core.CurrentFileName, "");
  EXPECT_EQ(data->Panel3D2->text().toStdString(), file);
  EXPECT_EQ(PointPrograms(*rig.app).ProgramStore[1].Text, "TIM(2)\r\nSTOP\r\n");
  EXPECT_EQ(rig.fileDialog.requests.back().filter, "*.pgf|*.pgf|All File|*.*");

  const std::string copy = rig.file("copy.pgf");
  rig.fileDialog.next = copy;
  main->submenu_Click(1, 1);
  EXPECT_EQ(test::ReadFile(copy), "TIM(1)\r\nSTOP\r\nTIM(2)\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\n");

  main->submenu_Click(1, 2);
  EXPECT_EQ(rig.printer.files.size(), 1u);
  EXPECT_TRUE(rig.messages().empty());
}

struct FailedSetCase {
  std::string name;
  int item;  // File menu: 0 Open, 1 Save As
  std::string path;
  std::string content;  // of the file opened; none: no such file, or a save
  int failure;
  std::size_t editors;  // open afterwards
};

std::string Lines(const std::string& line, int count) {
  std::string text;
  for (int i = 0; i < count; ++i) text += line;
  return text;
}

class FailedSetFile : public MainMenuTest, public ::testing::WithParamInterface<FailedSetCase> {
 protected:
  // The file name in every open program editor.
  std::vector<std::string> editorNames() {
    std::vector<std::string> names;
    for (prgedit2_frm* e : main->findChildren<prgedit2_frm*>())
      if (e->isOpen() && e->EditorIndex < kProgramCount) names.push_back(e->Panel3D3->text().toStdString());
    return names;
  }
};

// A load or save that fails keeps the programs: the program-data window, the open editors
// and the program test go on naming the set they hold.
TEST_P(FailedSetFile, LeavesEveryNameOfTheSetAtTheOldOne) {
  const FailedSetCase& c = GetParam();
  prgope2_frm* data = activateProgramData();
  ASSERT_NE(data, nullptr);
  const std::string held = rig.file("held.pgf");
  test::WriteFile(held, "TIM(1)\r\nSTOP\r\n");
  choose(0, held);
  data->Command3D1_Click(2);  // program 1's editor
  flush();
  ASSERT_EQ(editorNames(), std::vector<std::string>{held});
  ASSERT_EQ(activateProgramData(), data);
  rig.boxes.clear();

  const std::string path = rig.file(c.path);
  if (!c.content.empty()) test::WriteFile(path, c.content);
  choose(c.item, path);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0012"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "'" + path + "' (" + std::to_string(c.failure) + ")");
  EXPECT_EQ(data->Panel3D2->text().toStdString(), held);
  const std::vector<std::string> names = editorNames();
  EXPECT_EQ(names.size(), c.editors);
  for (const std::string& name : names) EXPECT_EQ(name, held);
  EXPECT_EQ(PointPrograms(*rig.app).ProgramSetFileName, held);
  EXPECT_EQ(PointPrograms(*rig.app).ProgramStore[0].Text, "TIM(1)\r\nSTOP\r\n");

  // A save that writes its file names that file everywhere.
  const std::string copy = rig.file("copy.pgf");
  ASSERT_EQ(activateProgramData(), data);
  choose(1, copy);
  EXPECT_EQ(data->Panel3D2->text().toStdString(), copy);
  for (const std::string& name : editorNames()) EXPECT_EQ(name, copy);
  EXPECT_EQ(PointPrograms(*rig.app).ProgramSetFileName, copy);
}
INSTANTIATE_TEST_SUITE_P(
    Choices, FailedSetFile,
    ::testing::Values(FailedSetCase{"OpenOfAMissingFile", 0, "gone.pgf", "", 53, 1},
                      // Program 2's errors open its editor before program 3 proves too long.
                      FailedSetCase{"OpenThatStopsPartWay", 0, "long.pgf",
                                    "STOP\r\nFOO\r\nSTOP\r\n" + Lines("TIM(1)\r\n", 61), 9, 2},
                      FailedSetCase{"SaveAsIntoAMissingFolder", 1, "nowhere/set.pgf", "", 75, 1}),
    [](const auto& info) { return info.param.name; });

// File > Open over edited programs: program 1's editor holds an unapplied edit, program 2 an
// applied one that is in no file. The question comes first, and its answer decides.
struct OpenOverEditsCase {
  std::string name;
  int answer;
  bool fileLoads;
  bool loaded;     // the file's programs replaced the edits
  bool saved;      // the edits went into the file chosen in the Save As dialog
};
class OpenOverEdits : public MainMenuTest, public ::testing::WithParamInterface<OpenOverEditsCase> {};

TEST_P(OpenOverEdits, AsksFirstAndCancelKeepsTheEdits) {
  const OpenOverEditsCase& c = GetParam();
  prgope2_frm* data = activateProgramData();
  ASSERT_NE(data, nullptr);
  // Opens program n's editor and types the text.
  auto type = [&](int n, const QString& text) {
    data->Combo1->setCurrentIndex(n);
    data->Command3D1_Click(2);
    flush();
    auto* editor = dynamic_cast<prgedit2_frm*>(main->windows().activeForm());
    if (editor && editor->EditorIndex == n) editor->Text1->setPlainText(text);
    return editor;
  };
  prgedit2_frm* second = type(1, "TIM(9)\nSTOP\n");
  ASSERT_NE(second, nullptr);
  second->Command3D1_Click(3);
  flush();
  prgedit2_frm* first = type(0, "TIM(7)\nSTOP\n");
  ASSERT_TRUE(first && first->EditorIndex == 0);
  ASSERT_EQ(activateProgramData(), data);
  PointProgramState& s = PointPrograms(*rig.app);
  ASSERT_EQ(s.ProgramsEdited, -1);

  const std::string opened = rig.file("opened.pgf"), savedAs = rig.file("saved.pgf");
  if (c.fileLoads) test::WriteFile(opened, "TIM(1)\r\nSTOP\r\nTIM(2)\r\nSTOP\r\n");
  rig.boxes.answer(c.answer);
  rig.boxes.whileShown = [&](const MessageBoxRequest&) { rig.fileDialog.next = savedAs; };
  choose(0, opened);

  std::vector<std::string> expected{"0075"};
  if (!c.fileLoads) expected.push_back("0012");
  EXPECT_EQ(rig.messages(), expected);
  // Yes asks where to save: the file being opened is never written.
  EXPECT_EQ(rig.fileDialog.requests.size(), c.answer == kButtonYes ? 2u : 1u);
  if (c.saved) {
    EXPECT_EQ(test::ReadFile(savedAs), "TIM(7)\r\nSTOP\r\nTIM(9)\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\nSTOP\r\n");
  }
  if (c.fileLoads) {
    EXPECT_EQ(test::ReadFile(opened), "TIM(1)\r\nSTOP\r\nTIM(2)\r\nSTOP\r\n");
  }
  EXPECT_EQ(s.ProgramStore[1].Text, c.loaded ? "TIM(2)\r\nSTOP\r\n" : "TIM(9)\r\nSTOP\r\n");
  EXPECT_EQ(first->text(), c.loaded ? "TIM(1)\r\nSTOP\r\n" : "TIM(7)\r\nSTOP\r\n");
  // Only Cancel leaves anything unsaved.
  EXPECT_EQ(first->applyEnabled(), c.answer == kButtonCancel);
  EXPECT_EQ(s.ProgramsEdited, c.answer == kButtonCancel ? -1 : 0);
  const std::string name = c.loaded ? opened : c.saved ? savedAs : "";
  EXPECT_EQ(data->Panel3D2->text().toStdString(), name);
  EXPECT_EQ(first->Panel3D3->text().toStdString(), name);
}
INSTANTIATE_TEST_SUITE_P(
    Answers, OpenOverEdits,
    ::testing::Values(OpenOverEditsCase{"Cancel", kButtonCancel, true, false, false},
                      OpenOverEditsCase{"No", kButtonNo, true, true, false},
                      OpenOverEditsCase{"Yes", kButtonYes, true, true, true},
                      // The edits are saved; the programs in memory are then the saved file's.
                      OpenOverEditsCase{"YesAndTheFileDoesNotLoad", kButtonYes, false, false, true}),
    [](const auto& info) { return info.param.name; });

TEST_F(MainMenuTest, TheProgramTestDisablesTheTestMenuWhileOpen) {
  main->submenu_Click(7, 6);
  flush();
  QWidget* test = main->windows().findWindow("prgtest_frm");
  ASSERT_NE(test, nullptr);
  EXPECT_FALSE(main->topMenuEnabled(6));
  main->submenu_Click(9, 1);
  flush();
  EXPECT_NE(main->windows().findWindow("indadr_frm"), nullptr);
  // Closing the main window runs every window's closing steps.
  main->close();
  flush();
  EXPECT_TRUE(main->topMenuEnabled(6));
  EXPECT_EQ(rig.app->state<ProgramTestState>().ProgramTestActive, 0);
}

}  // namespace
}  // namespace tavrin
