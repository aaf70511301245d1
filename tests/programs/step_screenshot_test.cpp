// Renders the step-program windows as a user sees them (see tests/support/screenshot.h).
#include <gtest/gtest.h>

#include <QMdiSubWindow>

#include "programs/autoope_frm.h"
#include "programs/prgedit_frm.h"
#include "tests/programs/step_rig.h"
#include "tests/support/screenshot.h"

namespace tavrin {
namespace {

TEST(StepProgramScreenshots, TheThreeWindowsRender) {
  test::TempDir temp;
  const std::string out = test::ScreenshotDir(temp.path());
  test::StepRig rig(1);
  // The setting file names sample.prg in the installation folder, so opening the run window loads
  // that program; the count of seven listing lines checks that it was read.
  test::WriteFile(rig.file("autoope.dat"), "1\r\n" + rig.file("sample.prg") + "\r\n");
  prgope_frm* run = rig.open();
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(run->List1->count(), 7);
  // Selects a line so the screenshot shows a highlighted row.
  run->List1->setCurrentRow(3);
  test::SaveScreenshot(run->frame(), out + "prgope_frm.png");

  // This button opens the editor; settle() lets it appear before it is looked up.
  rig.click(run, "Command3D1(2)");
  rig.settle();
  auto* editor = dynamic_cast<prgedit_frm*>(rig.windows.findWindow("prgedit_frm"));
  ASSERT_NE(editor, nullptr);
  test::SaveScreenshot(editor->frame(), out + "prgedit_frm.png");

  auto* setting = rig.show<autoope_frm>("autoope_frm");
  ASSERT_NE(setting, nullptr);
  test::SaveScreenshot(setting->frame(), out + "autoope_frm.png");
}

}  // namespace
}  // namespace tavrin
