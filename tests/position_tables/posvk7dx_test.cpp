// The point table against the simulated amplifier: hidden values, Enter only on read rows,
// Shift with the arrow keys, and write all without enable or store, every cell read back.
#include <gtest/gtest.h>

#include "platform/message_boxes.h"
#include "position_tables/point_table_editor.h"
#include "tests/position_tables/table_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using Rig = test::TableRig<PointTableEditor>;

// Column 4 of the model is grid column 5 (Dwell), because grid column 0 holds the point number.
// Read all sends one request with field 00, then six per point (4302 to 4307, one per value
// column) for points 1 to 8, so 1 + 8 × 6 = 49 requests and 9 grid rows. Row 3 shows the hidden
// Dwell as the mark "------".
TEST(PointTable, ReadAllShowsHiddenValuesAsAMark) {
  Rig rig(7);
  rig.model().points.columns[4].attribute = '9';  // bit 3: hidden
  rig.editor.ReadAllBlocks();
  std::vector<std::string> expected = {"4301 00"};
  for (int k = 1; k <= 8; ++k)
    for (int c = 2; c <= 7; ++c) expected.push_back("430" + std::to_string(c) + " " + RowNumberText(k));
  EXPECT_EQ(rig.requests(), expected);
  EXPECT_EQ(rig.grid().rows(), 9);
  std::vector<std::string> row;
  for (int c = 0; c <= 6; ++c) row.push_back(rig.cell(3, c));
  EXPECT_EQ(row, (std::vector<std::string>{"3", "30.000", "300", "200", "200", "------", "1"}));
  EXPECT_EQ(rig.editor.columnNames(),
            (std::vector<std::string>{"Point", "Position", "Speed", "Accel.", "Decel.", "Dwell", "Aux."}));
  // After the read the entry box holds point 1's position, 10.000, and has been given the focus at
  // least once.
  EXPECT_EQ(rig.view.entry, "10.000");
  EXPECT_GE(rig.view.entryFocused, 1);
}

// With no points only the heading row is left, so the step that homes the grid has no row to go to
// and fails with 0039. The busy depth still returns to 0 on this failure path.
TEST(PointTable, ZeroPointsLeaveTheHeadingRowAndTheHomeStepFails) {
  Rig rig(11);
  rig.model().points.rows.clear();
  rig.editor.ReadAllBlocks();
  EXPECT_EQ(rig.grid().rows(), 1);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.busy.depth, 0);
}

// Point numbers are sent as two hex digits, so FF (point 255) is the last one asked for, although
// the model holds 300 points. The read still ends with 0039, and the busy depth is released.
TEST(PointTable, PointsBeyondTwoHexDigitsAreNotAddressed) {
  Rig rig(7);
  rig.model().points.rows.resize(300, {0, 0, 0, 0, 0, 0});
  rig.editor.ReadAllBlocks();
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "6");
  EXPECT_EQ(rig.requests().back(), "4307 FF");  // point 256 is not asked for as "100"
  EXPECT_EQ(rig.cell(255, 0), "255");
  EXPECT_EQ(rig.busy.depth, 0);
}

// Before any read, Enter leaves the cell empty, keeps the typed text in the entry box and shows no
// message.
TEST(PointTable, EnterDoesNothingOnARowThatWasNotRead) {
  Rig rig(7);
  rig.click(2, 1);
  rig.enter("12.5");
  EXPECT_EQ(rig.cell(2, 1), "");
  EXPECT_EQ(rig.view.entry, "12.5");
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.grid().col(), 7);

  // After a read the position is cut to three decimals rather than rounded: 12.34567 becomes
  // 12.345, not 12.346.
  rig.readAll();
  rig.click(2, 1);
  rig.enter("12.34567");
  EXPECT_EQ(rig.cell(2, 1), "12.345");
  // Grid column 6 (Aux.) refuses the value 2 with 0014 and keeps its 0.
  rig.click(2, 6);
  rig.enter("2");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
  EXPECT_EQ(rig.cell(2, 6), "0");
  EXPECT_EQ(rig.view.windowFocused, 0);  // the focus stays in the entry box
}

// A start row and top row, the row and top row expected after the key, and whether keyDown reports
// the key as handled.
struct PointKeyCase {
  int key;
  bool shift;
  int row, topRow;
  int newRow, newTopRow;
  bool used;
};

class PointKeyTest : public ::testing::TestWithParam<PointKeyCase> {};

