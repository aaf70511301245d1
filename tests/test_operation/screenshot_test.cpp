// Renders each test window as a user sees it while it runs. The images go to
// $TAVRIN_SCREENSHOT_DIR when it is set (run under a real display to look at them), else
// to a temporary folder.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QPixmap>
#include <cstdlib>
#include <functional>

#include "test_operation/doout_frm.h"
#include "test_operation/jogope_frm.h"
#include "test_operation/motor_frm.h"
#include "test_operation/posope_frm.h"
#include "test_operation/stepsend_frm.h"
#include "tests/test_operation/test_op_rig.h"

namespace tavrin {
namespace {

// One picture to take: the amplifier kind the rig simulates, the window opened by name, the PNG
// file name under the output folder, and the user action run before the grab.
struct Shot {
  int kind;
  const char* window;
  const char* file;
  // What the user does before the picture is taken.
  std::function<void(test::TestOpRig&, TestModeForm*)> act;
};

TEST(TestOperationScreenshots, EveryWindowRendersWhileItRuns) {
  test::TempDir temp;
  const char* dir = std::getenv("TAVRIN_SCREENSHOT_DIR");
  // The environment value gets a slash appended because each file name is joined to out by plain
  // concatenation.
  const std::string out = dir ? std::string(dir) + "/" : temp.path();
  // Some windows appear with two kinds (posope_frm with 7 and 3, doout_frm with 7 and 2), so each
  // of those needs its own file name or the second shot would overwrite the first.
  const Shot shots[] = {
      {1, "jogope_frm", "jogope_frm.png",
       [](test::TestOpRig& rig, TestModeForm* w) {
         // Only a press is sent, so the JOG button is still held when the timer tick and the grab
         // run.
         test::Mouse(rig.button(w, "Command3D2(0)"), QEvent::MouseButtonPress, Qt::LeftButton);
         rig.model().load = 18;
         w->Timer1_Timer();
       }},
      {13, "jogope2_frm", "jogope2_frm.png", [](test::TestOpRig&, TestModeForm*) {}},
      {7, "posope_frm", "posope_frm.png",
       [](test::TestOpRig& rig, TestModeForm* w) { rig.button(w, "Command3D1(0)")->click(); }},
      {3, "posope_frm", "posope_frm_kind3.png",
       [](test::TestOpRig& rig, TestModeForm* w) {
         rig.model().load = 45;
         w->Timer1_Timer();
       }},
      {11, "stepsend_frm", "stepsend_frm.png",
       [](test::TestOpRig& rig, TestModeForm* w) {
         rig.model().stepStatusValue = 2;
         w->Timer2_Timer();
       }},
      {7, "doout_frm", "doout_frm.png",
       [](test::TestOpRig& rig, TestModeForm* w) {
         rig.model().forcedOutputs = {0x00000005};
         w->Timer1_Timer();
       }},
      {2, "doout_frm", "doout_frm_kind2.png",
       [](test::TestOpRig& rig, TestModeForm* w) {
         rig.model().forcedOutputs[1] = 1;
         w->Timer1_Timer();
       }},
      {5, "motor_frm", "motor_frm.png",
       [](test::TestOpRig& rig, TestModeForm* w) {
         rig.button(w, "Command3D2")->click();
         w->Timer1_Timer();
       }},
  };
  for (const Shot& s : shots) {
    // A fresh rig per shot keeps model values such as load from carrying into the next window.
    test::TestOpRig rig(s.kind);
    auto* w = rig.open<TestModeForm>(s.window);
    ASSERT_NE(w, nullptr) << s.window;
    s.act(rig, w);
    // Pending paint and layout events run before the grab, so the image shows the state the action
    // left.
    QApplication::processEvents();
    const QPixmap shot = w->frame()->grab();
    ASSERT_FALSE(shot.isNull()) << s.file;
    // The width check rejects a grab of a collapsed window as well as a null one.
    EXPECT_GT(shot.width(), 300) << s.file;
    EXPECT_TRUE(shot.save(QString::fromStdString(out + s.file))) << s.file;
  }
}

}  // namespace
}  // namespace tavrin
