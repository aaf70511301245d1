// The parameter editor window against the simulated amplifier.
#include "parameters/paramet_frm.h"

#include <gtest/gtest.h>

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>

#include "parameters/register_parameters.h"
#include "platform/cp932.h"
#include "tests/parameters/parameter_test_support.h"
#include "tests/support/window_rig.h"
#include "window_kit/param_grid_view.h"

namespace tavrin {
namespace {

// A bare child window; activating it takes the active state away from the editor.
class OtherForm : public ChildForm {
 public:
  explicit OtherForm(App& app) : ChildForm(app, "other_frm") {}
};

class FrmRig : public test::WindowRig {
 public:
  // The screen height is overridden before the form is built, so the layout code sees the chosen
  // height.
  explicit FrmRig(int kind, int screenHeight = 768) : WindowRig(kind) {
    app->platform.screenHeightOverride = screenHeight;
    RegisterParameterWindows(factories());
    factories().add("other_frm", [](App& a) { return new OtherForm(a); });
    form = show<paramet_frm>("paramet_frm");
  }
  void press(int button) {
    // Buttons are found by their indexed names, and queued events are run after the click.
    find<QPushButton>(form, ("Command3D1(" + std::to_string(button) + ")").c_str())->click();
    settle();
  }
  QLineEdit* text1() { return find<QLineEdit>(form, "Text1"); }
  QString ivLabel() { return find<QLabel>(form, "Panel3D8")->text(); }
  // The key press goes straight to the given widget, so focus does not matter.
  void key(QWidget* target, int qtKey) {
    QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
    QApplication::sendEvent(target, &press);
    settle();
  }
  void enter(const QString& text) {
    text1()->setText(text);
    key(text1(), Qt::Key_Return);
  }
  ParamGrid& grid() { return form->editor().grid(); }
  QString shown(int row, int col) {
    auto* model = form->gridView()->model();
    // Grid row 0 is the heading, so grid row r is model row r−1.
    return model->data(model->index(row - 1, col)).toString();
  }
  ampsim::ParameterModel& store() { return amp->model<ampsim::ParameterModel>(); }

