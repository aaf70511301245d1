// Renders the waveform windows and dialogs as a user sees them after a run. The images go to
// $TAVRIN_SCREENSHOT_DIR when it is set (run under a real display to look at them), else to
// a temporary folder.
#include <gtest/gtest.h>

#include <QDialog>
#include <QListWidget>
#include <QPixmap>
#include <QPushButton>
#include <cstdlib>

#include "graphs/axissel_frm.h"
#include "graphs/graphsel_frm.h"
#include "graphs/trigger_frm.h"
#include "tests/graphs/graph_rig.h"

namespace tavrin {
namespace {

void Save(QWidget* window, const std::string& path) {
  QApplication::processEvents();
  QPixmap shot = window->grab();
  ASSERT_FALSE(shot.isNull()) << path;
  EXPECT_GT(shot.width(), 200) << path;
  EXPECT_TRUE(shot.save(QString::fromStdString(path))) << path;
}

TEST(GraphScreenshots, TheWindowsAndDialogsRender) {
  test::TempDir temp;
  const char* dir = std::getenv("TAVRIN_SCREENSHOT_DIR");
  const std::string out = dir ? std::string(dir) + "/" : temp.path();
  {
    test::GraphRig rig(1);
    auto* w = rig.open();
    ASSERT_NE(w, nullptr);
    rig.onDialog<graphsel_frm>([&](graphsel_frm* d) {
      for (int row : {0, 1}) d->List2->item(row)->setSelected(true);
      for (int row : {0, 1, 10, 14}) d->List1->item(row)->setSelected(true);
      Save(d, out + "graphsel_frm.png");
      d->Command3D1[0]->click();
    });
    rig.click(w->Command3D2[0]);
    rig.onDialog<trigger_frm>([&](trigger_frm* d) {
      d->List1->setCurrentRow(0);
      Save(d, out + "trigger_frm.png");
      d->Command3D1[0]->click();
    });
    rig.click(w->Command3D2[3]);
    rig.click(w->Command3D2[1]);
    rig.onDialog<axissel_frm>([&](axissel_frm* d) {
      Save(d, out + "axissel_frm.png");
      d->Command3D1[1]->click();
    });
    rig.click(w->Command3D1);
    EXPECT_TRUE(rig.messages().empty());
    Save(w->frame(), out + "graph_frm.png");
  }
  {
    test::GraphRig rig(2);
    auto* w = rig.openAlarmGraph();
    ASSERT_NE(w, nullptr);
    rig.click(w->Command3D2[0]);
    EXPECT_TRUE(rig.messages().empty());
    Save(w->frame(), out + "almgraph_frm.png");
  }
}

}  // namespace
}  // namespace tavrin
