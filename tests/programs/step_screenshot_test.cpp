// Renders the step-program windows as a user sees them. The images go to
// $TAVRIN_SCREENSHOT_DIR when it is set (run under a real display to look at them), else to
// a temporary folder.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QPixmap>
#include <cstdlib>

#include "programs/autoope_frm.h"
#include "programs/prgedit_frm.h"
#include "tests/programs/step_rig.h"

namespace tavrin {
namespace {

void Save(QWidget* window, const std::string& path) {
  QApplication::processEvents();
  QPixmap shot = window->grab();
  ASSERT_FALSE(shot.isNull()) << path;
  EXPECT_GT(shot.width(), 200) << path;
  EXPECT_TRUE(shot.save(QString::fromStdString(path))) << path;
}

TEST(StepProgramScreenshots, TheThreeWindowsRender) {
  test::TempDir temp;
  const char* dir = std::getenv("TAVRIN_SCREENSHOT_DIR");
  const std::string out = dir ? std::string(dir) + "/" : temp.path();
  test::StepRig rig(1);
  test::WriteFile(rig.file("autoope.dat"), "1\r\n" + rig.file("sample.prg") + "\r\n");
  prgope_frm* run = rig.open();
  ASSERT_NE(run, nullptr);
  ASSERT_EQ(run->List1->count(), 7);
  run->List1->setCurrentRow(3);
  Save(run->frame(), out + "prgope_frm.png");

  rig.click(run, "Command3D1(2)");
  rig.settle();
  auto* editor = dynamic_cast<prgedit_frm*>(rig.windows.findWindow("prgedit_frm"));
  ASSERT_NE(editor, nullptr);
  Save(editor->frame(), out + "prgedit_frm.png");

  auto* setting = rig.show<autoope_frm>("autoope_frm");
  ASSERT_NE(setting, nullptr);
  Save(setting->frame(), out + "autoope_frm.png");
}

}  // namespace
}  // namespace tavrin
