// The free-pin window, and the wiring of the assignment cells' mouse events.
#include "io_signals/spacepin_frm.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QMouseEvent>
#include <QPointer>

#include "io_signals/funcdev_frm.h"
#include "tests/io_signals/io_rig.h"

namespace tavrin {
namespace {

using test::IoRig;
using test::Strings;

class FreePinWindow : public ::testing::Test {
 protected:
  FreePinWindow() : rig(7) {}
  // Runs the dialog and returns the cells of both columns as shown, "|" between them.
  Strings shown() {
    Strings cells;
    rig.modal.script = [&](QDialog* d) {
      auto* dialog = qobject_cast<spacepin_frm*>(d);
      ASSERT_TRUE(dialog);
      for (QLabel* l : dialog->Label1) cells.push_back(l->text().toStdString());
      cells.push_back("|");
      for (QLabel* l : dialog->Label2) cells.push_back(l->text().toStdString());
      dialog->Command3D1->click();
    };
    spacepin_frm dialog(*rig.app, lists, &rig.main);
    dialog.load();
    dialog.run();
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Free Pins");
    EXPECT_EQ(dialog.Panel3D1[1]->text().toStdString(), "Output pins");
    return cells;
  }
  IoRig rig;
  FreePins lists;
};

TEST_F(FreePinWindow, EmptyListsShowTheNoFreePinText) {
  EXPECT_EQ(shown(), (Strings{"(none)", "", "", "", "", "", "", "", "", "", "|", "(none)", "", "", "", "", "", "", "",
                              "", ""}));
}

TEST_F(FreePinWindow, PinsFillTheCellsInListOrderSixthInTheSecondColumn) {
  lists.input.append("CN1B-9");
  lists.input.append("CN1A-8");
  for (const char* pin : {"O1", "O2", "O3", "O4", "O5", "O6"}) lists.output.append(pin);
  EXPECT_EQ(shown(), (Strings{"CN1B-9", "CN1A-8", "", "", "", "", "", "", "", "", "|", "O1", "O2", "O3", "O4", "O5",
                              "O6", "", "", "", ""}));
}

TEST_F(FreePinWindow, MoreFreePinsThanCellsFailTheLoad) {
  for (int i = 0; i < 11; ++i) lists.input.append("P" + std::to_string(i));
  spacepin_frm dialog(*rig.app, lists, &rig.main);
  dialog.load();
  EXPECT_EQ(dialog.LoadFailed, 1);
  EXPECT_EQ(dialog.run(), QDialog::Rejected);
  EXPECT_EQ(rig.modal.runs, 0);
  ASSERT_EQ(rig.messages(), Strings{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "340");
}

void Send(QWidget* cell, QEvent::Type type) {
  const QPointF at(4, 4);
  QMouseEvent event(type, at, cell->mapToGlobal(at), Qt::LeftButton,
                    type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(cell, &event);
}

TEST(AssignmentCells, MouseEventsReachTheEditing) {
  IoRig rig(13);
  QPointer<funcdev_frm> w = rig.show<funcdev_frm>("funcdev2_frm");
  ASSERT_TRUE(w);
  // A double-click on an input name releases its pin.
  Send(w->Label1[0], QEvent::MouseButtonPress);
  Send(w->Label1[0], QEvent::MouseButtonRelease);
  Send(w->Label1[0], QEvent::MouseButtonDblClick);
  Send(w->Label1[0], QEvent::MouseButtonRelease);
  EXPECT_EQ(w->inputCell(0), "");
  // A single click on an output name of kind 13 releases its pin; the double-click that
  // follows another click counts as that one click only.
  Send(w->Label3[0], QEvent::MouseButtonPress);
  Send(w->Label3[0], QEvent::MouseButtonRelease);
  EXPECT_EQ(w->outputCell(0), "");
  Send(w->Label3[1], QEvent::MouseButtonPress);
  Send(w->Label3[1], QEvent::MouseButtonRelease);
  Send(w->Label3[1], QEvent::MouseButtonDblClick);
  Send(w->Label3[1], QEvent::MouseButtonRelease);
  EXPECT_EQ(w->outputCell(1), "CN1B-19");
  // Moving over a pin cell makes it the next drag's source.
  Send(w->Label2[2], QEvent::MouseMove);
  EXPECT_EQ(w->InputDrag.index, 2);
}

}  // namespace
}  // namespace tavrin
