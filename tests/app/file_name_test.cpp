// The file-name box of a window under the real main window after File > Open and Save As:
// it names the file the window holds, also when the routine could not read or write the
// chosen one.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <sys/stat.h>

#include "core/main_window.h"
#include "core/window_manager.h"
#include "programs/prgope_frm.h"
#include "programs/step_program.h"
#include "tests/app/every_window.h"
#include "tests/support/rig.h"

namespace tavrin {
namespace {

struct FailedFileCase {
  const char* name;
  int item;          // File menu: 0 Open, 1 Save As
  const char* path;  // in the installation folder
  const char* failure;
};

class FailedFileChoice : public ::testing::TestWithParam<FailedFileCase> {
 protected:
  FailedFileChoice() {
    test::RegisterEveryWindow(rig.app->state<WindowFactories>());
    main = std::make_unique<mdimain_frm>(*rig.app);
    main->MDIForm_Load();
    main->show();
    ::mkdir(rig.file("folder.prg").c_str(), 0755);
  }
  void choose(int item, const std::string& path) {
    rig.fileDialog.next = path;
    main->submenu(1, item)->trigger();
    QApplication::processEvents();
  }
  std::string nameBox(prgope_frm* w) { return w->Panel3D4->text().toStdString(); }
  test::Rig rig;
  std::unique_ptr<mdimain_frm> main;
};

TEST_P(FailedFileChoice, KeepsThePreviousFileName) {
  const auto& c = GetParam();
  main->submenu(7, 4)->trigger();  // the step-program run window
  QApplication::processEvents();
  auto* run = dynamic_cast<prgope_frm*>(main->windows().findWindow("prgope_frm"));
  ASSERT_NE(run, nullptr);
  const std::string held = rig.file("held.prg");
  test::WriteFile(held, "SPN(5)\r\n");
  choose(0, held);
  ASSERT_EQ(nameBox(run), held);
  const std::vector<std::string> listing = rig.app->state<StepProgramState>().listing;
  ASSERT_FALSE(listing.empty());
  rig.boxes.clear();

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

}  // namespace
}  // namespace tavrin
