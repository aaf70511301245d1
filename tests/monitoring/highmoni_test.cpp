/*
 * Drives the high-speed monitor window through its item dialog and checks the slots, the stored
 * HighSpeedMonitorChoice, the 50 ms poll and the clear button. The fixture's choose() installs a
 * script for the modal run and presses the window's dialog button. The script selects rows and
 * presses OK or Cancel, and the window then fills its slots in list order and restarts Timer1.
 * Tests call Timer1_Timer directly and compare the exchange keys the simulated amplifier logged.
 * They also cover a refused choice, a dialog that fails to load or list, and a failed poll.
 */
#include "monitoring/highmoni_frm.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "monitoring/highsel_frm.h"
#include "tests/monitoring/monitor_rig.h"

namespace tavrin {
namespace {

using test::MonitorRig;

// Holds one rig and window per test. The dialog script writes listed and stillOpen, so the test
// can inspect the dialog after it has closed.
class HighSpeedMonitor : public ::testing::Test {
 protected:
  // open() must run before any other helper, since each of them uses rig or monitor.
  void open(int kind) {
    rig = std::make_unique<MonitorRig>(kind);
    monitor = rig->show<highmoni_frm>("highmoni_frm");
    ASSERT_TRUE(monitor);
  }
  // Opens the item dialog, selects the rows in the given order and presses the button
  // (0 OK, 1 Cancel; -1 presses nothing). Returns the rows pre-selected when it opened.
  std::vector<int> choose(std::vector<int> rows, int button = 0) {
    std::vector<int> preselected;
    // The lambda captures rows, button and preselected by reference. It runs while the click at
    // the end of choose() is in progress, which is why preselected is filled by the time it is
    // returned.
    rig->modal.script = [&](QDialog* d) {
      QApplication::processEvents();  // the dialog's first activation
      auto* list = d->findChild<QListWidget*>("List1");
      // When the dialog closes before its list exists, nothing is selected and listed keeps its
      // previous value.
      if (!list) return;
      listed = list->count();
      for (int i = 0; i < list->count(); ++i)
        if (list->item(i)->isSelected()) preselected.push_back(i);
      // The selection is cleared first, so only the requested rows end up selected whatever was
      // pre-selected.
      for (int i = 0; i < list->count(); ++i) list->item(i)->setSelected(false);
      for (int r : rows) list->item(r)->setSelected(true);
      if (button >= 0) d->findChild<QPushButton*>(QString("Command3D1(%1)").arg(button))->click();
      stillOpen = d->isVisible();
      // A refused OK leaves the dialog open; pressing Cancel ends the modal run so that the click
      // returns.
      if (stillOpen && button == 0) d->findChild<QPushButton*>("Command3D1(1)")->click();
    };
    rig->find<QPushButton>(monitor, "Command3D1(0)")->click();
    return preselected;
  }
  std::string panel(const char* array, int slot) {
    return rig->text<QLabel>(monitor, std::string(array) + "(" + std::to_string(slot) + ")");
  }
  // The choice is read from the application's state, so it can be checked after the dialog has
  // closed.
  HighSpeedMonitorChoice& choice() { return rig->app->state<HighSpeedMonitorChoice>(); }

