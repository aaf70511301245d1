// The position block table against the simulated amplifier: reading, the restricted table,
// single writes, verify, write all with enable and store, and row inserts and deletes.
#include <gtest/gtest.h>

#include <functional>

#include "platform/message_boxes.h"
#include "position_tables/position_block_editor.h"
#include "tests/position_tables/table_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using Rig = test::TableRig<PositionBlockEditor>;

std::vector<std::string> Row(Rig& rig, int r) {
  return {rig.cell(r, 0), rig.cell(r, 1), rig.cell(r, 2), rig.cell(r, 3)};
}

std::string Hex2(int n) { return RowNumberText(n); }

TEST(PositionBlocks, ReadAllFillsTheGridAndExtendsThePositionHeadingOnce) {
  Rig rig(3);
  rig.editor.ReadAllBlocks();

  std::vector<std::string> expected = {"2821 02", "2801 00", "2808 00"};
  for (int b = 0; b < 16; ++b)
    for (const char* key : {"2802 ", "2803 ", "2804 "}) expected.push_back(key + Hex2(b));
  EXPECT_EQ(rig.requests(), expected);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.grid().rows(), 17);
  EXPECT_EQ(Row(rig, 1), (std::vector<std::string>{"0", "0.000", "0", "1"}));
  EXPECT_EQ(Row(rig, 12), (std::vector<std::string>{"11", "13.750", "3", "4"}));
  EXPECT_EQ(rig.cell(0, 1), "Position(mm)");
  EXPECT_EQ(rig.editor.shared().BlockTableLimited, 0);
  // Homed: row 1, column 1 in the entry box, the column parked.
  EXPECT_EQ(rig.grid().row(), 1);
  EXPECT_EQ(rig.grid().col(), 4);
  EXPECT_EQ(rig.view.entry, "0.000");
  EXPECT_EQ(rig.busy.depth, 0);

  rig.amp->log.clear();
  rig.model().blocks.rows[2][0] = -4321;
  rig.editor.ReadAllBlocks();
  EXPECT_EQ(rig.cell(0, 1), "Position(mm)");
  EXPECT_EQ(rig.requests().size(), 2u + 48u);  // no heading request the second time
  EXPECT_EQ(rig.cell(3, 1), "-4.321");
}

TEST(PositionBlocks, RestrictedTableShowsTwoOfEightBlocks) {
  Rig rig(8);
  rig.editor.ReadAllBlocks();  // a whole table first: its rows must not show through
  rig.model().operationMode = "000010";
  rig.amp->log.clear();
  rig.editor.ReadAllBlocks();

  EXPECT_EQ(rig.editor.shared().BlockTableLimited, 1);
  EXPECT_EQ(rig.grid().rows(), 9);
  const auto requests = rig.requests();
  EXPECT_EQ(std::count(requests.begin(), requests.end(), "2801 00"), 0);  // no count request
  EXPECT_EQ(requests.back(), "2804 07");                                  // all 8 blocks are read
  EXPECT_EQ(Row(rig, 2), (std::vector<std::string>{"1", "1.250", "1", "2"}));
  for (int r = 3; r <= 8; ++r) EXPECT_EQ(Row(rig, r), (std::vector<std::string>{"", "", "", ""})) << r;

  // Enter refuses the rows that are not shown; verify compares blocks 0 and 1 only.
  rig.click(3, 2);
  rig.enter("5");
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
  EXPECT_EQ(rig.cell(3, 2), "");
  rig.boxes.clear();
  rig.amp->log.clear();
  rig.editor.VerifyBlocks();
  EXPECT_EQ(rig.requests().size(), 6u);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0026"});

  // The restriction outlives the window: a new editor of the same run still knows it.
  HeadlessTableView view;
  PositionBlockEditor again(*rig.app, view);
  again.load();
  EXPECT_TRUE(again.limited());
}

