// Renders the three monitor windows as a user sees them after a poll. The images go to
// $TAVRIN_SCREENSHOT_DIR when it is set (run under a real display to look at them), else
// to a temporary folder.
#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QMdiSubWindow>
#include <QPixmap>
#include <QPushButton>
#include <cstdlib>

#include "monitoring/highmoni_frm.h"
#include "monitoring/monidsp_frm.h"
#include "monitoring/setting_frm.h"
#include "tests/monitoring/monitor_rig.h"
#include "tests/support/screenshot.h"
#include "tools/ampsim/diagnosis_model.h"

namespace tavrin {
namespace {

using test::SaveScreenshot;

TEST(MonitorScreenshots, TheThreeWindowsRenderAfterAPoll) {
  test::TempDir temp;
  const std::string out = test::ScreenshotDir(temp.path());
  {
    test::MonitorRig rig(3);
    rig.amp->model<ampsim::DiagnosisModel>().setWord("20001E08", "0010");
    auto* w = rig.show<monidsp_frm>("monidsp_frm");
    ASSERT_NE(w, nullptr);
    w->Timer1->stop();
    for (int i = 0; i < 3; ++i) w->Timer1_Timer();
    SaveScreenshot(w->frame(), out + "monidsp_frm.png");
  }
  {
    test::MonitorRig rig(10);
    auto* w = rig.show<highmoni_frm>("highmoni_frm");
    ASSERT_NE(w, nullptr);
    rig.modal.script = [](QDialog* d) {
      QApplication::processEvents();
      auto* list = d->findChild<QListWidget*>("List1");
      for (int row : {0, 2, 6}) list->item(row)->setSelected(true);
      QPixmap dialogShot = d->grab();
      EXPECT_FALSE(dialogShot.isNull());
      const char* dir = std::getenv("TAVRIN_SCREENSHOT_DIR");
      if (dir) dialogShot.save(QString::fromStdString(std::string(dir) + "/highsel_frm.png"));
      d->findChild<QPushButton*>("Command3D1(0)")->click();
    };
    rig.find<QPushButton>(w, "Command3D1(0)")->click();
    w->Timer1->stop();
    w->Timer1_Timer();
    SaveScreenshot(w->frame(), out + "highmoni_frm.png");
  }
  {
    test::MonitorRig rig(5);
    rig.model().settingValue = 42;
    auto* w = rig.show<setting_frm>("setting_frm");
    ASSERT_NE(w, nullptr);
    w->Timer1->stop();
    w->Timer1_Timer();
    SaveScreenshot(w->frame(), out + "setting_frm.png");
  }
}

}  // namespace
}  // namespace tavrin
