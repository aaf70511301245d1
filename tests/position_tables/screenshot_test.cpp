// Renders the four position data windows as a user sees them after a read. The images go to
// $TAVRIN_SCREENSHOT_DIR when it is set (run under a real display to look at them), else to
// a temporary folder.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPixmap>
#include <cstdlib>

#include "parameters/param_grid_view.h"
#include "position_tables/table_form.h"
#include "position_tables/teaching_frm.h"
#include "tests/position_tables/table_rig.h"

namespace tavrin {
namespace {

void Save(QWidget* window, const std::string& path) {
  QApplication::processEvents();
  QPixmap shot = window->grab();
  ASSERT_FALSE(shot.isNull()) << path;
  EXPECT_GT(shot.width(), 200) << path;
  EXPECT_TRUE(shot.save(QString::fromStdString(path))) << path;
}

TEST(PositionTableScreenshots, TheFourWindowsRenderAfterARead) {
  test::TempDir temp;
  const char* dir = std::getenv("TAVRIN_SCREENSHOT_DIR");
  const std::string out = dir ? std::string(dir) + "/" : temp.path();
  for (auto [kind, name] : {std::pair{3, "posblock_frm"}, {8, "spdblock_frm"}, {7, "posvk7dx_frm"}}) {
    test::PositionWindowRig rig(kind);
    auto* form = rig.show<TableForm>(name);
    ASSERT_NE(form, nullptr) << name;
    form->tableEditor().ReadAllBlocks();
    // The user picks block or point 2's second value.
    ParamGridView* view = form->gridView();
    emit view->clicked(view->model()->index(1, 2));
    Save(form->frame(), out + name + ".png");
  }
  test::PositionWindowRig rig(3);
  rig.model().testMode = '1';
  rig.model().currentPosition = 123456;
  auto* teach = rig.show<teaching_frm>("teaching_frm");
  ASSERT_NE(teach, nullptr);
  teach->Timer1->stop();
  teach->findChild<QLineEdit*>("Text1")->setText("3");
  teach->Text1_KeyPress();
  teach->Timer1->stop();
  teach->Timer1_Timer();
  Save(teach->frame(), out + "teaching_frm.png");
}

}  // namespace
}  // namespace tavrin