TEST(PositionBlocks, FailuresDuringReadAll) {
  {
    // A failed block count ends the read with only that exchange's message.
    Rig rig(3);
    rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');  // the request and its two repeats
    rig.editor.ReadAllBlocks();  // the restriction read fails: the read goes on
    EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
    EXPECT_EQ(rig.grid().rows(), 17);
    EXPECT_EQ(rig.cell(16, 0), "15");
    EXPECT_EQ(rig.busy.depth, 0);
  }
  {
    Rig rig(3);
    rig.readAll();
    rig.amp->on("2801", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('C'); });
    rig.model().blocks.rows.resize(4);
    rig.editor.ReadAllBlocks();
    EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
    EXPECT_EQ(rig.requests(), (std::vector<std::string>{"2821 02", "2801 00", "2801 00", "2801 00"}));
    EXPECT_EQ(rig.grid().rows(), 17);  // unchanged
    EXPECT_EQ(rig.busy.depth, 0);
  }
}

TEST(PositionBlocks, FirstBlockNumberAboveZeroKeepsTheRowsBelowIt) {
  Rig rig(3);
  // The position read's own data number is the first block read.
  std::string table = test::ReadFile(rig.file("command.dat"));
  table.replace(table.find("2802 B1 00"), 10, "2802 B1 02");
  test::WriteFile(rig.file("command.dat"), table);
  HeadlessTableView view;
  PositionBlockEditor editor(*rig.app, view);
  editor.load();
  editor.grid().setText(1, 1, "kept");
  editor.grid().setText(2, 1, "kept too");
  editor.ReadAllBlocks();
  EXPECT_EQ(editor.grid().text(1, 1), "kept");
  EXPECT_EQ(editor.grid().text(2, 1), "kept too");
  EXPECT_EQ(editor.grid().text(3, 0), "2");
  EXPECT_EQ(editor.grid().text(3, 1), "2.500");
}

TEST(PositionBlocks, SingleWriteSendsTheCellAndReadsItBack) {
  Rig rig(3);
  rig.readAll();
  rig.click(6, 1);  // block 5's position
  EXPECT_EQ(rig.view.entry, "6.250");
  rig.enter("1.234");
  EXPECT_EQ(rig.cell(6, 1), "1.234");
  EXPECT_TRUE(rig.requests().empty());  // Enter sends nothing
  rig.editor.WriteCurrentValue();
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"2802 05", "2805 05040004D2", "2802 05"}));
  EXPECT_EQ(rig.model().blocks.rows[5][0], 1234);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0028"});
  EXPECT_EQ(rig.grid().col(), 4);
  EXPECT_GE(rig.view.windowFocused, 1);

  // A value whose attribute asks for a restart.
  rig.boxes.clear();
  rig.model().blocks.columns[1].attribute = '3';
  rig.click(6, 2);
  rig.enter("42");
  rig.editor.WriteCurrentValue();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0027"});

  // A read-back that differs from the cell: the cell keeps what the user typed.
  rig.boxes.clear();
  rig.click(6, 3);
  rig.enter("07");
  rig.editor.WriteCurrentValue();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0008"});
  EXPECT_EQ(rig.cell(6, 3), "07");
  EXPECT_EQ(rig.model().blocks.rows[5][2], 7);
}

TEST(PositionBlocks, SingleWriteRefusals) {
  Rig rig(3);
  rig.readAll();
  // The amplifier refuses a speed-block number it does not have.
  rig.click(2, 3);
  rig.enter("9");
  rig.editor.WriteCurrentValue();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  EXPECT_EQ(rig.model().blocks.rows[1][2], 2);

  // A position the value field cannot hold is not sent at all.
  rig.boxes.clear();
  rig.amp->log.clear();
  rig.click(2, 1);
  rig.enter("9000");
  EXPECT_EQ(rig.cell(2, 1), "9000.000");
  rig.editor.WriteCurrentValue();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
  EXPECT_EQ(rig.requests(), std::vector<std::string>{"2802 01"});
  EXPECT_EQ(rig.model().blocks.rows[1][0], 1250);

  // An empty position in the current row: nothing is sent.
  rig.boxes.clear();
  rig.amp->log.clear();
  rig.grid().setText(2, 1, "");
  rig.click(2, 2);
  rig.editor.WriteCurrentValue();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0009"});
  EXPECT_TRUE(rig.requests().empty());
}

