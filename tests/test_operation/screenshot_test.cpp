// Renders each test window as a user sees it while it runs. The images go to
// $TAVRIN_SCREENSHOT_DIR when it is set (run under a real display to look at them), else
// to a temporary folder.
#include <gtest/gtest.h>

#include <QMdiSubWindow>
#include <QPixmap>
#include <cstdlib>

#include "test_operation/jogope_frm.h"
#include "test_operation/motor_frm.h"
#include "test_operation/posope_frm.h"
#include "test_operation/stepsend_frm.h"
#include "tests/test_operation/test_op_rig.h"

namespace tavrin {
namespace {

void Save(ChildForm* window, const std::string& path) {
  QApplication::processEvents();
  QPixmap shot = window->frame()->grab();
  ASSERT_FALSE(shot.isNull()) << path;
  EXPECT_GT(shot.width(), 300) << path;
  EXPECT_TRUE(shot.save(QString::fromStdString(path))) << path;
}

TEST(TestOperationScreenshots, EveryWindowRendersWhileItRuns) {
  test::TempDir temp;
  const char* dir = std::getenv("TAVRIN_SCREENSHOT_DIR");
  const std::string out = dir ? std::string(dir) + "/" : temp.path();
  {
    test::TestOpRig rig(1);
    auto* w = rig.open<jogope_frm>("jogope_frm");
    ASSERT_NE(w, nullptr);
    test::Mouse(rig.button(w, "Command3D2(0)"), QEvent::MouseButtonPress, Qt::LeftButton);
    rig.model().load = 18;
    w->Timer1_Timer();
    Save(w, out + "jogope_frm.png");
  }
  {
    test::TestOpRig rig(13);
    auto* w = rig.open<jogope_frm>("jogope2_frm");
    ASSERT_NE(w, nullptr);
    Save(w, out + "jogope2_frm.png");
  }
  {
    test::TestOpRig rig(7);
    auto* w = rig.open<posope_frm>("posope_frm");
    ASSERT_NE(w, nullptr);
    rig.button(w, "Command3D1(0)")->click();
    Save(w, out + "posope_frm.png");
  }
  {
    test::TestOpRig rig(3);
    auto* w = rig.open<posope_frm>("posope_frm");
    ASSERT_NE(w, nullptr);
    rig.model().load = 45;
    w->Timer1_Timer();
    Save(w, out + "posope_frm_kind3.png");
  }
  {
    test::TestOpRig rig(11);
    auto* w = rig.open<stepsend_frm>("stepsend_frm");
    ASSERT_NE(w, nullptr);
    rig.model().stepStatusValue = 2;
    w->Timer2_Timer();
    Save(w, out + "stepsend_frm.png");
  }
  {
    test::TestOpRig rig(5);
    auto* w = rig.open<motor_frm>("motor_frm");
    ASSERT_NE(w, nullptr);
    rig.button(w, "Command3D2")->click();
    w->Timer1_Timer();
    Save(w, out + "motor_frm.png");
  }
}

}  // namespace
}  // namespace tavrin