// 31 rows give a heading and 30 data rows. Column 1 holds each row's number, so the entry box text
// after a move names the new current row.
TEST_P(PointKeyTest, ShiftArrowsMoveOneRowAtATime) {
  const PointKeyCase& c = GetParam();
  Rig rig(7);
  rig.grid().setRows(31);
  for (int r = 1; r < 31; ++r) rig.grid().setText(r, 1, std::to_string(r));
  rig.grid().setRow(c.row);
  rig.grid().setTopRow(c.topRow);
  EXPECT_EQ(rig.editor.keyDown(c.key, c.shift), c.used);
  EXPECT_EQ(rig.grid().row(), c.newRow);
  EXPECT_EQ(rig.grid().topRow(), c.newTopRow);
  if (c.used) {
    EXPECT_EQ(rig.view.entry, std::to_string(c.newRow));
  }
}

// Unshifted arrows are not handled here. In the cases, Shift+Down from row 10 with top row 1
// scrolls the top row by one, while row 5 does not scroll. Row 30, the last row, stays put.
// Shift+Up at row 1 stays, and moving above the top row (5 to 4) pulls the top row along.
INSTANTIATE_TEST_SUITE_P(PointTable, PointKeyTest,
                         ::testing::Values(PointKeyCase{kKeyDown, false, 5, 1, 5, 1, false},  // caret keys
                                           PointKeyCase{kKeyDown, true, 5, 1, 6, 1, true},
                                           PointKeyCase{kKeyDown, true, 10, 1, 11, 2, true},  // scrolls by one
                                           PointKeyCase{kKeyDown, true, 11, 2, 12, 3, true},
                                           PointKeyCase{kKeyDown, true, 30, 21, 30, 21, true},  // stays
                                           PointKeyCase{kKeyUp, true, 1, 1, 1, 1, true},
                                           PointKeyCase{kKeyUp, true, 5, 5, 4, 4, true},
                                           PointKeyCase{kKeyUp, true, 7, 5, 6, 5, true}),
                         test::CaseName());

// Seven Shift+Right presses all report handled, but the column stops at 6, the last one. The
// shared state's CurrentGridCol follows it.
TEST(PointTable, ShiftRightStopsAtTheLastColumnAndTheColumnIsShared) {
  Rig rig(7);
  rig.readAll();
  for (int i = 0; i < 7; ++i) EXPECT_TRUE(rig.editor.keyDown(kKeyRight, true));
  EXPECT_EQ(rig.editor.currentColumn(), 6);
  EXPECT_EQ(rig.app->state<PositionTableShared>().CurrentGridCol, 6);
}

// A single write reads the point's value (4304 with point 03), writes it with 4310, then reads it
// back. On success (0028) the focus goes to the entry box, not the window.
TEST(PointTable, SingleWriteUsesThePointNumberAndFocusesTheEntryBox) {
  Rig rig(7);
  rig.readAll();
  rig.click(10 - 7, 3);  // point 3, column 3
  rig.enter("150");
  rig.editor.WriteCurrentValue();
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"4304 03", "4310 0300000096", "4304 03"}));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0028"});
  EXPECT_EQ(rig.view.windowFocused, 0);
  EXPECT_GE(rig.view.entryFocused, 1);
  EXPECT_EQ(rig.grid().col(), 7);
}

// The Speed cell (grid column 2, model column 1) differs, but bit 2 excludes it from the compare.
// Only point 4 is listed, with the headings of its Accel. and Aux. columns, each followed by two
// spaces.
TEST(PointTable, VerifyNamesTheColumnsByTheirHeadings) {
  Rig rig(7);
  rig.readAll();
  rig.grid().setText(4, 3, "1");
  rig.grid().setText(4, 6, "1");
  rig.grid().setText(6, 2, "7");
  rig.model().points.columns[1].attribute = '5';  // bit 2: not compared
  rig.editor.VerifyBlocks();
  ASSERT_EQ(rig.boxes.shown.size(), 1u);
  EXPECT_EQ(rig.boxes.shown[0].code, "0010");
  EXPECT_EQ(rig.boxes.shown[0].detail, "Point4  Accel.  Aux.  ");
}

