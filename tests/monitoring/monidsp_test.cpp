/*
 * Exercises the status monitor window monidsp_frm against a simulated amplifier. On opening, the
 * window reads the item count and any memory words that pick units, then lists names and units.
 * After that, each Timer1 tick polls every listed item. MonitorRig logs each exchange by key, so
 * tests compare the keys sent since a log position with an expected sequence. Grids cover how the
 * rows follow the kind and item count, and which failures while opening close the window. Other
 * tests cover the clear and help buttons and how a failed exchange or a bad value closes the
 * window.
 */
#include "monitoring/monidsp_frm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>

#include "core/serial_link.h"
#include "monitoring/status_value.h"
#include "tests/monitoring/monitor_rig.h"
#include "tests/monitoring/tick_inside_box.h"
#include "tests/support/cases.h"
#include "tests/support/wait.h"
#include "tools/ampsim/diagnosis_model.h"

namespace tavrin {
namespace {

using test::MonitorRig;
using test::Repeat;

// Returns the text of the label named array(i), the naming used for each row's controls.
std::string Label(MonitorRig& rig, QWidget* w, const std::string& array, int i) {
  return rig.text<QLabel>(w, array + "(" + std::to_string(i) + ")");
}

TEST(StatusMonitor, OpensWithNamesAndUnitsThenShowsChangingValues) {
  MonitorRig rig(1);
  // Memory word 0001 gives unit digit 1 for row 14, which selects m/sec.
  rig.amp->model<ampsim::DiagnosisModel>().setWord("20001E56", "0001");
  auto* w = rig.show<monidsp_frm>("monidsp_frm");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(w->windowTitle().toStdString(), "Status Monitor");
  EXPECT_EQ(Label(rig, w, "Label1", 0), "Feedback pulses");
  EXPECT_EQ(Label(rig, w, "Label3", 0), "pulse");
  EXPECT_EQ(Label(rig, w, "Label1", 14), "Machine speed");
  EXPECT_EQ(Label(rig, w, "Label3", 14), "m/sec");  // the memory digit, not the table's unit
  EXPECT_EQ(Label(rig, w, "Label1", 15), "");
  EXPECT_TRUE(w->Timer1->isActive());
  EXPECT_EQ(w->Timer1->interval(), 50);
  // The count, then one memory read for row 14; nothing polled yet.
  EXPECT_EQ(rig.keysSince(0), (std::vector<std::string>{"0501", "0504"}));

  std::size_t before = rig.logSize();
  w->Timer1_Timer();
  // One tick sends one 0502 read per listed row, 15 on kind 1, and each shown value matches the
  // model at the same tick count.
  EXPECT_EQ(rig.keysSince(before), Repeat("0502", 15));
  const ampsim::MonitorModel& model = rig.model();
  EXPECT_EQ(Label(rig, w, "Label2", 0), test::ShownItem(model, 0, 0));
  EXPECT_EQ(Label(rig, w, "Label2", 3), test::ShownItem(model, 3, 0));
  const std::string speed = Label(rig, w, "Label2", 13);
  EXPECT_EQ(speed, test::ShownItem(model, 13, 0));
  // Tick by tick the motor speeds up.
  for (int i = 0; i < 5; ++i) w->Timer1_Timer();
  // After five more ticks the values follow the model's sixth step, and the speed in row 13 has
  // risen.
  EXPECT_EQ(Label(rig, w, "Label2", 1), test::ShownItem(model, 1, 5));
  EXPECT_EQ(Label(rig, w, "Label2", 13), test::ShownItem(model, 13, 5));
  EXPECT_GT(std::stoi(Label(rig, w, "Label2", 13)), std::stoi(speed));
}

TEST(StatusMonitor, TheTimerDrivesThePoll) {
  MonitorRig rig(9);
  rig.app->platform.manualTimers = false;  // this test lets the real timer tick
  auto* w = rig.show<monidsp_frm>("monidsp_frm");
  ASSERT_NE(w, nullptr);
  std::size_t before = rig.logSize();
  // Waits for at least ten new exchanges but compares only the first five keys in order, since the
  // wait can end after more than two ticks.
  test::RunEventsUntil([&] { return rig.logSize() >= before + 10; });
  // Two whole ticks: four items and the bus-voltage item each.
  auto keys = rig.keysSince(before);
  ASSERT_GE(keys.size(), 10u);
  EXPECT_EQ(std::vector<std::string>(keys.begin(), keys.begin() + 5),
            (std::vector<std::string>{"0502", "0502", "0502", "0502", "0505"}));
  EXPECT_FALSE(Label(rig, w, "Label2", 4).empty());
}

// Rows shown and requests per tick by kind and item count.
struct RowsCase {
  // rows is the number of labelled rows expected, and tick is the keys one tick must send, in
  // order.
  int kind, count, rows;
  std::vector<std::string> tick;
};
class StatusMonitorRows : public ::testing::TestWithParam<RowsCase> {};
TEST_P(StatusMonitorRows, RowsAndPollFollowTheCount) {
  const auto& c = GetParam();
  MonitorRig rig(c.kind);
  rig.model().itemCount = c.count;
  rig.model().busVoltage = 0x0CB2;
  auto* w = rig.show<monidsp_frm>("monidsp_frm");
  ASSERT_NE(w, nullptr);
  // Rows below the expected count carry a name, and every row from there up to kRows stays blank.
  for (int i = 0; i < monidsp_frm::kRows; ++i) EXPECT_EQ(Label(rig, w, "Label1", i).empty(), i >= c.rows) << i;
  std::size_t before = rig.logSize();
  w->Timer1_Timer();
  EXPECT_EQ(rig.keysSince(before), c.tick);
  // The bus-voltage item is the last row.
  if (!c.tick.empty() && c.tick.back() == "0505") {
    // Kind 9 shows 0CB2 hex (3250) in tenths as 325.0, while kind 12 shows the same word as the
    // integer 3250.
    EXPECT_EQ(Label(rig, w, "Label2", c.rows - 1), c.kind == 9 ? "325.0" : "3250");
  }
  EXPECT_TRUE(rig.messages().empty());
}
// Kind 9 with a count of 0 still shows one row, the bus-voltage item. Kind 2 with 16 items adds no
// bus row and polls all 16.
INSTANTIATE_TEST_SUITE_P(
    Cases, StatusMonitorRows,
    ::testing::Values(RowsCase{1, 0, 0, {}},                   // no rows, nothing polled
                      RowsCase{9, 0, 1, {"0505"}},             // only the bus-voltage item, in row 0
                      RowsCase{9, 4, 5, {"0502", "0502", "0502", "0502", "0505"}},
                      RowsCase{9, -1, 0, {}},                  // a negative count shows nothing
                      RowsCase{2, 16, 16, Repeat("0502", 16)},
                      RowsCase{12, 3, 4, {"0502", "0502", "0502", "0505"}}),
    test::CaseName());

TEST(StatusMonitor, Kind13SendsItsExtraReadOnceWhenOpening) {
  MonitorRig rig(13);
  auto* w = rig.show<monidsp_frm>("monidsp_frm");
  ASSERT_NE(w, nullptr);
  // Kind 13 sends 0506 once, right after the count, and lists bus voltage in row 15.
  EXPECT_EQ(rig.keysSince(0), (std::vector<std::string>{"0501", "0506"}));
  EXPECT_EQ(Label(rig, w, "Label1", 15), "Bus voltage");
}

TEST(StatusMonitor, Kind3TakesLengthAndFeedUnitsFromFourMemoryReads) {
  MonitorRig rig(3);
  // Word 0010 holds unit digit 1 in its third place, which gives inch for rows 0 to 2 and inch/min
  // for row 6. Each of the four unit rows is read from memory separately.
  rig.amp->model<ampsim::DiagnosisModel>().setWord("20001E08", "0010");
  auto* w = rig.show<monidsp_frm>("monidsp_frm");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(rig.keysSince(0), (std::vector<std::string>{"0501", "0504", "0504", "0504", "0504"}));
  for (int row : {0, 1, 2}) EXPECT_EQ(Label(rig, w, "Label3", row), "inch");
  EXPECT_EQ(Label(rig, w, "Label3", 6), "inch/min");
}

// Failures while opening: the reason is shown and the window closes without polling.
struct OpenFailureCase {
  int kind;
  int count;               // 0: the table's count
  const char* memoryWord;  // the unit-digit word
  bool failCount;          // the count exchange fails
  std::vector<std::string> messages;
  // The expected detail of the last box; an empty string skips that check.
  const char* detail;
};
class StatusMonitorOpenFailure : public ::testing::TestWithParam<OpenFailureCase> {};
TEST_P(StatusMonitorOpenFailure, ShowsWhyAndCloses) {
  const auto& c = GetParam();
  MonitorRig rig(c.kind);
  if (c.count) rig.model().itemCount = c.count;
  rig.amp->model<ampsim::DiagnosisModel>().setWord("20001E56", c.memoryWord);
  if (c.failCount) rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');
  rig.show<monidsp_frm>("monidsp_frm");
  // settle lets the window close. In no case may a poll key 0502 have been sent.
  rig.settle();
  EXPECT_EQ(rig.windows.findWindow("monidsp_frm"), nullptr);
  EXPECT_EQ(rig.messages(), c.messages);
  if (*c.detail) {
    EXPECT_EQ(rig.boxes.shown.back().detail, c.detail);
  }
  for (const auto& r : rig.amp->log) EXPECT_NE(r.key, "0502");
}
// Digit 3 has no speed unit and fails with detail 9. Seventeen rows fail with detail 340, whether
// given directly or as 16 items plus the bus-voltage row on kind 9.
INSTANTIATE_TEST_SUITE_P(Cases, StatusMonitorOpenFailure,
                         ::testing::Values(OpenFailureCase{1, 0, "0003", false, {"0039"}, "9"},  // unit digit 3
                                           OpenFailureCase{1, 17, "0000", false, {"0039"}, "340"},  // a 17th row
                                           OpenFailureCase{9, 16, "0000", false, {"0039"}, "340"},  // 16 + bus
                                           OpenFailureCase{1, 0, "0000", true, {"0002"}, ""}),
                         test::CaseName());

TEST(StatusMonitor, MissingLoadKeyFailsTheLoadAndClosesWithoutExchange) {
  MonitorRig rig(1);
  // Renaming key 0501 in the command table makes the load fail with 0039 before any exchange.
  rig.patchCommandTable("0501 01 80", "0599 01 80");
  rig.show<monidsp_frm>("monidsp_frm");
  rig.settle();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "9");
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_EQ(rig.windows.findWindow("monidsp_frm"), nullptr);
}

TEST(StatusMonitor, FailedPollExchangeStopsTheTimerAndCloses) {
  MonitorRig rig(1);
  QPointer<monidsp_frm> w = rig.show<monidsp_frm>("monidsp_frm");
  ASSERT_TRUE(w);
  // The fault makes the next exchange fail: Timer1 stops, 0002 is shown, and the window is deleted
  // at flush.
  rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'C');
  w->Timer1_Timer();
  EXPECT_FALSE(w->Timer1->isActive());
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.windows.findWindow("monidsp_frm"), nullptr);
}

