// Renders the point-program windows as a user sees them (see tests/support/screenshot.h).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QTimer>

#include "programs/indadr_frm.h"
#include "programs/point_set_file.h"
#include "programs/prgope2_frm.h"
#include "programs/prgope3_frm.h"
#include "programs/prgtest_frm.h"
#include "tests/programs/point_rig.h"
#include "tests/support/screenshot.h"

namespace tavrin {
namespace {

// Each window is brought into a fixed state before its image is saved, so the image does not
// depend on timer timing or on the order in which events arrive.
TEST(PointProgramScreenshots, EveryWindowRenders) {
  test::TempDir temp;
  const std::string out = test::ScreenshotDir(temp.path());
  test::PointRig rig;
  // Words go into the simulated memory for programs 1 and 3, with program 2 left empty, so windows
  // that read memory back have contents to show.
  rig.memory().storePrograms({{0x20000064, 0x21000014, 0x2400000A, 0x01000000}, {}, {0x02000005, 0x01000000}});
  rig.memory().outputWord = 0x85;

  auto* data = rig.show<prgope2_frm>("prgope2_frm");
  ASSERT_NE(data, nullptr);
  rig.click(data, "Command3D1(0)");
  prgedit2_frm* editor = ShowEditor(*rig.app, 0);
  // Applying this text through button 3 leaves the editor holding the unclosed "TIM(0" line, so
  // the saved image records the state that application produces.
  editor->Text1->setPlainText("SPN(100)\nSTC(20)\nMOV(10)\nTIM(0\nSTOP");
  editor->Command3D1[3]->click();
  rig.flush();
  test::SaveScreenshot(editor->frame(), out + "prgedit2_frm.png");
  rig.click(data, "Command3D2");
  // The memory is replaced between the two clicks, so whatever Command3D1(3) displays comes from
  // this second set of words.
  rig.memory().storePrograms({{0x20000064, 0x21000014, 0x01000000}, {}, {0x02000006, 0x01000000}});
  rig.click(data, "Command3D1(3)");
  test::SaveScreenshot(data->frame(), out + "prgope2_frm.png");
  // Asking for the editor at kCombinedListing instead of a program number gives the listing view,
  // which is saved as its own image.
  prgedit2_frm* listing = ShowEditor(*rig.app, kCombinedListing);
  rig.flush();
  test::SaveScreenshot(listing->frame(), out + "prgedit2_frm_listing.png");

  auto* test = rig.show<prgtest_frm>("prgtest_frm");
  ASSERT_NE(test, nullptr);
  // The timer is stopped and its handler is called once by hand, so the image shows exactly one
  // refresh.
  test->Timer1->stop();
  test->Timer1_Timer();
  test->Check3D1[4]->setChecked(true);
  test::SaveScreenshot(test->frame(), out + "prgtest_frm.png");
  rig.click(test, "Command3D1(1)");
  auto* monitor = dynamic_cast<prgope3_frm*>(rig.windows.findWindow("prgope3_frm"));
  ASSERT_NE(monitor, nullptr);
  // Two manual ticks with the timer stopped make each image show the same number of refreshes.
  monitor->Timer1->stop();
  monitor->Timer1_Timer();
  monitor->Timer1_Timer();
  test::SaveScreenshot(monitor->frame(), out + "prgope3_frm.png");

  // The printout of the program set, as a PDF next to the images.
  rig.app->core.CurrentFileName.clear();
  // printRoutine runs with CurrentFileName emptied just before it; the one file the rig printer
  // collected is copied next to the images.
  data->printRoutine();
  ASSERT_EQ(rig.printer.files.size(), 1u);
  test::WriteFile(out + "program_set.pdf", test::ReadFile(rig.printer.files[0]));

  // The registers are filled before the window opens, so cmd3Buttons(0) has negative, zero and
  // large values to show.
  rig.memory().registers = {{0x01, -5}, {0x02, 1200}, {0x11, 999999}, {0x12, 0}};
  auto* registers = rig.show<indadr_frm>("indadr_frm");
  ASSERT_NE(registers, nullptr);
  rig.click(registers, "cmd3Buttons(0)");
  test::SaveScreenshot(registers->frame(), out + "indadr_frm.png");
}

}  // namespace
}  // namespace tavrin
