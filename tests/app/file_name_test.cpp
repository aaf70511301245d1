// The file-name box of a window under the real main window after File > Open and Save As:
// it names the file the window holds, also when the routine could not read or write the
// chosen one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <sys/stat.h>

#include "core/main_window.h"
#include "core/window_manager.h"
#include "programs/prgope_frm.h"
#include "programs/step_program.h"
#include "tests/app/every_window.h"
#include "tests/support/main_window_rig.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

struct FailedFileCase {
  const char* name;
  int item;          // File menu: 0 Open, 1 Save As
  const char* path;  // in the installation folder
  const char* failure;
};

class RunWindowFileMenu : public ::testing::Test {
 protected:
  RunWindowFileMenu() {
    test::RegisterEveryWindow(rig.app->state<WindowFactories>());
    main = test::ShowMainWindow(*rig.app);
    ::mkdir(rig.file("folder.prg").c_str(), 0755);
  }
  void choose(int item, const std::string& path) { test::ChooseFileItem(rig, *main, item, path); }
  std::string nameBox(prgope_frm* w) { return w->Panel3D4->text().toStdString(); }
  std::vector<std::string> listing() { return rig.app->state<StepProgramState>().listing; }
  // The step-program run window from the Test-operation menu, holding held.prg.
  prgope_frm* openHeldProgram() {
    main->submenu(7, 4)->trigger();
    QApplication::processEvents();
    auto* run = dynamic_cast<prgope_frm*>(main->windows().findWindow("prgope_frm"));
    if (!run) return nullptr;
    test::WriteFile(held, "SPN(5)\r\n");
    choose(0, held);
    rig.boxes.clear();
    return run;
  }
  test::Rig rig;
  std::unique_ptr<mdimain_frm> main;
  const std::string held = rig.file("held.prg");
};

class FailedFileChoice : public RunWindowFileMenu, public ::testing::WithParamInterface<FailedFileCase> {};

TEST_P(FailedFileChoice, KeepsThePreviousFileName) {
  const auto& c = GetParam();
  prgope_frm* run = openHeldProgram();
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(nameBox(run), held);
  const std::vector<std::string> listing = this->listing();
  ASSERT_FALSE(listing.empty());

  choose(c.item, rig.file(c.path));
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, c.failure);
  EXPECT_EQ(nameBox(run), held);
  EXPECT_EQ(rig.app->core.CurrentFileName, "");
  EXPECT_EQ(rig.app->state<StepProgramState>().listing, listing);

  // A choice that works names the new file.
  const std::string copy = rig.file("copy.prg");
  choose(1, copy);
  EXPECT_EQ(nameBox(run), copy);
  EXPECT_EQ(test::ReadFile(copy), "SPN(5)\r\n");
}
INSTANTIATE_TEST_SUITE_P(Choices, FailedFileChoice,
                         ::testing::Values(FailedFileCase{"OpenOfAMissingFile", 0, "gone.prg", "53"},
                                           FailedFileCase{"OpenOfAFolder", 0, "folder.prg", "53"},
                                           FailedFileCase{"SaveAsIntoAMissingFolder", 1, "nowhere/held.prg", "75"}),
                         [](const auto& info) { return std::string(info.param.name); });

struct StoppedCompileCase {
  const char* name;
  const char* line;  // after a good first line
  const char* code;
  const char* detail;
};

class StoppedCompile : public RunWindowFileMenu, public ::testing::WithParamInterface<StoppedCompileCase> {};

// A file that was read replaces the listing and the steps Start runs, also when its compile
// stops part way: the box names that file, and with it the printout, the editor and the
// remembered automatic-start file.
TEST_P(StoppedCompile, NamesTheFileThatReplacedTheListing) {
  const auto& c = GetParam();
  prgope_frm* run = openHeldProgram();
  ASSERT_NE(run, nullptr);
  const std::string opened = rig.file("stops.prg");
  test::WriteFile(opened, std::string("SPN(100)\r\n") + c.line + "\r\nSPN(200)\r\n");

  choose(0, opened);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{c.code});
  EXPECT_EQ(rig.boxes.shown[0].detail, c.detail);
  EXPECT_EQ(nameBox(run), opened);
  EXPECT_EQ(listing(), std::vector<std::string>{"SPN(100)"});
  EXPECT_EQ(run->List1->count(), 1);
  EXPECT_EQ(rig.app->core.CurrentFileName, "");
}
INSTANTIATE_TEST_SUITE_P(Files, StoppedCompile,
                         ::testing::Values(StoppedCompileCase{"ArgumentBeyond32Bits", "MOV(99999999999)", "0039", "6"},
                                           StoppedCompileCase{"CloseBeforeOpen", "SYNC)(1)", "0039", "5"},
                                           StoppedCompileCase{"RefusedLine", "SPN(+5)", "0015", "SPN(+5)"}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace tavrin