// Write all sends 4314 00 once. Then, for each of 4 points × 6 columns, it reads, writes and reads
// back: 1 + 72 = 73 requests. Point 3's "0300" and point 4's "0200" read back as 300 and 200, so
// both are listed under 0029. Point 2's 250 is stored before the user answers.
TEST(PointTable, WriteAllWritesAndReadsBackEveryCell) {
  for (int answer : {kButtonCancel, kButtonOk}) {
    Rig rig(7);
    rig.model().points.rows.resize(4);
    rig.readAll();
    rig.grid().setText(4, 3, "0200");  // stored as 200: the read-back differs from the cell
    rig.grid().setText(2, 2, "250");
    rig.model().points.columns[1].attribute = '5';  // compared here whatever bit 2 says
    rig.grid().setText(3, 2, "0300");
    rig.boxes.answer(answer);
    rig.editor.WriteAllBlocks();

    const auto requests = rig.requests();
    ASSERT_GE(requests.size(), 4u);
    EXPECT_EQ(requests[0], "4314 00");
    EXPECT_EQ(requests[1], "4302 01");
    EXPECT_EQ(requests[2], "4308 0104002710");
    EXPECT_EQ(requests[3], "4302 01");  // read back at once, mode "0"
    EXPECT_EQ(requests.size(), 1u + 4 * 6 * 3);
    ASSERT_GE(rig.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.boxes.shown[0].code, "0029");
    EXPECT_EQ(rig.boxes.shown[0].style, kStyleExclamationOkCancel);
    EXPECT_EQ(rig.boxes.shown[0].detail, "Point3  Speed  Point4  Accel.  ");
    EXPECT_EQ(rig.messages().back(), answer == kButtonOk ? "0028" : "0029");
    EXPECT_EQ(rig.model().points.rows[1][1], 250);  // written at once, whatever the answer
    EXPECT_EQ(rig.busy.depth, 0);
  }
}

// For kind 7, state word 2 makes write all stop with 0024 after its first request. For kind 11,
// word 1 lets the write run until the amplifier refuses grid column 6's value 5. With nothing
// read, no request is sent.
TEST(PointTable, WriteAllRefusals) {
  {
    Rig rig(7);  // the pattern bit of kind 7 is bit 1
    rig.readAll();
    rig.model().pointStateWord = 2;
    rig.editor.WriteAllBlocks();
    EXPECT_EQ(rig.messages(), std::vector<std::string>{"0024"});
    EXPECT_EQ(rig.requests(), std::vector<std::string>{"4314 00"});
    EXPECT_EQ(rig.grid().col(), 7);
  }
  {
    Rig rig(11);
    rig.readAll();
    rig.model().pointStateWord = 1;  // another bit: no refusal
    rig.grid().setText(2, 6, "5");   // the amplifier refuses a last value of 5
    rig.editor.WriteAllBlocks();
    EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
    EXPECT_EQ(rig.requests().back(), "4313 0200000005");
    EXPECT_EQ(rig.grid().col(), 7);
    EXPECT_EQ(rig.busy.depth, 0);
  }
  {
    Rig rig(7);
    rig.editor.WriteAllBlocks();  // nothing read
    EXPECT_EQ(rig.messages(), std::vector<std::string>{"0009"});
    EXPECT_TRUE(rig.requests().empty());
  }
}

// The write codes run from 4308 for grid column 1 upward, so 4312 is the write of grid column 5
// (model column 4). It never appears, yet the write still ends with 0028.
TEST(PointTable, HiddenValuesAreNeverWrittenBack) {
  Rig rig(7);
  rig.model().points.columns[4].attribute = '8';
  rig.model().points.rows.resize(2);
  rig.readAll();
  rig.editor.WriteAllBlocks();
  for (const auto& r : rig.requests()) EXPECT_NE(r.rfind("4312", 0), 0u) << r;
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0028"});
}

// A column hidden at the read (attribute bit 3) and shown at the write: its cells hold the
// mark, which is no value. The amplifier keeps what it holds; write all reads it back and
// lists the cells, the single write refuses the cell without sending anything.
struct HiddenMarkCase {
  const char* name;
  // When true, the marks reach the grid by saving and reloading a file instead of straight from
  // the read.
  bool throughFile;  // the marks come from a .ptb saved while the columns were hidden
};

class HiddenMarkTest : public ::testing::TestWithParam<HiddenMarkCase> {};

