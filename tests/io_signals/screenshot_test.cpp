// Renders every I/O signal window once as a user sees it. The images go to
// $TAVRIN_SCREENSHOT_DIR when it is set (run under a real display to look at them), else to
// a temporary folder.
#include <gtest/gtest.h>

#include <QDialog>
#include <QMdiSubWindow>
#include <QPixmap>
#include <cstdlib>

#include "io_signals/didodsp2_frm.h"
#include "io_signals/didodsp_frm.h"
#include "io_signals/funcdev_frm.h"
#include "io_signals/funcdsp_frm.h"
#include "io_signals/spacepin_frm.h"
#include "tests/io_signals/io_rig.h"

namespace tavrin {
namespace {

void Save(QWidget* window, const std::string& path) {
  QApplication::processEvents();
  QPixmap shot = window->grab();
  ASSERT_FALSE(shot.isNull()) << path;
  EXPECT_GT(shot.width(), 200) << path;
  EXPECT_TRUE(shot.save(QString::fromStdString(path))) << path;
}

// Opens the window, runs two ticks of its poll and saves its image.
template <class W>
void Shoot(int kind, const char* name, const std::string& out) {
  test::IoRig rig(kind);
  auto* w = rig.show<W>(name);
  ASSERT_NE(w, nullptr) << name;
  if constexpr (std::is_base_of_v<StatusDisplayForm, W>) {
    w->Timer1->stop();
    w->Timer1_Timer();
    w->Timer1_Timer();
  }
  Save(w->frame(), out + name + "_" + std::to_string(kind) + ".png");
  EXPECT_TRUE(rig.messages().empty()) << name;
}

TEST(IoScreenshots, EveryWindowRenders) {
  test::TempDir temp;
  const char* dir = std::getenv("TAVRIN_SCREENSHOT_DIR");
  const std::string out = dir ? std::string(dir) + "/" : temp.path();
  Shoot<didodsp_frm>(2, "didodsp_frm", out);
  Shoot<didodsp_frm>(7, "didodsp_frm", out);
  Shoot<didodsp2_frm>(13, "didodsp2_frm", out);
  Shoot<funcdsp_frm>(13, "funcdsp_frm", out);
  Shoot<funcdev_frm>(7, "funcdev_frm", out);
  Shoot<funcdev_frm>(13, "funcdev2_frm", out);

  test::IoRig rig(7);
  auto* w = rig.show<funcdev_frm>("funcdev_frm");
  ASSERT_NE(w, nullptr);
  w->Label1_DblClick(0);
  w->Label1_DblClick(1);
  rig.modal.script = [&](QDialog* d) {
    Save(d, out + "spacepin_frm.png");
    d->accept();
  };
  w->Command3D1_Click(4);
  EXPECT_EQ(rig.modal.runs, 1);
}

}  // namespace
}  // namespace tavrin