TEST(PositionBlocks, VerifyListsDifferencesButSkipsAttributeBitTwo) {
  Rig rig(3);
  rig.readAll();
  rig.grid().setText(6, 2, "77");      // block 5's M code
  rig.grid().setText(11, 1, "0.001");  // block 10's position
  rig.grid().setText(11, 3, "5");      // block 10's speed block: not compared
  rig.model().blocks.columns[2].attribute = '5';
  rig.editor.VerifyBlocks();
  ASSERT_EQ(rig.boxes.shown.size(), 1u);
  EXPECT_EQ(rig.boxes.shown[0].code, "0010");
  EXPECT_EQ(rig.boxes.shown[0].detail, "P005M P010P ");
  EXPECT_EQ(rig.requests().size(), 48u);
  EXPECT_EQ(rig.grid().row(), 1);
  EXPECT_EQ(rig.busy.depth, 0);

  // A failed read ends the verify without a message of its own.
  rig.boxes.clear();
  rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');
  rig.editor.VerifyBlocks();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  EXPECT_EQ(rig.busy.depth, 0);
}

TEST(PositionBlocks, WriteAllEnablesWritesEveryCellAndStores) {
  Rig rig(3);
  rig.readAll();
  rig.model().blocks.rows.resize(3);  // a table of three blocks
  rig.readAll();
  rig.grid().setText(2, 1, "2.000");
  rig.editor.WriteAllBlocks();

  std::vector<std::string> expected = {"2809 00", "2810 01", "2811 02", "2812 03", "2820 011EA5"};
  for (int b = 0; b < 3; ++b)
    for (int c = 1; c <= 3; ++c) {
      expected.push_back("280" + std::to_string(1 + c) + " " + Hex2(b));
      const std::string field = c == 1 ? (b == 1 ? "40007D0" : b == 2 ? "40009C4" : "4000000")
                                       : "00" + std::string("0000") + std::to_string(c == 2 ? b % 4 : b % 8 + 1);
      expected.push_back("280" + std::to_string(4 + c) + " " + Hex2(b) + "1" + field);
    }
  for (const char* count : {"2813 00", "2814 01", "2815 02"}) expected.push_back(count);
  expected.push_back("2819 001EA5");
  EXPECT_EQ(rig.requests(), expected);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0028"});
  EXPECT_EQ(rig.model().blocks.rows[1][0], 2000);
  EXPECT_EQ(rig.model().blocks.stores, 1);
  EXPECT_EQ(rig.busy.depth, 0);
}

TEST(PositionBlocks, WriteAllListsRefusedEntriesAndCancelLeavesThemUnstored) {
  for (int answer : {kButtonCancel, kButtonOk}) {
    Rig rig(3);
    rig.readAll();
    rig.grid().setText(4, 2, "150");   // block 3's M code: the amplifier refuses it
    rig.grid().setText(5, 1, "1.500"); // block 4's position: held until the store
    rig.boxes.answer(answer);
    rig.editor.WriteAllBlocks();

    ASSERT_GE(rig.boxes.shown.size(), 1u);
    EXPECT_EQ(rig.boxes.shown[0].code, "0029");
    EXPECT_EQ(rig.boxes.shown[0].detail, "P3M ");
    EXPECT_EQ(rig.boxes.shown[0].style, kStyleExclamationOkCancel);
    const auto requests = rig.requests();
    EXPECT_NE(std::find(requests.begin(), requests.end(), "2817 40"), requests.end());
    const bool stored = answer == kButtonOk;
    EXPECT_EQ(std::find(requests.begin(), requests.end(), "2819 001EA5") != requests.end(), stored);
    EXPECT_EQ(rig.model().blocks.rows[4][0], stored ? 1500 : 5000);
    EXPECT_EQ(rig.messages().back(), stored ? "0028" : "0029");
    EXPECT_EQ(rig.grid().col(), 4);
  }
}

struct StateCase {
  std::uint32_t word;
  std::string digits;
  std::string message;
};

class WriteAllStateTest : public ::testing::TestWithParam<StateCase> {};