// The columns are hidden at the read and shown again (attributes '1' and '0') before the writes,
// so the grid holds marks where the model holds values.
TEST_P(HiddenMarkTest, MarksAreNeverWritten) {
  Rig rig(7);
  auto& points = rig.model().points;
  points.rows.resize(2);
  points.rows[0][4] = 1234;
  points.rows[1][4] = 5678;
  points.columns[4].attribute = '9';  // Dwell: signed decimal, hidden
  points.columns[5].attribute = '8';  // Aux.: hex type, hidden
  rig.readAll();
  ASSERT_EQ(rig.cell(1, 5), "------");
  if (GetParam().throughFile) {
    const std::string path = rig.file("hidden.ptb");
    rig.withFile(path, [&] { rig.editor.SavePointTableFile(); });
    rig.grid().setRows(30);
    rig.withFile(path, [&] { rig.editor.LoadPointTableFile(); });
    ASSERT_TRUE(rig.messages().empty());
    ASSERT_EQ(rig.cell(2, 6), "--");  // the 2-character field holds the mark cut short
  }
  points.columns[4].attribute = '1';
  points.columns[5].attribute = '0';
  const auto values = points.rows;

  rig.boxes.answer(kButtonOk);
  rig.editor.WriteAllBlocks();
  for (const auto& r : rig.requests()) {
    EXPECT_NE(r.rfind("4312", 0), 0u) << r;
    EXPECT_NE(r.rfind("4313", 0), 0u) << r;
  }
  EXPECT_EQ(points.rows, values);
  // Each point has four value columns read, written and read back, and two hidden columns only
  // read back: 1 + 2 × (12 + 2) = 29.
  EXPECT_EQ(rig.requests().size(), 1u + 2 * (4 * 3 + 2 * 1));  // two cells a point only read back
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0029", "0028"}));
  EXPECT_EQ(rig.boxes.shown[0].detail, "Point1  Dwell  Aux.  Point2  Dwell  Aux.  ");
  EXPECT_EQ(rig.busy.depth, 0);

  // A single write on either marked column is refused with 0014 before any request is sent.
  for (int column : {5, 6}) {
    rig.boxes.clear();
    rig.amp->log.clear();
    rig.click(2, column);
    rig.editor.WriteCurrentValue();
    EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
    EXPECT_TRUE(rig.requests().empty());
  }
  EXPECT_EQ(points.rows, values);
}

// Each case is named by its name field.
INSTANTIATE_TEST_SUITE_P(PointTable, HiddenMarkTest,
                         ::testing::Values(HiddenMarkCase{"ReadWhileHidden", false},
                                           HiddenMarkCase{"OpenedFromAFile", true}),
                         [](const auto& info) { return std::string(info.param.name); });

// Inserting at row 3 moves rows 3 and 4 down and puts zeros in row 3; row 5's old values fall off
// the end. The point numbers stay 1 to 5.
TEST(PointTable, InsertAndDeleteMoveTheValuesButNotThePointNumbers) {
  Rig rig(7);
  rig.model().points.rows.resize(5);
  rig.readAll();
  rig.grid().setRow(3);
  rig.editor.InsertBlockRow();
  std::vector<std::string> numbers, positions, speeds;
  for (int r = 1; r <= 5; ++r) {
    numbers.push_back(rig.cell(r, 0));
    positions.push_back(rig.cell(r, 1));
    speeds.push_back(rig.cell(r, 2));
  }
  EXPECT_EQ(numbers, (std::vector<std::string>{"1", "2", "3", "4", "5"}));
  EXPECT_EQ(positions, (std::vector<std::string>{"10.000", "20.000", "0.000", "30.000", "40.000"}));
  EXPECT_EQ(speeds, (std::vector<std::string>{"100", "200", "0", "300", "400"}));
  EXPECT_EQ(rig.cell(3, 6), "0");

  rig.grid().setRow(5);
  // Neither insert nor delete sends a request; they change only the grid.
  rig.editor.DeleteBlockRow();  // the last row: only zeroed
  EXPECT_EQ(rig.cell(5, 1), "0.000");
  EXPECT_EQ(rig.cell(4, 1), "30.000");
  EXPECT_TRUE(rig.requests().empty());

  // On an empty table the current cell and the focus stay where they are.
  Rig empty(7);
  // On an empty table insert, delete and verify answer 0030, 0031 and 0011 in turn.
  empty.grid().setRow(5);
  empty.editor.InsertBlockRow();
  empty.editor.DeleteBlockRow();
  empty.editor.VerifyBlocks();
  EXPECT_EQ(empty.messages(), (std::vector<std::string>{"0030", "0031", "0011"}));
  EXPECT_EQ(empty.grid().row(), 5);
  EXPECT_EQ(empty.view.windowFocused, 0);
}

}  // namespace
}  // namespace tavrin