TEST(StatusMonitor, MalformedValueIsReportedOnceWithoutNestedTicksAndCloses) {
  MonitorRig rig(1);
  QPointer<monidsp_frm> w = rig.show<monidsp_frm>("monidsp_frm");
  ASSERT_TRUE(w);
  // A field that is not hex makes decoding fail on row 2, with 0039 and detail 13.
  rig.model().fields[2] = "00000000ZZZZ";
  // A timer tick arriving while the box is open must not start exchanges.
  test::TickInsideFirstBox nested(rig.boxes, *rig.amp, [&] { w->Timer1_Timer(); });
  w->Timer1_Timer();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "13");
  // nested counts the requests sent by the tick fired while the first box is open, and that count
  // must stay zero.
  EXPECT_EQ(nested.requests, 0);
  rig.flush();
  EXPECT_FALSE(w);
}

TEST(StatusMonitor, ClearReadsAndClearsEachItemButNotTheBusVoltage) {
  MonitorRig rig(9);
  auto* w = rig.show<monidsp_frm>("monidsp_frm");
  ASSERT_NE(w, nullptr);
  std::size_t before = rig.logSize();
  // On kind 9 the clear button reads and then clears each of the four items and sends nothing for
  // the bus-voltage row. Timer1 keeps running.
  rig.find<QPushButton>(w, "Command1(1)")->click();
  std::vector<std::string> expected;
  for (int i = 0; i < 4; ++i) expected.insert(expected.end(), {"0502", "0503"});
  EXPECT_EQ(rig.keysSince(before), expected);
  EXPECT_EQ(rig.amp->log.back().data, "001EA5");
  EXPECT_EQ(rig.model().clears, 4);
  EXPECT_TRUE(w->Timer1->isActive());
}

