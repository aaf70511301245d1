// Renders the four position data windows as a user sees them after a read.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiSubWindow>

#include "position_tables/table_form.h"
#include "position_tables/teaching_frm.h"
#include "tests/position_tables/table_rig.h"
#include "tests/support/screenshot.h"
#include "window_kit/param_grid_view.h"

namespace tavrin {
namespace {

using test::SaveScreenshot;

// The loop shows the three table windows after a read. The teaching window is then shot from a
// fourth rig.
TEST(PositionTableScreenshots, TheFourWindowsRenderAfterARead) {
  test::TempDir temp;
  const std::string out = test::ScreenshotDir(temp.path());
  for (auto [kind, name] : {std::pair{3, "posblock_frm"}, {8, "spdblock_frm"}, {7, "posvk7dx_frm"}}) {
    test::PositionWindowRig rig(kind);
    auto* form = rig.show<TableForm>(name);
    ASSERT_NE(form, nullptr) << name;
    form->tableEditor().ReadAllBlocks();
    // The user picks block or point 2's second value.
    ParamGridView* view = form->gridView();
    // Emitting clicked on the view's model index stands in for a mouse click, so the form updates
    // as for a user's pick.
    emit view->clicked(view->model()->index(1, 2));
    SaveScreenshot(form->frame(), out + name + ".png");
  }
  // Test mode '1' and current position 123456 are set in the model before the teaching window is
  // shown, so the window reads them.
  test::PositionWindowRig rig(3);
  rig.model().testMode = '1';
  rig.model().currentPosition = 123456;
  auto* teach = rig.show<teaching_frm>("teaching_frm");
  ASSERT_NE(teach, nullptr);
  // The timer is stopped before the key press and again after it. The only tick is then the one
  // called by hand, and nothing changes the window while it is captured.
  teach->Timer1->stop();
  teach->findChild<QLineEdit*>("Text1")->setText("3");
  teach->Text1_KeyPress();
  teach->Timer1->stop();
  teach->Timer1_Timer();
  SaveScreenshot(teach->frame(), out + "teaching_frm.png");
}

}  // namespace
}  // namespace tavrin