  std::unique_ptr<MonitorRig> rig;
  QPointer<highmoni_frm> monitor;
  int listed = 0;
  bool stillOpen = false;
};

TEST_F(HighSpeedMonitor, OpensEmptyWithClearDisabledAndNoPoll) {
  open(1);
  EXPECT_EQ(monitor->windowTitle().toStdString(), "High-speed Monitor");
  EXPECT_FALSE(rig->find<QPushButton>(monitor, "Command3D1(1)")->isEnabled());
  EXPECT_FALSE(monitor->Timer1->isActive());
  EXPECT_EQ(panel("Panel3D2", 0), "");
  EXPECT_TRUE(rig->amp->log.empty());
}

TEST_F(HighSpeedMonitor, SlotsFollowListOrderAndThePollStartsWhenTheDialogCloses) {
  open(1);
  // Rows 5, 2 and 9 are picked in that order but stored as 2, 5, 9. Slot 0 therefore holds row 2
  // (command "01 02") and row 5 lands in slot 1.
  EXPECT_TRUE(choose({5, 2, 9}).empty());
  EXPECT_EQ(listed, 15);
  EXPECT_EQ(panel("Panel3D2", 0), "Droop pulses");
  EXPECT_EQ(panel("Panel3D2", 1), "Torque limit voltage");
  EXPECT_EQ(panel("Panel3D2", 2), "Instantaneous torque");
  EXPECT_EQ(panel("Panel3D4", 2), "%");
  EXPECT_EQ(panel("Panel3D2", 3), "");
  EXPECT_EQ(choice().MonitorItemCommands[0], "01 02");
  EXPECT_EQ(choice().MonitorItemCommands[2], "01 09");
  EXPECT_EQ(choice().MonitorItemCommands[3], "");
  EXPECT_EQ(choice().MonitorItemSelection[1], "5");
  EXPECT_TRUE(rig->find<QPushButton>(monitor, "Command3D1(1)")->isEnabled());
  EXPECT_TRUE(monitor->Timer1->isActive());
  EXPECT_EQ(monitor->Timer1->interval(), 50);

  std::size_t before = rig->logSize();
  // One tick sends one 0502 exchange per filled slot, three here. The second tick shows the
  // model's next value.
  monitor->Timer1_Timer();
  EXPECT_EQ(rig->keysSince(before), (std::vector<std::string>{"0502", "0502", "0502"}));
  EXPECT_EQ(panel("Panel3D3", 0), test::ShownItem(rig->model(), 2, 0));
  monitor->Timer1_Timer();
  EXPECT_EQ(panel("Panel3D3", 0), test::ShownItem(rig->model(), 2, 1));

  // Opening the dialog again shows the choice selected; Cancel changes nothing.
  EXPECT_EQ(choose({}, 1), (std::vector<int>{2, 5, 9}));
  EXPECT_EQ(choice().MonitorItemCommands[1], "01 05");
  EXPECT_TRUE(monitor->Timer1->isActive());
}

// Five rows are one more than the four slots. The dialog stays open, the helper cancels it, and
// the earlier choice of rows 1 and 3 remains.
TEST_F(HighSpeedMonitor, FifthItemIsRefusedWith0034AndTheSlotsStay) {
  open(1);
  choose({1, 3});
  rig->boxes.clear();
  choose({0, 1, 2, 3, 4});
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(rig->messages(), std::vector<std::string>{"0034"});
  EXPECT_EQ(rig->boxes.shown[0].detail, "");
  EXPECT_EQ(panel("Panel3D2", 0), "Command pulses");
  EXPECT_EQ(choice().MonitorItemCommands[1], "01 03");
  EXPECT_TRUE(monitor->Timer1->isActive());
}

TEST_F(HighSpeedMonitor, OkWithNothingSelectedEmptiesTheSlotsAndNothingIsSent) {
  open(1);
  choose({4});
  // An OK with no rows empties every slot but leaves the clear button enabled. After that, neither
  // a tick nor a clear sends anything.
  choose({});
  EXPECT_EQ(panel("Panel3D2", 0), "");
  EXPECT_EQ(choice().MonitorItemCommands[0], "");
  EXPECT_TRUE(rig->find<QPushButton>(monitor, "Command3D1(1)")->isEnabled());
  std::size_t before = rig->logSize();
  monitor->Timer1_Timer();
  rig->find<QPushButton>(monitor, "Command3D1(1)")->click();
  EXPECT_EQ(rig->logSize(), before);
}

TEST_F(HighSpeedMonitor, ReopenedMonitorForgetsTheChoice) {
  open(1);
  choose({0, 1});
  // The third button closes the window, and after flush the QPointer is null. The new window
  // starts with no slots, a disabled clear button and no pre-selection.
  rig->find<QPushButton>(monitor, "Command3D1(2)")->click();
  rig->flush();
  EXPECT_FALSE(monitor);
  monitor = rig->show<highmoni_frm>("highmoni_frm");
  ASSERT_TRUE(monitor);
  EXPECT_EQ(panel("Panel3D2", 0), "");
  EXPECT_FALSE(rig->find<QPushButton>(monitor, "Command3D1(1)")->isEnabled());
  EXPECT_TRUE(choose({}, 1).empty());
}

TEST_F(HighSpeedMonitor, BusVoltageSlotIsReadAsAWordOnItsKinds) {
  // Kind 10 lists seven rows. 0CB2 hex is 3250, which the 0505 read shows in tenths as 325.0.
  open(10);
  rig->model().busVoltage = 0x0CB2;
  choose({0, 6});  // the last row is the bus-voltage item
  EXPECT_EQ(listed, 7);
  EXPECT_EQ(choice().MonitorItemCommands[1].substr(0, 8), "01 90 00");  // the bus-voltage entry
  std::size_t before = rig->logSize();
  monitor->Timer1_Timer();
  EXPECT_EQ(rig->keysSince(before), (std::vector<std::string>{"0502", "0505"}));
  EXPECT_EQ(panel("Panel3D3", 1), "325.0");
  EXPECT_TRUE(rig->messages().empty());
}

TEST_F(HighSpeedMonitor, ItemNamedBusVoltageOnKind2IsAStatusValue) {
  // On kind 2, row 14 is only named bus voltage: it is polled like the other items, and 136 hex
  // decodes to 310.
  open(2);
  rig->model().fields[14] = "000000000136";
  choose({14});
  EXPECT_EQ(panel("Panel3D2", 0), "Bus voltage");
  monitor->Timer1_Timer();
  EXPECT_EQ(panel("Panel3D3", 0), "310");
  EXPECT_TRUE(rig->messages().empty());
}

TEST_F(HighSpeedMonitor, ClearReadsEachSlotByThePollsLengthThenClears) {
  open(10);
  choose({1, 3, 6});
  std::size_t before = rig->logSize();
  rig->find<QPushButton>(monitor, "Command3D1(1)")->click();
  // The bus-voltage slot is read with its word reply, so the clear runs to its end.
  EXPECT_EQ(rig->keysSince(before), (std::vector<std::string>{"0502", "0503", "0502", "0503", "0505", "0503"}));
  EXPECT_TRUE(rig->messages().empty());
  // Each of the three slots is cleared once, the bus-voltage slot included, and the window stays
  // open.
  EXPECT_EQ(rig->model().clears, 3);
  EXPECT_TRUE(monitor);
}

TEST_F(HighSpeedMonitor, FailedPollClosesTheMonitor) {
  open(1);
  choose({0});
  // With the amplifier silent, the tick reports 0001 and stops Timer1, and the window is deleted
  // on the next flush.
  rig->amp->injectFault(ampsim::Fault::Silence, 100);
  monitor->Timer1_Timer();
  EXPECT_EQ(rig->messages(), std::vector<std::string>{"0001"});
  EXPECT_FALSE(monitor->Timer1->isActive());
  rig->flush();
  EXPECT_FALSE(monitor);
}

TEST_F(HighSpeedMonitor, DialogThatCannotListClosesAndThePollRestarts) {
  // On kind 13 with 21 items the dialog reports 0039 with detail 9 and closes before its list is
  // read. Timer1 is running again afterwards. The second attempt fails during loading with 0002,
  // and the poll restarts the same way.
  open(13);
  rig->model().itemCount = 21;  // 22 rows with the bus-voltage item: one more than the list holds
  choose({}, -1);
  EXPECT_EQ(rig->messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig->boxes.shown[0].detail, "9");
  EXPECT_EQ(listed, 0);
  EXPECT_TRUE(monitor->Timer1->isActive());

  rig->boxes.clear();
  rig->amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');
  choose({}, -1);
  EXPECT_EQ(rig->messages(), std::vector<std::string>{"0002"});
  EXPECT_TRUE(monitor->Timer1->isActive());
}

TEST_F(HighSpeedMonitor, DialogWhoseLoadFailedStillRestartsThePoll) {
  open(1);
  // Renaming key 3201 leaves the dialog without its command entry. It reports 0039 and returns
  // without a modal run or any exchange.
  rig->patchCommandTable("3201 01 80", "3299 01 80");
  choose({}, -1);
  EXPECT_EQ(rig->modal.runs, 0);  // the dialog returns at once
  EXPECT_EQ(rig->messages(), std::vector<std::string>{"0039"});
  EXPECT_TRUE(rig->amp->log.empty());
  EXPECT_TRUE(monitor->Timer1->isActive());
}

TEST_F(HighSpeedMonitor, ItemBeyondDataNumberFFIsRefusedWhenChosen) {
  open(1);
  // With base F8, row 3 gives FB but row 9 gives F8 + 9 = 101 hex, which is beyond FF. OK is
  // therefore refused with detail 6 and slot 0 stays empty. Row 7 gives exactly FF and is
  // accepted.
  rig->patchCommandTable("3202 01 00", "3202 01 F8");
  choose({3, 9});
  EXPECT_TRUE(stillOpen);
  EXPECT_EQ(rig->messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig->boxes.shown[0].detail, "6");
  EXPECT_EQ(choice().MonitorItemCommands[0], "");
  rig->boxes.clear();
  choose({7});
  EXPECT_EQ(choice().MonitorItemCommands[0], "01 FF");
  EXPECT_TRUE(rig->messages().empty());
}

}  // namespace
}  // namespace tavrin