TEST(StatusMonitor, FailedClearClosesTheWindow) {
  MonitorRig rig(1);
  QPointer<monidsp_frm> w = rig.show<monidsp_frm>("monidsp_frm");
  ASSERT_TRUE(w);
  rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');
  // Calling the click handler directly with index 1 runs the clear. Its failed exchange reports
  // 0002, and the window closes at flush.
  w->Command1_Click(1);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  rig.flush();
  EXPECT_FALSE(w);
}

TEST(StatusMonitor, HelpOpensTheKindsContextAndKeepsPolling) {
  MonitorRig rig(7);
  auto* w = rig.show<monidsp_frm>("monidsp_frm");
  ASSERT_NE(w, nullptr);
  // For kind 7, help opens syshelp.hlp from the installation at context 720 and leaves polling on.
  // Command1(2) then stops the timer and closes the window.
  rig.find<QPushButton>(w, "Command1(0)")->click();
  ASSERT_EQ(rig.help.calls.size(), 1u);
  EXPECT_EQ(rig.help.calls[0].first, rig.file("syshelp.hlp"));
  EXPECT_EQ(rig.help.calls[0].second, 720);
  EXPECT_TRUE(w->Timer1->isActive());
  rig.find<QPushButton>(w, "Command1(2)")->click();
  EXPECT_FALSE(w->Timer1->isActive());
  rig.settle();
  EXPECT_EQ(rig.windows.findWindow("monidsp_frm"), nullptr);
}

TEST(StatusMonitor, ItemsBeyondDataNumberFFAreRefusedOnceAndNotPolled) {
  MonitorRig rig(1);
  // Base F8 fits only eight item numbers, F8 to FF. The other items are refused once, at opening,
  // with detail 6, but are still listed. Each tick polls just those eight, ending with FF, row 8
  // stays blank, and clear covers the same eight.
  rig.patchCommandTable("0502 01 00", "0502 01 F8");
  auto* w = rig.show<monidsp_frm>("monidsp_frm");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "6");
  EXPECT_EQ(Label(rig, w, "Label1", 14), "Machine speed");  // the rows are still listed
  std::size_t before = rig.logSize();
  w->Timer1_Timer();
  ASSERT_EQ(rig.keysSince(before), Repeat("0502", 8));
  EXPECT_EQ(rig.amp->log.back().data, "FF");
  EXPECT_EQ(Label(rig, w, "Label2", 8), "");
  EXPECT_EQ(rig.messages().size(), 1u);
  rig.find<QPushButton>(w, "Command1(1)")->click();
  EXPECT_EQ(rig.model().clears, 8);
}

}  // namespace
}  // namespace tavrin