TEST_P(WriteAllStateTest, StateChecksRefuseBeforeAnythingIsWritten) {
  Rig rig(3);
  rig.readAll();
  rig.model().stateWord = GetParam().word;
  rig.model().stateDigits = GetParam().digits;
  rig.editor.WriteAllBlocks();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{GetParam().message});
  for (const auto& r : rig.requests()) EXPECT_TRUE(r.rfind("2809", 0) == 0 || r.rfind("281", 0) == 0) << r;
  EXPECT_FALSE(rig.model().blocks.writeEnabled);
  EXPECT_EQ(rig.grid().col(), 4);
  EXPECT_EQ(rig.busy.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(PositionBlocks, WriteAllStateTest,
                         ::testing::Values(StateCase{1, "000", "0024"}, StateCase{0x80000001, "000", "0024"},
                                           StateCase{0, "100", "0025"}, StateCase{0, "009", "0025"},
                                           StateCase{0, "0A7", "0025"}),
                         test::CaseName());

// A cell that cannot be written stops the write before the store: the blocks take effect
// as a set, so the amplifier keeps every value and "0014" names the cause. A text that no
// field carries is refused before the write enable and sends nothing; one that only a
// hex-type field carries is refused where the signed column meets it.
struct UnwritableCellCase {
  const char* name;
  const char* text;  // block 2's position
  bool beforeAnyValue;
};

class UnwritableCellTest : public ::testing::TestWithParam<UnwritableCellCase> {};

TEST_P(UnwritableCellTest, WriteAllStopsThereWithoutStoring) {
  Rig rig(3);
  rig.readAll();
  rig.grid().setText(3, 1, GetParam().text);
  rig.editor.WriteAllBlocks();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
  const auto requests = rig.requests();
  auto sent = [&](const char* prefix) {
    return std::count_if(requests.begin(), requests.end(), [&](const std::string& r) { return r.rfind(prefix, 0) == 0; });
  };
  EXPECT_EQ(sent("2805 02"), 0);  // block 2's position
  EXPECT_EQ(sent("2806 02"), 0);  // nothing after it
  EXPECT_EQ(sent("2819"), 0);
  if (GetParam().beforeAnyValue) {
    for (const char* prefix : {"2820", "2805", "2806", "2807"}) EXPECT_EQ(sent(prefix), 0) << prefix;
  }
  EXPECT_EQ(rig.model().blocks.stores, 0);
  EXPECT_EQ(rig.model().blocks.rows[2][0], 2500);
  EXPECT_EQ(rig.grid().col(), 4);
  EXPECT_EQ(rig.busy.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(PositionBlocks, UnwritableCellTest,
                         ::testing::Values(UnwritableCellCase{"NumberThatDoesNotFit", "9000.000", true},
                                           UnwritableCellCase{"HiddenMark", "------", true},
                                           UnwritableCellCase{"BlankOfAWholeTable", "", true},
                                           UnwritableCellCase{"Words", "xyz", true},
                                           UnwritableCellCase{"HexLetters", "abc", false}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PositionBlocks, RestrictedWriteAllSendsTheHiddenBlocksAsZero) {
  Rig rig(3);
  rig.model().operationMode = "000000";
  rig.readAll();
  rig.editor.WriteAllBlocks();
  const auto requests = rig.requests();
  EXPECT_NE(std::find(requests.begin(), requests.end(), "2805 0710000000"), requests.end());
  EXPECT_NE(std::find(requests.begin(), requests.end(), "2807 0710000000"), requests.end());
  EXPECT_EQ(rig.grid().rows(), 9);
  EXPECT_EQ(rig.model().blocks.rows[7][2], 0);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0028"});
}

TEST(PositionBlocks, EmptyTableRefusesEveryButtonWithoutSending) {
  Rig rig(3);
  // The single write looks at the current row; the other buttons make the first cell
  // current before they look at the table, and all but verify park the column.
  struct Button {
    std::function<void()> press;
    int row, col;
  };
  const std::vector<Button> buttons = {{[&] { rig.editor.WriteCurrentValue(); }, 5, 4},
                                       {[&] { rig.editor.VerifyBlocks(); }, 1, 1},
                                       {[&] { rig.editor.InsertBlockRow(); }, 1, 4},
                                       {[&] { rig.editor.DeleteBlockRow(); }, 1, 4},
                                       {[&] { rig.editor.WriteAllBlocks(); }, 1, 4}};
  for (const Button& b : buttons) {
    rig.grid().setRow(5);
    rig.grid().setCol(2);
    b.press();
    EXPECT_EQ(rig.grid().row(), b.row);
    EXPECT_EQ(rig.grid().col(), b.col);
  }
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0009", "0011", "0030", "0031", "0009"}));
  EXPECT_EQ(rig.view.windowFocused, 5);
  EXPECT_TRUE(rig.requests().empty());
  // Enter still puts an entry into a cell.
  rig.click(1, 1);
  rig.enter("5");
  EXPECT_EQ(rig.cell(1, 1), "5");
}

struct RowCase {
  bool insert;
  int row;
  std::vector<std::string> positions;  // rows 1..4 after the operation
  std::vector<std::string> mcodes;
};

class RowOperationTest : public ::testing::TestWithParam<RowCase> {};

TEST_P(RowOperationTest, RowsMoveAndZeroKeepsTheDecimals) {
  const RowCase& c = GetParam();
  Rig rig(3);
  rig.model().blocks.rows.resize(4);
  rig.readAll();  // positions 0.000 1.250 2.500 3.750, M codes 0 1 2 3
  rig.grid().setRow(c.row);
  if (c.insert) rig.editor.InsertBlockRow();
  else rig.editor.DeleteBlockRow();
  std::vector<std::string> positions, mcodes;
  for (int r = 1; r <= 4; ++r) {
    positions.push_back(rig.cell(r, 1));
    mcodes.push_back(rig.cell(r, 2));
    EXPECT_EQ(rig.cell(r, 0), std::to_string(r - 1));  // block numbers never move
  }
  EXPECT_EQ(positions, c.positions);
  EXPECT_EQ(mcodes, c.mcodes);
  EXPECT_TRUE(rig.requests().empty());
  EXPECT_EQ(rig.grid().row(), 1);
  EXPECT_EQ(rig.busy.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    PositionBlocks, RowOperationTest,
    ::testing::Values(RowCase{true, 2, {"0.000", "0.000", "1.250", "2.500"}, {"0", "0", "1", "2"}},
                      RowCase{true, 4, {"0.000", "1.250", "2.500", "0.000"}, {"0", "1", "2", "0"}},
                      RowCase{false, 2, {"0.000", "2.500", "3.750", "0.000"}, {"0", "2", "3", "0"}},
                      RowCase{false, 4, {"0.000", "1.250", "2.500", "0.000"}, {"0", "1", "2", "0"}},
                      RowCase{false, 1, {"1.250", "2.500", "3.750", "0.000"}, {"1", "2", "3", "0"}}),
    test::CaseName());

TEST(PositionBlocks, RestrictedRowOperationsWorkOnTheTwoShownRows) {
  Rig rig(3);
  rig.model().operationMode = "000000";
  rig.readAll();
  rig.grid().setRow(5);
  rig.editor.InsertBlockRow();  // only the grid home
  EXPECT_EQ(rig.cell(2, 1), "1.250");
  EXPECT_EQ(rig.grid().row(), 1);
  rig.grid().setRow(2);
  rig.editor.DeleteBlockRow();  // the last row of the restricted table: zeroed
  EXPECT_EQ(rig.cell(1, 1), "0.000");
  EXPECT_EQ(rig.cell(2, 1), "0.000");
  EXPECT_EQ(rig.cell(3, 1), "");
  EXPECT_EQ(rig.grid().row(), 2);
  EXPECT_EQ(rig.grid().col(), 4);
}

struct EnterCase {
  int column;
  std::string cell;
  std::string entry;
  std::string result;  // the cell afterwards; unchanged when refused
  bool refused;
};

class PositionEnterTest : public ::testing::TestWithParam<EnterCase> {};

TEST_P(PositionEnterTest, EnterChecksTheRangeAndFormats) {
  const EnterCase& c = GetParam();
  Rig rig(3);
  rig.grid().setText(1, 0, "0");
  rig.grid().setText(1, c.column, c.cell);
  rig.click(1, c.column);
  rig.enter(c.entry);
  EXPECT_EQ(rig.cell(1, c.column), c.result);
  EXPECT_EQ(rig.messages(), c.refused ? std::vector<std::string>{"0014"} : std::vector<std::string>{});
  EXPECT_EQ(rig.view.entry, c.refused ? c.entry : "");
  EXPECT_EQ(rig.grid().col(), 4);
  EXPECT_EQ(rig.grid().row(), 1);
  EXPECT_TRUE(rig.requests().empty());
}

INSTANTIATE_TEST_SUITE_P(PositionBlocks, PositionEnterTest,
                         ::testing::Values(EnterCase{1, "0.000", "7", "7.000", false},
                                           EnterCase{1, "0.000", "1.23456", "1.234", false},
                                           EnterCase{1, "0.000", "-999999.999", "-999999.999", false},
                                           EnterCase{1, "0.000", "1000000", "0.000", true},
                                           EnterCase{1, "0.000", "abc", "0.000", true},
                                           EnterCase{1, "0.000", "", "0.000", true},
                                           EnterCase{2, "5", "7", "7", false},
                                           EnterCase{2, "5", "99", "99", false},
                                           EnterCase{2, "5", "100", "5", true},
                                           EnterCase{2, "5", "-1", "5", true},
                                           EnterCase{3, "1", "12.5", "12.5", false}),
                         test::CaseName());

struct KeyCase {
  int key;
  int row, topRow, column;          // before
  int newRow, newTopRow, newColumn;  // after
  bool used;
};

class PositionKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(PositionKeyTest, ArrowKeysMoveInPagesOfEight) {
  const KeyCase& c = GetParam();
  Rig rig(3);
  rig.grid().setRows(21);  // 20 blocks
  for (int r = 1; r < 21; ++r) rig.grid().setText(r, 2, "m" + std::to_string(r));
  rig.grid().setRow(c.row);
  rig.grid().setTopRow(c.topRow);
  rig.editor.shared().CurrentGridCol = c.column;
  EXPECT_EQ(rig.editor.keyDown(c.key, false), c.used);
  EXPECT_EQ(rig.grid().row(), c.newRow);
  EXPECT_EQ(rig.grid().topRow(), c.newTopRow);
  EXPECT_EQ(rig.editor.shared().CurrentGridCol, c.newColumn);
  if (c.used) {
    EXPECT_EQ(rig.grid().col(), c.newColumn);
    EXPECT_EQ(rig.view.entry, rig.cell(c.newRow, c.newColumn));
    EXPECT_TRUE(rig.view.entrySelected);
  }
}

INSTANTIATE_TEST_SUITE_P(PositionBlocks, PositionKeyTest,
                         ::testing::Values(KeyCase{kKeyDown, 1, 1, 2, 2, 1, 2, true},
                                           KeyCase{kKeyDown, 8, 1, 2, 9, 9, 2, true},     // next page
                                           KeyCase{kKeyDown, 16, 9, 2, 17, 9, 2, true},   // no page past Rows - 8
                                           KeyCase{kKeyDown, 20, 13, 2, 1, 1, 2, true},   // last row: to the top
                                           KeyCase{kKeyUp, 1, 1, 2, 20, 13, 2, true},     // first row: to the end
                                           KeyCase{kKeyUp, 9, 9, 2, 8, 1, 2, true},       // previous page
                                           KeyCase{kKeyUp, 5, 1, 2, 4, 1, 2, true},
                                           KeyCase{kKeyLeft, 3, 1, 2, 3, 1, 1, true},
                                           KeyCase{kKeyLeft, 3, 1, 1, 3, 1, 1, false},    // reaches the entry box
                                           KeyCase{kKeyRight, 3, 1, 2, 3, 1, 3, true},
                                           KeyCase{kKeyRight, 3, 1, 3, 3, 1, 3, true},    // stays, selects again
                                           KeyCase{kKeyRight, 3, 1, 6, 3, 1, 3, true},    // a point-table column
                                           KeyCase{65, 3, 1, 2, 3, 1, 2, false}),
                         test::CaseName());

TEST(PositionBlocks, CurrentColumnIsSharedWithThePointTable) {
  Rig rig(3);
  rig.editor.shared().CurrentGridCol = 6;  // set by the point table
  rig.grid().setText(1, 0, "0");
  rig.grid().setText(1, 3, "1");
  rig.grid().setRow(1);
  rig.enter("4");
  EXPECT_EQ(rig.cell(1, 3), "4");  // the last column of this table
}

}  // namespace
}  // namespace tavrin
