// Initial values, the write-group choice and the changed-parameter list.
#include <gtest/gtest.h>

#include <QDialog>
#include <QGroupBox>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "parameters/changed_list.h"
#include "parameters/paralist_frm.h"
#include "parameters/paramet_frm.h"
#include "parameters/parameter_tables.h"
#include "parameters/register_parameters.h"
#include "tests/parameters/parameter_test_support.h"
#include "tests/support/window_rig.h"

namespace tavrin {
namespace {

using test::EditorRig;

// Class B hides parameters 20 to 64 on a read, but LoadInitialValues fills every row from the
// table and sends nothing to the amplifier.
TEST(LoadInitialValues, FillsEveryRowFromTheTableWithoutTheAmplifier) {
  EditorRig rig(1);
  rig.app->core.ClassIndex = 1;  // class B
  rig.readAll();                 // parameters 20 to 64 hidden
  ASSERT_EQ(rig.cell(31, 2), "");
  // A copy is taken to show that loading the table leaves the shared initial values from the read
  // untouched.
  const auto initialValues = rig.app->state<ParameterShared>().InitialValues;
  // A marker value shows that the load does not reset PreviousValue.
  rig.editor.PreviousValue = "kept";
  rig.editor.LoadInitialValues();

  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_TRUE(rig.messages().empty());
  // 80 parameters plus the heading row.
  EXPECT_EQ(rig.grid().rows(), 81);
  EXPECT_EQ(rig.cell(1, 2), "0000");     // the class S variant does not apply
  EXPECT_EQ(rig.cell(37, 1), "Electromagnetic brake delay");
  EXPECT_EQ(rig.cell(37, 2), "100");     // the class B variant
  EXPECT_EQ(rig.cell(31, 1), "Analog monitor 1 output");  // hidden by the read, filled now
  EXPECT_EQ(rig.cell(31, 2), "0000");
  EXPECT_EQ(rig.cell(19, 2), "7.0");
  EXPECT_EQ(rig.app->state<ParameterShared>().InitialValues, initialValues);
  EXPECT_EQ(rig.editor.PreviousValue, "kept");
  // The entry box ends up holding row 1's new value.
  EXPECT_EQ(rig.view.entry, "0000");
  // A depth of zero shows that every busy mark the load set was ended.
  EXPECT_EQ(rig.busy.depth, 0);
}

// For kind 8 the writeGroup hook sets the subtype letter and reports a choice; the table then
// gives row 9 that subtype's name.
TEST(LoadInitialValues, KindEightTakesTheChosenSubtype) {
  for (const char* subtype : {"R", "P"}) {
    EditorRig rig(8);
    rig.view.writeGroup = [&] {
      rig.app->core.SubtypeLetter = subtype;
      return true;
    };
    rig.editor.LoadInitialValues();
    EXPECT_EQ(rig.cell(9, 1), std::string(subtype) == "R" ? "Internal speed 1" : "Point table speed 1");
    EXPECT_EQ(rig.cell(12, 1), "Acceleration time constant");
    // Both subtypes give 40 parameter rows plus the heading.
    EXPECT_EQ(rig.grid().rows(), 41);
  }
}

// Without paramet.idx the load shows message 0039 with detail 53 and still ends its busy mark.
TEST(LoadInitialValues, AMissingTableIsReported) {
  EditorRig rig(5);
  std::remove(rig.file("paramet.idx").c_str());
  rig.editor.LoadInitialValues();
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
  EXPECT_EQ(rig.busy.depth, 0);
}

// Registers the parameter windows so show() can build them; store() reaches the simulated
// amplifier's parameter values.
class WindowsRig : public test::WindowRig {
 public:
  explicit WindowsRig(int kind) : WindowRig(kind) { RegisterParameterWindows(factories()); }
  ampsim::ParameterModel& store() { return amp->model<ampsim::ParameterModel>(); }
};

// Button 6 on kind 3 first shows message 0040; with no answer set it carries on into the
// write-group dialog, whose first option P is checked and whose first button confirms it.
TEST(WriteGroupChoice, ChoosingASubtypeLoadsItsInitialValues) {
  WindowsRig rig(3);
  auto* form = rig.show<paramet_frm>("paramet_frm");
  std::string title, frame, first;
  // The script runs when the dialog is shown modally, so the test can read its captions and click
  // inside it.
  rig.modal.script = [&](QDialog* d) {
    title = d->windowTitle().toStdString();
    frame = d->findChild<QGroupBox*>("Frame3D1")->title().toStdString();
    first = d->findChild<QRadioButton*>("Option3D1(0)")->text().toStdString();
    EXPECT_TRUE(d->findChild<QRadioButton*>("Option3D1(0)")->isChecked());
    d->findChild<QPushButton*>("Command3D1(0)")->click();
  };
  rig.find<QPushButton>(form, "Command3D1(6)")->click();
  rig.settle();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0040"});
  EXPECT_EQ(rig.modal.runs, 1);
  EXPECT_EQ(title, "Write group");
  EXPECT_EQ(frame, "Initial values of");
  EXPECT_EQ(first, "P: Point-table operation");
  EXPECT_EQ(rig.app->core.SubtypeLetter, "P");
  EXPECT_EQ(form->editor().grid().text(9, 1), "Point table speed 1");
  // Row 9 now holds subtype P's name and initial value.
  EXPECT_EQ(form->editor().grid().text(9, 2), "200");
}

// Cancel sets WriteGroupCancel to 1 and drops the option clicked in the dialog, so the subtype
// stays R and the grid keeps its rows and typed cells.
TEST(WriteGroupChoice, CancelLeavesTheGridAsItWas) {
  WindowsRig rig(3);
  auto* form = rig.show<paramet_frm>("paramet_frm");
  // Nine blank 70-byte records open as a grid of 10 rows.
  test::WriteFile(rig.file("nine.prm"), std::string(9 * 70, ' '));
  rig.app->core.CurrentFileName = rig.file("nine.prm");
  form->openFileRoutine();
  form->editor().grid().setText(3, 2, "mine");
  rig.app->core.SubtypeLetter = "R";
  rig.modal.script = [](QDialog* d) {
    d->findChild<QRadioButton*>("Option3D1(0)")->click();
    d->findChild<QPushButton*>("Command3D1(1)")->click();
  };
  rig.find<QPushButton>(form, "Command3D1(6)")->click();
  rig.settle();
  EXPECT_EQ(rig.app->state<ParameterShared>().WriteGroupCancel, 1);
  EXPECT_EQ(rig.app->core.SubtypeLetter, "R");
  EXPECT_EQ(form->editor().grid().rows(), 10);
  EXPECT_EQ(form->editor().grid().text(3, 2), "mine");
}

TEST(ChangedList, LineLayoutPutsThePresentValueInColumn53) {
  ParameterRecord r = ParseParameterRecord(test::ParameterRecordBytes("3", "Electronic gear numerator", "", "1-65535", "1000"));
  std::string line = ChangedListLine(r, "1500");
  // Worked layout: number in 6, two blanks, name in 29, two blanks, initial value in 6, seven
  // blanks; 6+2+29+2+6+7 = 52, so the present value starts at index 52, column 53.
  EXPECT_EQ(line, "3     " "  " "Electronic gear numerator    " "  " "1000  " "       " "1500");
  EXPECT_EQ(line.find("1500"), 52u);
}

// paramet.dat with the initial-value field of one record of the kind blanked.
void BlankInitialValue(test::Rig& rig, int number) {
  // The byte offset of a record is (ParameterFirstRecord − 1 + number) × record length; the 6
  // bytes at offset 63 in it are then overwritten with blanks.
  std::string dat = test::ReadFile(rig.file("paramet.dat"));
  std::size_t at = static_cast<std::size_t>(ParameterFirstRecord(*rig.app) - 1 + number) * kParameterRecordLength;
  dat.replace(at + 63, 6, std::string(6, ' '));
  test::WriteFile(rig.file("paramet.dat"), dat);
}

TEST(ChangedList, ListsTheParametersThatDifferFromTheirInitialValues) {
  WindowsRig rig(5);
  BlankInitialValue(rig, 4);
  rig.store().setText(3, "1500");
  rig.store().setText(4, "7");                // blank initial value: never listed
  rig.store().parameters[7].raw = 30000;     // outside 0-20000
  rig.store().setText(60, "1234");            // hidden by attribute
  rig.store().setText(40, "1A");              // the station number
  // Showing the list reads the present values from the amplifier and compares them with the table.
  auto* list = rig.show<paralist_frm>("paralist_frm")->list();
  // Only 3, 7 and 40 are listed: parameter 4 has a blank initial value and 60 is hidden by its
  // attribute.
  ASSERT_EQ(list->count(), 3);
  EXPECT_EQ(list->item(0)->text().toStdString(),
            "3     " "  " "Electronic gear numerator    " "  " "1     " "       " "1500");
  EXPECT_EQ(list->item(1)->text().toStdString().substr(0, 8), "7       ");
  // A raw value outside its range is shown as ---- in the present-value column.
  EXPECT_EQ(list->item(1)->text().toStdString().substr(52), "----");
  // The station number is listed as it was set, letters included.
  EXPECT_EQ(list->item(2)->text().toStdString().substr(52), "1A");
  EXPECT_TRUE(rig.messages().empty());
  // Top menu 9 (Help) is disabled while the list is the active window.
  EXPECT_FALSE(rig.menus.topMenuEnabled(9));

  // Later activations neither read nor list again; leaving enables the Help menu.
  auto requests = rig.amp->log.size();
  // Activating the editor enables Help again.
  rig.show<paramet_frm>("paramet_frm");
  EXPECT_TRUE(rig.menus.topMenuEnabled(9));
  rig.show<paralist_frm>("paralist_frm");
  // An unchanged log size shows that reactivating the list sends no request.
  EXPECT_EQ(rig.amp->log.size(), requests);
  EXPECT_EQ(list->count(), 3);
}

// Kind 1 before any read: nothing is hidden yet, so parameter 0 can be listed.
TEST(ChangedList, ClassicKindsListParameterZeroBeforeAnyRead) {
  WindowsRig rig(1);
  rig.show<paramet_frm>("paramet_frm");  // loading hides nothing
  rig.store().setText(0, "0001");
  rig.store().setText(66, "0102");
  auto* list = rig.show<paralist_frm>("paralist_frm")->list();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text().toStdString().substr(0, 6), "0     ");
  EXPECT_EQ(list->item(1)->text().toStdString().substr(0, 6), "66    ");
  // Characters 8 to 29 are the start of the name field.
  EXPECT_EQ(list->item(1)->text().toStdString().substr(8, 22), "Input signal device 2 ");
}

TEST(ChangedList, HiddenRangeOfTheLastReadIsPassedOver) {
  WindowsRig rig(1);
  auto* form = rig.show<paramet_frm>("paramet_frm");
  // The read sets the hidden range that the list later honours.
  form->editor().ReadAllParameters();  // block setting "0000": 20 to 64 hidden
  rig.store().setText(30, "0005");
  rig.store().setText(65, "0000");
  // Changing the stored block setting after the read has no effect on the hidden range; 19 is
  // listed only because its value differs.
  rig.store().setText(19, "000C");  // the list does not read the block setting again
  auto* list = rig.show<paralist_frm>("paralist_frm")->list();
  ASSERT_EQ(list->count(), 2);
  EXPECT_EQ(list->item(0)->text().toStdString().substr(0, 6), "19    ");
  // 30 lies in the hidden range and is skipped, while 65 just past it is listed.
  EXPECT_EQ(list->item(1)->text().toStdString().substr(0, 30), "65      Input signal device 1 ");
}

// A silent amplifier fails the exchange: message 0001 appears, the list closes and Help is enabled
// again.
TEST(ChangedList, AFailedExchangeClosesTheWindow) {
  WindowsRig rig(5);
  rig.amp->injectFault(ampsim::Fault::Silence, 10);
  rig.windows.showWindow("paralist_frm");
  rig.settle();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0001"});
  EXPECT_EQ(rig.windows.findWindow("paralist_frm"), nullptr);
  EXPECT_TRUE(rig.menus.topMenuEnabled(9));
}

}  // namespace
}  // namespace tavrin
