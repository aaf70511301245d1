// A second request that arrives while a window waits in one of its own handlers without a loop
// of its own: inside a message box of the handler (a confirmation, the list of refused values,
// a test window's confirmation at its entry), or while the handler holds the user-interface
// thread in plain exchanges (a read of all values, a poll of the alarm history). A request
// that arrives inside a box reaches the window there; one typed during plain exchanges waits
// in the queue until the handler has returned. Each request either waits for the handler or
// acts at once. None is dropped, asks a question twice, makes a second window or touches
// freed memory, and nothing the window sends or shows mixes the data of two sources.
#include <gtest/gtest.h>

#include <QAction>
#include <QLineEdit>
#include <QPointer>
#include <QMouseEvent>
#include <QPushButton>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "monitoring/alarmhis_frm.h"
#include "parameters/paramet_frm.h"
#include "platform/data_files.h"
#include "position_tables/posblock_frm.h"
#include "position_tables/posvk7dx_frm.h"
#include "programs/point_store.h"
#include "programs/prgtest_frm.h"
#include "test_operation/test_mode_form.h"
#include "tests/app/busy_window_rig.h"
#include "tools/ampsim/parameter_model.h"
#include "tools/ampsim/point_programs_model.h"
#include "tools/ampsim/position_tables_model.h"
#include "tools/ampsim/test_operation_model.h"