  paramet_frm* form = nullptr;
};

TEST(ParametFrm, LoadsCaptionsAndSendsNothing) {
  FrmRig rig(5);
  ASSERT_NE(rig.form, nullptr);
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_EQ(rig.form->windowTitle(), "Parameters");
  auto* model = rig.form->gridView()->model();
  EXPECT_EQ(model->headerData(1, Qt::Horizontal).toString(), "Name");
  EXPECT_EQ(model->headerData(4, Qt::Horizontal).toString(), "Setting range");
  EXPECT_EQ(rig.find<QPushButton>(rig.form, "Command3D1(2)")->text(), "Read all");
  EXPECT_EQ(rig.find<QPushButton>(rig.form, "Command3D1(7)")->text(), "Close");
  EXPECT_EQ(rig.find<QPushButton>(rig.form, "Command3D2")->text(), "Enter");
  // Kind 5's table gives 63 offline parameters, and the special numbers are kept padded, as in "40
  // ".
  EXPECT_EQ(rig.form->editor().OfflineParameterCount, 63);
  EXPECT_EQ(rig.form->editor().SpecialParamNumbers[0], "40 ");
  // Nothing is hidden before the first read.
  EXPECT_EQ(rig.app->state<ParameterShared>().HiddenParamFirst, 1);
  EXPECT_EQ(rig.app->state<ParameterShared>().HiddenParamLast, 0);
  // Every row the grid is created with is a twelfth of the grid high.
  const int gridTwips = rig.form->gridView()->height() * 15;
  EXPECT_EQ(rig.grid().rowHeight(149), static_cast<int>(RoundHalfEven(gridTwips / 12.0)));
  // The view shows that row height converted back to pixels.
  EXPECT_EQ(rig.form->gridView()->rowHeight(0), TwipsToPixels(rig.grid().rowHeight(1)));
}

TEST(ParametFrm, ReadFillsTheGridAndAFailureKeepsTheRowsRead) {
  FrmRig rig(7);
  rig.store().setText(14, "87.5");
  rig.press(2);
  EXPECT_TRUE(rig.messages().empty());
  // Kind 7 has 71 parameters plus the heading row.
  EXPECT_EQ(rig.form->gridView()->model()->rowCount(), 72);
  EXPECT_EQ(rig.shown(15, 0), "14");
  EXPECT_EQ(rig.shown(15, 1), "Torque limit");
  EXPECT_EQ(rig.shown(15, 2), "87.5");
  EXPECT_EQ(rig.shown(15, 3), "%");
  EXPECT_EQ(rig.shown(15, 4), "0.0-100.0");
  // After a read the entry box holds row 1's value, selected so typing replaces it.
  EXPECT_EQ(rig.text1()->text(), "0000");
  EXPECT_EQ(rig.text1()->selectedText(), "0000");

  // A second read that fails at parameter 40 leaves the rows after it as they were.
  rig.store().setText(14, "50.0");
  rig.store().setText(50, "2.50");
  rig.amp->on("2101", [](ampsim::Amplifier& a, const ampsim::Request& r) {
    // The reply built for row offset 40 fails the exchange, as message 0001 below shows; other
    // rows answer from the model.
    if (r.rowOffset == 40) return ampsim::Reply{0, "", true};
    return ampsim::Reply::Data(a.model<ampsim::ParameterModel>().find(r.rowOffset)->field());
  });
  rig.press(2);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0001"});
  // Rows read before the failure take the new values (14 becomes 50.0); rows after it keep the
  // first read's values (50 stays 0.50, not 2.50).
  EXPECT_EQ(rig.shown(15, 2), "50.0");
  EXPECT_EQ(rig.shown(51, 2), "0.50");
  EXPECT_EQ(rig.busy.depth, 0);
}

TEST(ParametFrm, ArrowKeysWrapAndScroll) {
  FrmRig rig(1);  // 80 parameters: 81 rows
  rig.store().setText(19, "000C");
  rig.press(2);
  QLineEdit* text1 = rig.text1();
  ASSERT_EQ(rig.grid().rows(), 81);

  // Up on row 1 wraps to the last row and scrolls so it sits at the bottom of the ten visible
  // rows, 71 to 80.
  rig.key(text1, Qt::Key_Up);
  EXPECT_EQ(rig.grid().row(), 80);
  EXPECT_EQ(rig.grid().topRow(), 71);
  EXPECT_EQ(text1->text().toStdString(), rig.grid().text(80, 2));
  // The label takes InitialValues at index 79 for row 80, since row r uses index r−1.
  EXPECT_EQ(rig.ivLabel().toStdString(), "IV:" + rig.app->state<ParameterShared>().InitialValues[79]);

  // Down on the last row wraps to row 1 and scrolls back to the top.
  rig.key(text1, Qt::Key_Down);
  EXPECT_EQ(rig.grid().row(), 1);
  EXPECT_EQ(rig.grid().topRow(), 1);
  EXPECT_EQ(rig.form->gridView()->rowAt(0), 0);

  for (int i = 0; i < 11; ++i) rig.key(text1, Qt::Key_Down);
  ASSERT_EQ(rig.grid().row(), 12);
  rig.key(rig.form->gridView(), Qt::Key_Down);  // the window sees the key whoever has the focus
  EXPECT_EQ(rig.grid().row(), 13);
  // Moving to row 13 scrolls just enough to show rows 4 to 13.
  EXPECT_EQ(rig.grid().topRow(), 4);
  EXPECT_EQ(rig.form->gridView()->rowAt(0), 3);
  EXPECT_EQ(rig.grid().col(), 1);
  // The selection spans columns 1 to 4.
  EXPECT_EQ(rig.grid().colSel(), 4);

  rig.key(text1, Qt::Key_Up);
  rig.key(text1, Qt::Key_Up);
  rig.key(text1, Qt::Key_Up);
  EXPECT_EQ(rig.grid().row(), 10);
  EXPECT_EQ(rig.grid().topRow(), 1);
}

TEST(ParametFrm, UpOnAShortGridKeepsRowOneAtTheTop) {
  FrmRig rig(5);
  test::WriteFile(rig.file("short.prm"), std::string(5 * 70, ' '));
  rig.app->core.CurrentFileName = rig.file("short.prm");
  rig.form->openFileRoutine();
  ASSERT_EQ(rig.grid().rows(), 6);
  rig.key(rig.text1(), Qt::Key_Up);
  EXPECT_EQ(rig.grid().row(), 5);
  EXPECT_EQ(rig.grid().topRow(), 1);
}

// Clicking a value cell copies its text into the entry box; Enter checks the range, formats the
// entry and writes it into the grid only.
TEST(ParametFrm, EnterPutsTheNormalisedEntryIntoTheGrid) {
  FrmRig rig(5);
  rig.press(2);
  // Torque limit: 100.0, 0.0-100.0
  rig.form->gridView()->clicked(rig.form->gridView()->model()->index(14, 2));
  rig.settle();
  EXPECT_EQ(rig.text1()->text(), "100.0");
  rig.enter("42.25");
  // The row has one decimal place, so 42.25 is stored as 42.2.
  EXPECT_EQ(rig.grid().text(15, 2), "42.2");
  EXPECT_EQ(rig.shown(15, 2), "42.2");
  EXPECT_EQ(rig.text1()->text(), "");
  EXPECT_EQ(rig.grid().col(), 5);
  // PreviousValue keeps the cell's text from before the entry.
  EXPECT_EQ(rig.form->editor().PreviousValue, "100.0");
  // All 65 requests came from the read.
  EXPECT_EQ(rig.amp->log.size(), 65u);  // nothing sent by the entry

  rig.enter("");  // nothing happens, not even a range check
  EXPECT_TRUE(rig.messages().empty());

  // 120 lies outside 0.0-100.0: message 0014 is shown, the cell is kept and the entry stays
  // selected for retyping.
  rig.text1()->setText("120");
  rig.find<QPushButton>(rig.form, "Command3D2")->click();
  rig.settle();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
  EXPECT_EQ(rig.grid().text(15, 2), "42.2");
  EXPECT_EQ(rig.text1()->selectedText(), "120");

  // A hex row: the entry takes the cell's width.
  rig.grid().setRow(31);  // Analog monitor 1 output, 0000-000Bh
  rig.enter("a");
  // A hex entry is upper-cased and padded to the cell's four digits.
  EXPECT_EQ(rig.grid().text(31, 2), "000A");
  EXPECT_EQ(rig.messages().size(), 1u);
  // The special parameter (station number) keeps what was typed.
  rig.grid().setRow(41);
  rig.enter("1a");
  // The station number is upper-cased but not padded.
  EXPECT_EQ(rig.grid().text(41, 2), "1A");
}

// Row 30 holds hidden parameter 29, so it has no value and the entry is dropped without a message.
TEST(ParametFrm, EntriesOnRowsWithoutValueAreIgnored) {
  FrmRig rig(1);  // parameters 20 to 64 hidden
  rig.press(2);
  rig.grid().setRow(30);
  rig.enter("5");
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.grid().text(30, 2), "");
  EXPECT_EQ(rig.grid().col(), 5);
}

TEST(ParametFrm, HelpOpensTheKindsContext) {
  FrmRig rig(3);
  // Kind 3's Help button opens syshelp.hlp at context 300.
  rig.press(5);
  ASSERT_EQ(rig.help.calls.size(), 1u);
  EXPECT_EQ(rig.help.calls[0].first, rig.file("syshelp.hlp"));
  EXPECT_EQ(rig.help.calls[0].second, 300);
  EXPECT_EQ(rig.grid().col(), 5);

  auto* view = rig.form->gridView();
  rig.grid().setRow(3);
  // Before a read the name cell is empty, so double-clicking it opens no help.
  view->doubleClicked(view->model()->index(2, 1));  // no name before a read: no help
  EXPECT_EQ(rig.help.calls.size(), 1u);
  rig.store().setText(20, "000C");
  rig.press(2);
  rig.grid().setRow(3);
  view->doubleClicked(view->model()->index(2, 1));
  EXPECT_EQ(rig.help.calls.size(), 2u);
  EXPECT_EQ(rig.help.calls[1].second, 300);
}

TEST(ParametFrm, InitialValueLabelFollowsTheSelectedRowAfterARead) {
  FrmRig rig(5);
  auto* view = rig.form->gridView();
  view->clicked(view->model()->index(14, 1));
  // Before the first read, clicking a row leaves the label as "IV:".
  EXPECT_EQ(rig.ivLabel(), "IV:");  // before the first read: unchanged
  rig.press(2);
  view->clicked(view->model()->index(14, 1));
  // After a read the label shows the row's initial value, followed by a blank.
  EXPECT_EQ(rig.ivLabel(), "IV:100.0 ");
  EXPECT_EQ(rig.text1()->text(), "100.0");
}

TEST(ParametFrm, FileMenuIsEnabledWhileTheWindowIsActive) {
  FrmRig rig(5);
  // File item 0 is enabled while the editor is the active window.
  EXPECT_TRUE(rig.menus.itemEnabled(1, 0));
  rig.show<OtherForm>("other_frm");
  // Activating another window disables the File items.
  EXPECT_FALSE(rig.menus.itemEnabled(1, 0));
  EXPECT_FALSE(rig.menus.itemEnabled(1, 2));
  rig.show<paramet_frm>("paramet_frm");
  EXPECT_TRUE(rig.menus.itemEnabled(1, 1));
  // Close ends the window and the File items go off again.
  rig.press(7);
  EXPECT_EQ(rig.windows.findWindow("paramet_frm"), nullptr);
  EXPECT_FALSE(rig.menus.itemEnabled(1, 0));
}

TEST(ParametFrm, SmallScreensKeepTheDesignPositions) {
  FrmRig tall(5, 768);
  FrmRig small(5, 400);
  auto top = [](FrmRig& r, const char* name) { return r.find<QWidget>(r.form, name)->geometry().top(); };
  EXPECT_EQ(top(tall, "Panel3D1") - top(small, "Panel3D1"), 1);   // 20 twips
  EXPECT_EQ(top(tall, "Panel3D3") - top(small, "Panel3D3"), 3);   // 40 twips
  EXPECT_EQ(top(tall, "Command3D1(4)") - top(small, "Command3D1(4)"), 3);
  EXPECT_EQ(top(tall, "Text1") - top(small, "Text1"), 3);         // 50 twips
  // On the small screen the form asks to be maximized.
  EXPECT_TRUE(small.form->wantsMaximized());
  EXPECT_FALSE(tall.form->wantsMaximized());
  QWidget* grid = tall.form->gridView();
  // The grid fills the inside of Panel3D3.
  EXPECT_EQ(grid->geometry(), tall.find<QWidget>(tall.form, "Panel3D3")->contentsRect());
}

TEST(ParametFrm, CancelledQuestionsSendAndLoadNothing) {
  FrmRig rig(5);
  rig.press(2);
  rig.amp->log.clear();
  // Cancel on question 0064 (button 3) sends nothing.
  rig.boxes.answer(kButtonCancel);
  rig.press(3);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0064"});
  EXPECT_TRUE(rig.amp->log.empty());

  rig.grid().setText(5, 2, "changed");
  // Cancel on question 0040 (button 6) loads no initial values, so the edited cell stays.
  rig.boxes.answer(kButtonCancel);
  rig.press(6);
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0064", "0040"}));
  EXPECT_EQ(rig.grid().text(5, 2), "changed");
}

// The block-setting read of the write-all fails: the write stops before anything is sent,
// and the window stays open with the values the user entered and has not written.
class FailedBlockRead : public ::testing::TestWithParam<int> {};
TEST_P(FailedBlockRead, KeepsTheWindowAndItsEditedGrid) {
  FrmRig rig(GetParam());
  rig.press(2);
  rig.grid().setText(2, 2, "edited");
  rig.amp->log.clear();
  // Every 2101 request now fails the exchange.
  rig.amp->on("2101", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply{0, "", true}; });
  rig.press(3);
  rig.settle();
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0064", "0001"}));
  ASSERT_EQ(rig.windows.findWindow("paramet_frm"), rig.form);
  EXPECT_EQ(rig.grid().text(2, 2), "edited");
  EXPECT_EQ(rig.shown(2, 2), "edited");
  // Only requests with these three keys appear, so nothing was written.
  for (const auto& r : rig.amp->log) EXPECT_TRUE(r.key == "2103" || r.key == "2104" || r.key == "2101") << r.key;
  EXPECT_EQ(rig.busy.depth, 0);
}
// Kinds 1, 2, 3 and 8.
INSTANTIATE_TEST_SUITE_P(Kinds, FailedBlockRead, ::testing::Values(1, 2, 3, 8));

TEST(ParametFrm, ListButtonOpensTheChangedList) {
  FrmRig rig(5);
  rig.press(4);
  EXPECT_NE(rig.windows.findWindow("paralist_frm"), nullptr);
}

TEST(ParametFrm, FailedLoadClosesTheWindow) {
  test::WindowRig rig(5);
  RegisterParameterWindows(rig.factories());
  // Without paradef.dat the load shows 0039 with detail 53, and the window closes itself.
  std::remove(rig.file("paradef.dat").c_str());
  rig.windows.showWindow("paramet_frm");
  rig.settle();
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
  EXPECT_EQ(rig.windows.findWindow("paramet_frm"), nullptr);
}

}  // namespace
}  // namespace tavrin
