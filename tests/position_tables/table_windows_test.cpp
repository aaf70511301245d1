// The three table windows as the user meets them: captions, buttons, the keys seen before
// the controls, the File-menu switch, the speed block window opened from the position
// blocks, and what outlives a closed window.
#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPushButton>

#include "position_tables/posblock_frm.h"
#include "position_tables/posvk7dx_frm.h"
#include "position_tables/spdblock_frm.h"
#include "tests/position_tables/table_rig.h"
#include "window_kit/param_grid_view.h"

namespace tavrin {
namespace {

// Adds button clicks, key presses and reads of the grid's view model to the position window rig,
// so the tests act on the windows as a user would.
class WindowRig : public test::PositionWindowRig {
 public:
  explicit WindowRig(int kind) : PositionWindowRig(kind) {}
  // The button is found by its object name. settle() runs the queued work the click starts, so its
  // effects are in place before the test checks them.
  void click(QWidget* form, const std::string& name) {
    auto* button = find<QPushButton>(form, name.c_str());
    ASSERT_NE(button, nullptr) << name;
    button->click();
    settle();
  }
  // Sends only a KeyPress, with no release, straight to the widget and synchronously, so whatever
  // sees keys on that widget has acted by the time settle() returns.
  void key(QWidget* target, int qtKey, Qt::KeyboardModifiers modifiers = Qt::NoModifier) {
    QKeyEvent press(QEvent::KeyPress, qtKey, modifiers);
    QApplication::sendEvent(target, &press);
    settle();
  }
  // True only when items 0, 1 and 2 of menu 1 are all enabled. One disabled item makes it false.
  bool fileMenuEnabled() const { return menus.itemEnabled(1, 0) && menus.itemEnabled(1, 1) && menus.itemEnabled(1, 2); }
  QString heading(TableForm* form, int column) {
    return form->gridView()->model()->headerData(column, Qt::Horizontal).toString();
  }
  // The view shows grid row 0 as its header, so grid row r is model row r - 1. For example,
  // shown(form, 2, 2) reads model row 1, the grid's second data row.
  QString shown(TableForm* form, int row, int col) {
    auto* model = form->gridView()->model();
    return model->data(model->index(row - 1, col)).toString();
  }
};

TEST(TableWindows, PositionBlocksLoadCaptionsAndSendNothing) {
  WindowRig rig(3);
  auto* form = rig.show<posblock_frm>("posblock_frm");
  ASSERT_NE(form, nullptr);
  // Opening the window must not touch the amplifier. Only the Read all button sends requests.
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_EQ(form->windowTitle(), "Position blocks");
  EXPECT_EQ(rig.heading(form, 0), "Block");
  EXPECT_EQ(rig.heading(form, 3), "Speed block");
  EXPECT_EQ(rig.find<QPushButton>(form, "Command3D1(2)")->text(), "Read all");
  EXPECT_EQ(rig.find<QPushButton>(form, "Command3D2(2)")->text(), "Speed blocks");
  EXPECT_EQ(rig.find<QPushButton>(form, "Command3D2(3)")->text(), "Close");
  EXPECT_EQ(rig.find<QPushButton>(form, "Command3D3")->text(), "Enter");
  // The count includes row 0, which holds the headings.
  EXPECT_EQ(form->editor().grid().rows(), 256);
  EXPECT_EQ(form->editor().grid().col(), 4);
  // The grid shows the headings and 10 blocks.
  EXPECT_EQ(form->gridView()->height() - form->gridView()->frameWidth() * 2, 11 * 16);
  EXPECT_TRUE(rig.fileMenuEnabled());
}

TEST(TableWindows, PointTableAndSpeedBlocksLoadTheirCaptions) {
  {
    WindowRig rig(7);
    auto* form = rig.show<posvk7dx_frm>("posvk7dx_frm");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Point table");
    EXPECT_EQ(rig.heading(form, 6), "Aux.");
    EXPECT_EQ(rig.find<QPushButton>(form, "Command3D3(1)")->text(), "Delete row");
    EXPECT_EQ(rig.find<QPushButton>(form, "Command3D4")->text(), "Enter");
    EXPECT_EQ(rig.find<QPushButton>(form, "Command3D2")->text(), "Close");
    EXPECT_EQ(form->fileNameBox()->objectName(), "Panel3D2");
  }
  {
    WindowRig rig(8);
    auto* form = rig.show<spdblock_frm>("spdblock_frm");
    ASSERT_NE(form, nullptr);
    EXPECT_EQ(form->windowTitle(), "Speed blocks");
    EXPECT_EQ(rig.heading(form, 3), "Decel. time (ms)");
    EXPECT_EQ(rig.find<QPushButton>(form, "Command3D1(4)")->text(), "Close");
    EXPECT_EQ(rig.find<QPushButton>(form, "Command3D2")->text(), "Enter");
    EXPECT_EQ(form->fileNameBox()->objectName(), "Panel3D3");
    EXPECT_EQ(form->editor().grid().rows(), 80);
  }
}

// Each load that fails must report "0039" with its detail, close the window and send nothing.
TEST(TableWindows, FailedLoadsShowTheFailureAndClose) {
  {
    WindowRig rig(3);
    test::RemoveLines(rig.file("dispchr.dat"), "28");
    test::RemoveLines(rig.file("dispchr.dat"), "3");
    test::RemoveLines(rig.file("dispchr.dat"), "4");
    rig.show<posblock_frm>("posblock_frm");
    // The window is deleted later, so findWindow could still return it before flush().
    rig.flush();
    EXPECT_EQ(rig.windows.findWindow("posblock_frm"), nullptr);
    ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
    EXPECT_EQ(rig.boxes.shown[0].detail, "62");
    EXPECT_TRUE(rig.amp->log.empty());
  }
  {
    WindowRig rig(7);  // an eighth heading line before the line of key "4317"
    std::string texts = test::ReadFile(rig.file("dispchr.dat"));
    // With a count of 0, replace inserts the extra line just before the "4317 " line and removes
    // nothing.
    texts.replace(texts.find("4317 "), 0, "4316 Extra\r\n");
    test::WriteFile(rig.file("dispchr.dat"), texts);
    rig.show<posvk7dx_frm>("posvk7dx_frm");
    rig.flush();
    EXPECT_EQ(rig.windows.findWindow("posvk7dx_frm"), nullptr);
    ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
    EXPECT_EQ(rig.boxes.shown[0].detail, "9");
  }
}

TEST(TableWindows, EnterAndArrowKeysThroughTheEntryBox) {
  WindowRig rig(3);
  auto* form = rig.show<posblock_frm>("posblock_frm");
  rig.click(form, "Command3D1(2)");
  QLineEdit* text1 = form->entryBox();
  // After Read all the entry box holds the current cell's text, fully selected, so typing replaces
  // it.
  EXPECT_EQ(text1->text(), "0.000");
  EXPECT_EQ(text1->selectedText(), "0.000");

  rig.key(text1, Qt::Key_Down);
  rig.key(text1, Qt::Key_Right);
  EXPECT_EQ(text1->text(), "1");  // block 1's M code
  text1->setText("42");
  rig.key(text1, Qt::Key_Return);
  // Enter puts the entry into the cell and clears the box.
  EXPECT_EQ(rig.shown(form, 2, 2), "42");
  EXPECT_EQ(text1->text(), "");
  // Every request counted here comes from the read. The entered 42 stays in the grid and is not
  // written.
  EXPECT_EQ(rig.amp->log.size(), 2u + 1u + 48u);  // the read; Enter sends nothing

  // Left in column 1 is not the window's: it moves the caret.
  rig.key(text1, Qt::Key_Left);
  // The column stays at 1: the window does not move left past the first data column.
  EXPECT_EQ(form->editor().currentColumn(), 1);
  text1->setText("abc");
  text1->setCursorPosition(3);
  rig.key(text1, Qt::Key_Left);
  // The caret moves from 3 to 2, which shows the line edit itself handled the key.
  EXPECT_EQ(text1->cursorPosition(), 2);

  // The Enter button does what the key does.
  text1->setText("-1.5");
  rig.click(form, "Command3D3");
  EXPECT_EQ(rig.shown(form, 2, 1), "-1.500");
}

TEST(TableWindows, PointTableArrowsNeedShift) {
  WindowRig rig(11);
  auto* form = rig.show<posvk7dx_frm>("posvk7dx_frm");
  rig.click(form, "Command3D1(2)");
  QLineEdit* text1 = form->entryBox();
  // In this window a plain Down does not move the row.
  rig.key(text1, Qt::Key_Down);
  EXPECT_EQ(form->editor().grid().row(), 1);
  rig.key(text1, Qt::Key_Down, Qt::ShiftModifier);
  EXPECT_EQ(form->editor().grid().row(), 2);
  EXPECT_EQ(text1->text(), "20.000");
  text1->setText("7");
  // Key_Enter works like Return here. The typed 7 takes the cell's three decimals.
  rig.key(text1, Qt::Key_Enter);
  EXPECT_EQ(rig.shown(form, 2, 1), "7.000");
}

TEST(TableWindows, GridClickMakesTheCellCurrent) {
  WindowRig rig(3);
  auto* form = rig.show<posblock_frm>("posblock_frm");
  rig.click(form, "Command3D1(2)");
  ParamGridView* view = form->gridView();
  const QModelIndex index = view->model()->index(4, 3);  // block 4's speed block
  // The signal is emitted by hand with a model index, so model row 4 is grid row 5.
  emit view->clicked(index);
  rig.settle();
  EXPECT_EQ(form->editor().grid().row(), 5);
  EXPECT_EQ(form->editor().currentColumn(), 3);
  EXPECT_EQ(form->entryBox()->text(), "5");
  // A click on the number column edits the first data column.
  emit view->clicked(view->model()->index(2, 0));
  rig.settle();
  EXPECT_EQ(form->editor().currentColumn(), 1);
  EXPECT_EQ(form->entryBox()->text(), "2.500");
}

TEST(TableWindows, FileMenuFollowsTheActiveTableWindow) {
  WindowRig rig(3);
  auto* blocks = rig.show<posblock_frm>("posblock_frm");
  EXPECT_TRUE(rig.fileMenuEnabled());
  // The speed block window opens beside it and becomes the active window.
  rig.click(blocks, "Command3D2(2)");
  auto* speeds = dynamic_cast<spdblock_frm*>(rig.windows.findWindow("spdblock_frm"));
  ASSERT_NE(speeds, nullptr);
  EXPECT_NE(rig.windows.findWindow("posblock_frm"), nullptr);
  EXPECT_EQ(rig.windows.activeForm(), speeds);
  EXPECT_TRUE(rig.fileMenuEnabled());
  rig.click(speeds, "Command3D1(4)");
  rig.flush();
  EXPECT_EQ(rig.windows.findWindow("spdblock_frm"), nullptr);
  rig.click(blocks, "Command3D2(3)");
  rig.flush();
  EXPECT_EQ(rig.windows.findWindow("posblock_frm"), nullptr);
  // The File menu is disabled only after both table windows are closed.
  EXPECT_FALSE(rig.fileMenuEnabled());
  EXPECT_TRUE(rig.amp->log.empty());  // closing sends nothing
}

TEST(TableWindows, SpeedBlockModeOutlivesTheWindow) {
  WindowRig rig(8);
  // The amplifier reports speed mode '1', which a read turns into the S-pattern heading for column
  // 3.
  rig.model().speedMode = '1';
  auto* form = rig.show<spdblock_frm>("spdblock_frm");
  rig.click(form, "Command3D1(2)");
  EXPECT_EQ(rig.heading(form, 3), "S-pattern time (ms)");
  EXPECT_EQ(rig.heading(form, 1), "Speed(r/min)");
  rig.click(form, "Command3D1(4)");
  rig.flush();

  form = rig.show<spdblock_frm>("spdblock_frm");
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(rig.heading(form, 3), "Decel. time (ms)");  // the headings of the file again
  // The mode is held outside the window, so the reopened form still sees 1 while its headings and
  // cells start fresh.
  EXPECT_EQ(form->editor().shared().SpeedBlockMode, 1);
  EXPECT_EQ(form->editor().grid().text(1, 1), "");  // the contents went with the window
  // The mode still chooses column 3's entry: a verify of a loaded table reads S-pattern times.
  form->editor().grid().setRows(2);
  form->editor().grid().setText(1, 1, "500");
  const std::size_t before = rig.amp->log.size();
  rig.click(form, "Command3D1(1)");
  EXPECT_EQ(rig.requests(before), (std::vector<std::string>{"3003 01", "3004 01", "3006 01"}));
  // The speed heading gets its suffix again at the first read after opening.
  rig.click(form, "Command3D1(2)");
  EXPECT_EQ(rig.heading(form, 1), "Speed(r/min)");
}

}  // namespace
}  // namespace tavrin