namespace tavrin {
namespace {

using test::BusyWindowRig;
using test::MenuItem;
using test::Second;

// ------------------------------------------------------------------ shared steps

void SaveAs(BusyWindowRig& rig, const std::string& path) {
  rig.fileDialog.next = path;
  rig.main->submenu(1, 1)->trigger();
  rig.flush();
  ASSERT_TRUE(FileExists(path)) << path;
}

// The value cells of a grid, row by row.
std::vector<std::string> Cells(const ParamGrid& grid, int firstColumn, int lastColumn) {
  std::vector<std::string> cells;
  for (int r = 1; r < grid.rows(); ++r)
    for (int c = firstColumn; c <= lastColumn; ++c) cells.push_back(grid.text(r, c));
  return cells;
}

// A read of all values lists the amplifier's values, or the file's when File > Open came
// after it; never some of each.
void CheckReadGrid(BusyWindowRig& rig, const ParamGrid* grid, int firstColumn, int lastColumn) {
  if (!grid) return;
  const std::vector<std::string> shown = Cells(*grid, firstColumn, lastColumn);
  if (rig.second == Second::Open) {
    EXPECT_EQ(shown, rig.fileValues);
  } else {
    EXPECT_EQ(shown, rig.amplifierValues);
  }
}

// File > Save As of a window that has files was not dropped: it saved at once, inside the
// wait's box or once the handler had returned.
void CheckSaved(BusyWindowRig& rig, const std::string& extension) {
  if (rig.second == Second::SaveAs) {
    EXPECT_TRUE(FileExists(rig.file("busy-save." + extension)));
  }
}

void StartWithButton(BusyWindowRig& rig, const char* button) { rig.press(rig.waiting(), button); }

// A test window holds the amplifier in its test mode while it stays, and has left it once it
// has gone, whatever ended it.
void CheckTestMode(BusyWindowRig& rig, int modeWhileOpen) {
  const int mode = rig.amp->model<ampsim::TestOperationModel>().mode;
  EXPECT_EQ(mode, rig.waited() ? modeWhileOpen : 0);
}

// A second test window, chosen during the entry, waited for it and then found the amplifier
// in the first window's mode: it said so and closed.
void CheckOneTestMode(BusyWindowRig& rig, int modeWhileOpen, const char* busyMessage) {
  CheckTestMode(rig, modeWhileOpen);
  if (rig.second != Second::SharingItem) return;
  EXPECT_EQ(rig.loaded(rig.sharingWindow), 0);
  EXPECT_EQ(rig.asked[busyMessage], 1);
}

// ------------------------------------------------------------------ the parameter window

ParamGrid* ParameterGrid(QWidget* window) {
  auto* w = dynamic_cast<paramet_frm*>(window);
  return w ? &w->editor().grid() : nullptr;
}

void OpenParameters(BusyWindowRig& rig) {
  rig.item = {6, 0};
  rig.window = "paramet_frm";
  rig.openFile = rig.file("other.prm");
  ASSERT_NE(rig.open(rig.item), nullptr);
}

void PrepareParameterRead(BusyWindowRig& rig) {
  // The I/O signal assignment reads and writes amplifier parameters of its own.
  rig.sharing = {6, 1};
  rig.sharingWindow = "funcdev_frm";
  OpenParameters(rig);
  if (::testing::Test::HasFatalFailure()) return;
  rig.press(rig.waiting(), "Command3D1(2)");
  rig.flush();
  ParamGrid& grid = *ParameterGrid(rig.waiting());
  rig.amplifierValues = Cells(grid, 2, 2);
  grid.setText(6, 2, "300");
  rig.fileValues = Cells(grid, 2, 2);
  SaveAs(rig, rig.openFile);
  ASSERT_TRUE(rig.messages().empty());
  rig.amp->log.clear();
  rig.fireAtRequest("2101", 10);
}

void CheckParameterRead(BusyWindowRig& rig) {
  CheckReadGrid(rig, ParameterGrid(rig.waited()), 2, 2);
  CheckSaved(rig, "prm");
}

void PrepareParameterWrite(BusyWindowRig& rig) {
  // The system settings load the class, which decides the parameters the window lists.
  rig.sharing = {2, 0};
  rig.sharingWindow = "sysset_frm";
  // Kind 1's block setting "000C" hides nothing: every row is written.
  rig.amp->model<ampsim::ParameterModel>().setText(19, "000C");
  OpenParameters(rig);
  if (::testing::Test::HasFatalFailure()) return;
  rig.press(rig.waiting(), "Command3D1(2)");
  rig.flush();
  ParamGrid& grid = *ParameterGrid(rig.waiting());
  grid.setText(6, 2, "300");
  SaveAs(rig, rig.openFile);
  grid.setText(6, 2, "200");   // In-position range: held until the commit
  grid.setText(7, 2, "2000");  // Position loop gain 1: refused, listed in "0029"
  ASSERT_TRUE(rig.messages().empty());
  rig.amp->log.clear();
  // Between the writes and their commit.
  rig.fireInBox("0029");
}

// The write commits what it started with, and a window that stays shows what it wrote.
void CheckParameterWrite(BusyWindowRig& rig) {
  const auto& store = rig.amp->model<ampsim::ParameterModel>();
  EXPECT_EQ(store.commits, 1);
  EXPECT_EQ(store.parameters[5].raw, 200u);
  if (ParamGrid* grid = ParameterGrid(rig.waited())) {
    EXPECT_EQ(grid->text(6, 2), "200");
  }
  CheckSaved(rig, "prm");
}

// ------------------------------------------------------------------ the table windows

ParamGrid* TableGrid(QWidget* window) {
  auto* w = dynamic_cast<TableForm*>(window);
  return w ? &w->tableEditor().grid() : nullptr;
}

int TableColumns(BusyWindowRig& rig) { return rig.window == "posblock_frm" ? 3 : 6; }
std::string TableExtension(BusyWindowRig& rig) { return rig.window == "posblock_frm" ? "pos" : "ptb"; }

void OpenTable(BusyWindowRig& rig, MenuItem item, const std::string& window, const std::string& extension) {
  rig.item = item;
  rig.window = window;
  rig.openFile = rig.file("other." + extension);
  if (window == "posblock_frm") {
    // The speed-block number of each position block names a block of the speed table.
    rig.sharing = {8, 1};
    rig.sharingWindow = "spdblock_frm";
  } else {
    // The single-step feed moves the axis to the points of the point table.
    rig.sharing = {7, 5};
    rig.sharingWindow = "stepsend_frm";
  }
  ASSERT_NE(rig.open(rig.item), nullptr);
  rig.press(rig.waiting(), "Command3D1(2)");
  rig.flush();
  ASSERT_TRUE(rig.messages().empty());
}

void PrepareTableRead(BusyWindowRig& rig, MenuItem item, const std::string& window, const std::string& extension,
                      const std::string& readKey) {
  OpenTable(rig, item, window, extension);
  if (::testing::Test::HasFatalFailure()) return;
  ParamGrid& grid = *TableGrid(rig.waiting());
  rig.amplifierValues = Cells(grid, 1, TableColumns(rig));
  grid.setText(2, 1, "7.000");
  rig.fileValues = Cells(grid, 1, TableColumns(rig));
  SaveAs(rig, rig.openFile);
  ASSERT_TRUE(rig.messages().empty());
  rig.amp->log.clear();
  rig.fireAtRequest(readKey, 5);
}

void CheckTableRead(BusyWindowRig& rig) {
  CheckReadGrid(rig, TableGrid(rig.waited()), 1, TableColumns(rig));
  CheckSaved(rig, TableExtension(rig));
}

void PreparePositionBlockWrite(BusyWindowRig& rig) {
  OpenTable(rig, {8, 0}, "posblock_frm", "pos");
  if (::testing::Test::HasFatalFailure()) return;
  ParamGrid& grid = *TableGrid(rig.waiting());
  grid.setText(5, 1, "2.500");
  SaveAs(rig, rig.openFile);
  grid.setText(5, 1, "1.500");  // block 4's position: held until the store
  grid.setText(4, 2, "150");    // block 3's M code: refused, listed in "0029"
  ASSERT_TRUE(rig.messages().empty());
  rig.amp->log.clear();
  // Between the writes and the store.
  rig.fireInBox("0029");
}

void CheckPositionBlockWrite(BusyWindowRig& rig) {
  const auto& blocks = rig.amp->model<ampsim::PositionTablesModel>().blocks;
  EXPECT_EQ(blocks.stores, 1);
  EXPECT_EQ(blocks.rows[4][0], 1500);
  if (ParamGrid* grid = TableGrid(rig.waited())) {
    EXPECT_EQ(grid->text(5, 1), "1.500");
  }
  CheckSaved(rig, "pos");
}

void PreparePointTableWrite(BusyWindowRig& rig) {
  OpenTable(rig, {8, 3}, "posvk7dx_frm", "ptb");
  if (::testing::Test::HasFatalFailure()) return;
  ParamGrid& grid = *TableGrid(rig.waiting());
  grid.setText(2, 2, "350");
  SaveAs(rig, rig.openFile);
  grid.setText(2, 2, "250");   // point 2's speed: written at once
  grid.setText(4, 3, "0200");  // stored as 200: the read-back differs, listed in "0029"
  ASSERT_TRUE(rig.messages().empty());
  rig.amp->log.clear();
  // Every cell has been written and read back; the completion follows.
  rig.fireInBox("0029");
}

void CheckPointTableWrite(BusyWindowRig& rig) {
  EXPECT_EQ(rig.amp->model<ampsim::PositionTablesModel>().points.rows[1][1], 250);
  if (ParamGrid* grid = TableGrid(rig.waited())) {
    EXPECT_EQ(grid->text(2, 2), "250");
  }
  CheckSaved(rig, "ptb");
}

// ------------------------------------------------------------------ the alarm history

void PrepareAlarmHistory(BusyWindowRig& rig) {
  rig.item = {4, 1};
  rig.window = "alarmhis_frm";
  // The current-alarm window polls the same alarm, and both decide who announces a new one.
  rig.sharing = {4, 0};
  rig.sharingWindow = "alarm_frm";
  rig.amp->raiseAlarm("16");
  rig.amp->clearAlarm();
  ASSERT_NE(rig.open(rig.item), nullptr);
  rig.amp->log.clear();
  rig.fireAtRequest("1201", 5);
}

// A tick of Timer1, delivered as the event loop delivers it: as a handler of the window.
void TickAlarmHistory(BusyWindowRig& rig) {
  auto* w = dynamic_cast<alarmhis_frm*>(rig.waiting());
  ASSERT_NE(w, nullptr);
  ChildForm::HandlerScope scope(w);
  w->Timer1_Timer();
}

void CheckAlarmHistory(BusyWindowRig& rig) {
  auto* w = dynamic_cast<alarmhis_frm*>(rig.waited());
  if (!w) return;
  ASSERT_EQ(w->lines().size(), 10u);
  EXPECT_NE(w->lines()[0].find("AL.16"), std::string::npos) << w->lines()[0];
}

// ------------------------------------------------------------------ the test windows

// The window's entry asks "0048" on its first activation, inside the menu choice that opens it.
void PrepareTestWindow(BusyWindowRig& rig, MenuItem item, const std::string& window, MenuItem sharing,
                       const std::string& sharingWindow) {
  rig.item = item;
  rig.window = window;
  rig.sharing = sharing;
  rig.sharingWindow = sharingWindow;
  rig.fireInBox("0048");
}

void OpenTheWindow(BusyWindowRig& rig) { rig.open(rig.item); }

// The JOG and positioning windows each want the test mode the other one is entering.
void PrepareJogEntry(BusyWindowRig& rig) { PrepareTestWindow(rig, {7, 0}, "jogope_frm", {7, 1}, "posope_frm"); }
void PreparePositioningEntry(BusyWindowRig& rig) {
  PrepareTestWindow(rig, {7, 1}, "posope_frm", {7, 0}, "jogope_frm");
}
void CheckJogEntry(BusyWindowRig& rig) { CheckOneTestMode(rig, 1, "0043"); }
void CheckPositioningEntry(BusyWindowRig& rig) { CheckOneTestMode(rig, 2, "0044"); }

void PrepareProgramTest(BusyWindowRig& rig) {
  rig.item = {7, 6};
  rig.window = "prgtest_frm";
  // The program test runs the programs the program-data window keeps and names its set.
  rig.sharing = {9, 0};
  rig.sharingWindow = "prgope2_frm";
  rig.fireInBox("0102");
}

void CheckProgramTest(BusyWindowRig& rig) {
  const int active = rig.app->state<ProgramTestState>().ProgramTestActive;
  EXPECT_EQ(active, rig.waited() ? 1 : 0);
  if (!rig.waited()) {
    EXPECT_EQ(rig.amp->model<ampsim::PointProgramsModel>().testMode, '0');
  }
}

// A run the amplifier carries out while its window polls (a feed, a held JOG button, a program
// under test): the second request arrives during a poll, which holds the user-interface thread
// in its exchanges, and reaches the window once the poll has returned.
void PrepareRun(BusyWindowRig& rig, MenuItem item, const std::string& window, MenuItem sharing,
                const std::string& sharingWindow, const std::string& pollKey) {
  rig.item = item;
  rig.window = window;
  rig.sharing = sharing;
  rig.sharingWindow = sharingWindow;
  ASSERT_NE(rig.open(rig.item), nullptr);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0048"});
  rig.boxes.clear();
  rig.fireAtRequest(pollKey, 1);
}

// One tick of the window's first or second poll timer, as the event loop delivers it: as one
// of its handlers.
void Tick(BusyWindowRig& rig, int timer) {
  ChildForm* w = rig.waiting();
  ASSERT_NE(w, nullptr);
  ChildForm::HandlerScope scope(w);
  if (timer == 2) dynamic_cast<TestModeForm&>(*w).Timer2_Timer();
  else dynamic_cast<ExchangeForm&>(*w).Timer1_Timer();
}

// A run's window that is open holds the amplifier in its mode, whether it is the window that
// ran (the close came after its poll) or one its item opened anew; with none open the amplifier
// has left test mode and stands still.
void CheckRunMode(BusyWindowRig& rig, int modeWhileOpen) {
  const auto& test = rig.amp->model<ampsim::TestOperationModel>();
  EXPECT_EQ(test.mode, rig.waiting() ? modeWhileOpen : 0);
  if (!rig.waiting()) {
    EXPECT_FALSE(test.running());
  }
}

void CheckProgramTestRun(BusyWindowRig& rig) {
  EXPECT_EQ(rig.amp->model<ampsim::PointProgramsModel>().testMode, rig.waiting() ? '5' : '0');
}

void PrepareStepFeedRun(BusyWindowRig& rig) {
  // The feed moves the axis to the stored points of the point table.
  PrepareRun(rig, {7, 5}, "stepsend_frm", {8, 3}, "posvk7dx_frm", "2711");
  if (::testing::Test::HasFatalFailure()) return;
  auto* w = rig.waiting();
  w->findChild<QLineEdit*>("Text1")->setText("3");
  rig.press(w, "Command3D1(0)");
  rig.flush();
  ASSERT_TRUE(rig.amp->model<ampsim::TestOperationModel>().running());
}

void PrepareJogHold(BusyWindowRig& rig) {
  PrepareRun(rig, {7, 0}, "jogope_frm", {7, 1}, "posope_frm", "2311");
  if (::testing::Test::HasFatalFailure()) return;
  auto* forward = rig.waiting()->findChild<QPushButton*>("Command3D2(0)");
  ASSERT_NE(forward, nullptr);
  // Held down: the motor turns until the button comes up.
  QMouseEvent press(QEvent::MouseButtonPress, QPointF(5, 5), forward->mapToGlobal(QPointF(5, 5)), Qt::LeftButton,
                    Qt::LeftButton, Qt::NoModifier);
  QApplication::sendEvent(forward, &press);
  rig.flush();
  ASSERT_TRUE(rig.amp->model<ampsim::TestOperationModel>().running());
}

void PrepareProgramTestRun(BusyWindowRig& rig) {
  rig.item = {7, 6};
  rig.window = "prgtest_frm";
  rig.sharing = {9, 0};
  rig.sharingWindow = "prgope2_frm";
  ASSERT_NE(rig.open(rig.item), nullptr);
  ASSERT_EQ(rig.amp->model<ampsim::PointProgramsModel>().testMode, '5');
  rig.fireAtRequest("5010", 1);
}

// ------------------------------------------------------------------ the point programs

constexpr StepWord kSpn100 = 0x20000064;

void PrepareProgramWrite(BusyWindowRig& rig) {
  rig.item = {9, 0};
  rig.window = "prgope2_frm";
  // Indirect arguments name the registers; the write checks them against their count.
  rig.sharing = {9, 1};
  rig.sharingWindow = "indadr_frm";
  rig.questionCode = "0075";
  rig.closingAnswer = kButtonNo;
  rig.openFile = rig.file("other.pgf");
  test::WriteFile(rig.openFile, "SPN(200)\r\nSTOP\r\n");
  ASSERT_NE(rig.open(rig.item), nullptr);
  PointProgramState& s = PointPrograms(*rig.app);
  s.ProgramStore[0].Text = "SPN(100)\r\nSTOP\r\n";
  // The programs hold changes that are in no file: closing the window asks first.
  s.ProgramsEdited = -1;
  rig.fireInBox("0089");
}

// The amplifier holds the programs the write started with, and a window that stays keeps them.
void CheckProgramWrite(BusyWindowRig& rig) {
  const auto& memory = rig.amp->model<ampsim::PointProgramsModel>().memory;
  EXPECT_EQ(memory[1], kSpn100);
  EXPECT_EQ(memory[2], kStopWord);
  EXPECT_EQ(memory[63], rig.amp->model<ampsim::PointProgramsModel>().checksum());
  if (rig.waited()) {
    EXPECT_EQ(PointPrograms(*rig.app).ProgramStore[0].Words[0], kSpn100);
  }
  CheckSaved(rig, "pgf");
  // A set saved inside the write's confirmation holds the programs being written.
  if (rig.second == Second::SaveAs) {
    EXPECT_EQ(test::ReadFile(rig.file("busy-save.pgf")).rfind("SPN(100)\r\nSTOP\r\n", 0), 0u);
  }
}

}  // namespace

namespace test {

const std::vector<BusyCase>& BoxAndExchangeWaits() {
  static const std::vector<BusyCase> cases = {
    {"ParameterReadAll", 7, false, true, PrepareParameterRead,
     [](BusyWindowRig& r) { StartWithButton(r, "Command3D1(2)"); }, CheckParameterRead},
    {"ParameterWriteAll", 1, false, false, PrepareParameterWrite,
     [](BusyWindowRig& r) { StartWithButton(r, "Command3D1(3)"); }, CheckParameterWrite},
    {"PositionBlockReadAll", 3, false, true,
     [](BusyWindowRig& r) { PrepareTableRead(r, {8, 0}, "posblock_frm", "pos", "2802"); },
     [](BusyWindowRig& r) { StartWithButton(r, "Command3D1(2)"); }, CheckTableRead},
    {"PositionBlockWriteAll", 3, false, false, PreparePositionBlockWrite,
     [](BusyWindowRig& r) { StartWithButton(r, "Command3D1(3)"); }, CheckPositionBlockWrite},
    {"PointTableReadAll", 7, false, true,
     [](BusyWindowRig& r) { PrepareTableRead(r, {8, 3}, "posvk7dx_frm", "ptb", "4302"); },
     [](BusyWindowRig& r) { StartWithButton(r, "Command3D1(2)"); }, CheckTableRead},
    {"PointTableWriteAll", 7, false, false, PreparePointTableWrite,
     [](BusyWindowRig& r) { StartWithButton(r, "Command3D1(3)"); }, CheckPointTableWrite},
    {"AlarmHistoryRead", 1, false, true, PrepareAlarmHistory, TickAlarmHistory, CheckAlarmHistory},
    {"JogEntry", 1, false, false, PrepareJogEntry, OpenTheWindow, CheckJogEntry},
    {"PositioningEntry", 1, false, false, PreparePositioningEntry, OpenTheWindow, CheckPositioningEntry},
    {"StepFeedEntry", 3, false, false,
     // The single-step feed of kind 3 moves the axis to the stored position blocks.
     [](BusyWindowRig& r) { PrepareTestWindow(r, {7, 5}, "stepsend_frm", {8, 0}, "posblock_frm"); }, OpenTheWindow,
     [](BusyWindowRig& r) { CheckTestMode(r, 5); }},
    {"ProgramTestEntry", 13, true, false, PrepareProgramTest, OpenTheWindow, CheckProgramTest},
    // The station kinds' test windows.
    {"JogEntryKind7", 7, false, false, PrepareJogEntry, OpenTheWindow, CheckJogEntry},
    {"PositioningEntryKind7", 7, false, false, PreparePositioningEntry, OpenTheWindow, CheckPositioningEntry},
    {"StepFeedEntryKind7", 7, false, false,
     [](BusyWindowRig& r) { PrepareTestWindow(r, {7, 5}, "stepsend_frm", {8, 3}, "posvk7dx_frm"); }, OpenTheWindow,
     [](BusyWindowRig& r) { CheckTestMode(r, 5); }},
    {"JogEntryKind13", 13, false, false,
     [](BusyWindowRig& r) {
       PrepareTestWindow(r, {7, 0}, "jogope2_frm", {7, 3}, "doout_frm");
       // Its entry shows its own notice in place of the confirmation.
       r.fireInBox("0098");
     },
     OpenTheWindow, CheckJogEntry},
    // Runs the amplifier carries out while their window polls.
    {"StepFeedRunKind7", 7, false, true, PrepareStepFeedRun, [](BusyWindowRig& r) { Tick(r, 2); },
     [](BusyWindowRig& r) { CheckRunMode(r, 5); }},
    {"JogHoldKind7", 7, false, true, PrepareJogHold, [](BusyWindowRig& r) { Tick(r, 2); },
     [](BusyWindowRig& r) { CheckRunMode(r, 1); }},
    {"ProgramTestRunKind13", 13, true, true, PrepareProgramTestRun, [](BusyWindowRig& r) { Tick(r, 1); },
     CheckProgramTestRun},
    {"PointProgramWriteAll", 13, false, false, PrepareProgramWrite,
     [](BusyWindowRig& r) { StartWithButton(r, "Command3D1(1)"); }, CheckProgramWrite},
  };
  return cases;
}

}  // namespace test
}  // namespace tavrin
