// Reading all parameters with the editor logic against the simulated amplifier.
#include <gtest/gtest.h>

#include "tests/parameters/parameter_test_support.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::EditorRig;

// Row collects columns 0 to 4 of one grid row; the expectations below read them as number, name,
// value, unit and range, with grid row r holding parameter r - 1.
std::vector<std::string> Row(EditorRig& rig, int row) {
  std::vector<std::string> cells;
  for (int c = 0; c < 5; ++c) cells.push_back(rig.cell(row, c));
  return cells;
}

// Kind 5 has 64 parameters, so the grid gets 65 rows: row 0 plus one row for each of parameters 0
// to 63. Parameters 22 and 28 are changed in the simulated amplifier so that the value column is
// seen to come from the amplifier rather than from the table.
TEST(ReadAllParameters, FillsOneRowPerParameterFromTableAndAmplifier) {
  EditorRig rig(5);
  rig.store().setText(28, "-12");
  rig.store().setText(22, "482.5");
  rig.editor.ReadAllParameters();

  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.grid().rows(), 65);
  EXPECT_EQ(Row(rig, 1), (std::vector<std::string>{"0", "Control mode", "0000", "", "0000-0015h"}));
  EXPECT_EQ(Row(rig, 15), (std::vector<std::string>{"14", "Torque limit", "100.0", "%", "0.0-100.0"}));
  EXPECT_EQ(Row(rig, 23), (std::vector<std::string>{"22", "Speed integral compensation", "482.5", "ms", "1.0-1000.0"}));
  EXPECT_EQ(Row(rig, 29), (std::vector<std::string>{"28", "Analog speed command offset", "-12", "mV", "-999-999"}));
  EXPECT_EQ(Row(rig, 41), (std::vector<std::string>{"40", "Station number", "0", "", "00-1Fh"}));

  // One count request, then one read per parameter in order.
  auto requests = rig.requests();
  // The 65 requests are one "2109" count request followed by 64 "2101" reads, whose data is the
  // parameter number in two hex digits: 00 for the first and 3F (63) for the last.
  ASSERT_EQ(requests.size(), 65u);
  EXPECT_EQ(requests[0], "2109 00");
  EXPECT_EQ(requests[1], "2101 00");
  EXPECT_EQ(requests[64], "2101 3F");

  // InitialValues has as many entries as the grid has rows. Each entry keeps the table's
  // six-character padding, so 100.0 is stored as "100.0 ".
  const auto& iv = rig.app->state<ParameterShared>().InitialValues;
  ASSERT_EQ(iv.size(), 65u);
  EXPECT_EQ(iv[14], "100.0 ");
  // Home position: row 1 selected from column 1 to 4, its value in the entry box.
  EXPECT_EQ(rig.grid().row(), 1);
  EXPECT_EQ(rig.grid().col(), 1);
  EXPECT_EQ(rig.grid().colSel(), 4);
  EXPECT_EQ(rig.view.entry, "0000");
  EXPECT_TRUE(rig.view.entryFocused);
  EXPECT_EQ(rig.busy.depth, 0);
}

// Each case gives the kind, the parameter count passed to GetBlockRange, the block-setting text,
// and the first and last hidden parameter expected. A first of 1 with a last of 0 is an empty
// range: nothing is hidden.
struct BlockCase {
  int kind;
  int count;
  std::string block;
  int first, last;
};

class BlockRangeTest : public ::testing::TestWithParam<BlockCase> {};

TEST_P(BlockRangeTest, TheBlockSettingHidesARange) {
  const BlockCase& c = GetParam();
  EditorRig rig(c.kind);
  // The parameter that holds the block setting depends on the kind: 19 for kind 1, 40 for kind 2,
  // and 20 for every other kind tested here.
  const int number = c.kind == 1 ? 19 : c.kind == 2 ? 40 : 20;
  ASSERT_TRUE(rig.store().setText(number, c.block));
  ASSERT_TRUE(rig.editor.GetBlockRange(c.count));
  const ParameterShared& s = rig.app->state<ParameterShared>();
  EXPECT_EQ(s.HiddenParamFirst, c.first);
  EXPECT_EQ(s.HiddenParamLast, c.last);
}

INSTANTIATE_TEST_SUITE_P(Cases, BlockRangeTest,
                         ::testing::Values(BlockCase{1, 80, "0000", 20, 64}, BlockCase{1, 96, "0000", 1, 0},
                                           BlockCase{1, 96, "000A", 0, 18}, BlockCase{1, 80, "000C", 1, 0},
                                           BlockCase{2, 48, "0000", 12, 39}, BlockCase{2, 48, "000A", 0, 39},
                                           BlockCase{3, 80, "0000", 21, 64}, BlockCase{8, 40, "0000", 1, 0},
                                           BlockCase{8, 40, "000A", 0, 19}, BlockCase{3, 80, "000E", 1, 0}),
                         test::CaseName());

// Hidden rows keep only their number cell. Row 66, which holds parameter 65, lies just past the
// hidden range and shows its name again.
TEST(ReadAllParameters, HiddenRowsShowOnlyTheirNumbers) {
  EditorRig rig(1);  // 80 parameters, block setting "0000": 20 to 64 hidden
  rig.editor.ReadAllParameters();
  EXPECT_EQ(Row(rig, 20), (std::vector<std::string>{"19", "Parameter block", "0000", "", "0000-000Eh"}));
  EXPECT_EQ(Row(rig, 21), (std::vector<std::string>{"20", "", "", "", ""}));
  EXPECT_EQ(Row(rig, 65), (std::vector<std::string>{"64", "", "", "", ""}));
  EXPECT_EQ(rig.cell(66, 1), "Input signal device 1");

  // The kinds that hide by attribute: "Manufacturer setting" carries bit 3 on kind 6.
  EditorRig six(6);
  six.editor.ReadAllParameters();
  EXPECT_EQ(Row(six, 21), (std::vector<std::string>{"20", "", "", "", ""}));
  EXPECT_EQ(six.store().parameters[20].attribute, '8');
  EXPECT_EQ(six.cell(20, 1), "Auto tuning response");
}

// Each case sets the class index and the control mode (parameter 2). Mode "0000" gives subtype R,
// while "0011" and "0003" give P, and that subtype chooses which table records fill rows 9 and 37.
TEST(ReadAllParameters, ClassAndSubtypePickTheRecords) {
  struct Case {
    int kind, classIndex;
    std::string mode, subtype, row9, row37;
  };
  for (const Case& c : {Case{3, 0, "0000", "R", "Internal speed 1", "Electromagnetic brake delay"},
                        Case{3, 1, "0011", "P", "Point table speed 1", "Electromagnetic brake delay"},
                        Case{3, 0, "0003", "P", "Point table speed 1", "Electromagnetic brake delay"}}) {
    EditorRig rig(c.kind);
    rig.app->core.ClassIndex = c.classIndex;
    rig.store().setText(2, c.mode);
    // Block setting "000C" keeps every row visible, so the names in rows 9 and 37 can be checked.
    rig.store().setText(20, "000C");  // nothing hidden
    rig.editor.ReadAllParameters();
    EXPECT_EQ(rig.app->core.SubtypeLetter, c.subtype);
    EXPECT_EQ(rig.cell(9, 1), c.row9) << c.mode;
    EXPECT_EQ(rig.cell(37, 1), c.row37);
    // Class B takes its own initial value of the brake delay.
    EXPECT_EQ(rig.app->state<ParameterShared>().InitialValues[36], c.classIndex == 1 ? "100   " : "0     ");
  }
}

// Raw 20000 lies outside the 0-10000 range. The value cell then shows a mark (three dashes on kind
// 4, four on kind 5), while the name is still filled.
TEST(ReadAllParameters, OutOfRangeValuesShowTheMark) {
  for (int kind : {4, 5}) {
    EditorRig rig(kind);
    rig.store().parameters[5].raw = 20000;  // In-position range, 0-10000
    rig.editor.ReadAllParameters();
    EXPECT_EQ(rig.cell(6, 2), kind == 4 ? "---" : "----");
    EXPECT_EQ(rig.cell(6, 1), "In-position range");
  }
}

// The decimal-places character ':' is not a digit, so raw 1000 appears as "1000" and not "100.0".
// No message is shown, and the next row is still filled.
TEST(ReadAllParameters, UnexpectedDecimalPlacesShowTheNumberWithoutPoint) {
  EditorRig rig(5);
  rig.store().parameters[14].decimals = ':';
  rig.editor.ReadAllParameters();
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.cell(15, 2), "1000");
  EXPECT_EQ(rig.cell(16, 1), "Alarm history clear");
}

// An amplifier with 30 parameters ends the read early, so InitialValues gets 31 entries.
// LoadInitialValues still builds all 65 rows. Clicking row 50 shows an empty "IV:" label, while
// row 15 shows its stored value.
TEST(ReadAllParameters, RowsBeyondTheLastReadShowNoInitialValue) {
  EditorRig rig(5);
  rig.store().parameters.resize(30);  // an amplifier with fewer parameters than the table
  rig.editor.ReadAllParameters();
  ASSERT_EQ(rig.app->state<ParameterShared>().InitialValues.size(), 31u);
  rig.editor.LoadInitialValues();
  ASSERT_EQ(rig.grid().rows(), 65);
  rig.grid().setRow(50);
  rig.editor.clickRow();
  EXPECT_EQ(rig.view.label, "IV:");
  rig.grid().setRow(15);
  rig.editor.clickRow();
  EXPECT_EQ(rig.view.label, "IV:100.0 ");
}

// A silent count request gives message 0001 and leaves the grid untouched: it keeps its 150 rows
// and its "old" text. The busy depth is back to 0 afterwards.
TEST(ReadAllParameters, CountWithoutReplyChangesNothing) {
  EditorRig rig(5);
  rig.grid().setText(1, 2, "old");
  rig.amp->injectFault(ampsim::Fault::Silence, 10);
  rig.editor.ReadAllParameters();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0001"});
  EXPECT_EQ(rig.grid().rows(), 150);
  EXPECT_EQ(rig.cell(1, 2), "old");
  EXPECT_EQ(rig.busy.depth, 0);
}

// An error reply at offset 30 stops the read with message 0002. Rows up to 30 are refilled, row 31
// keeps its earlier name but loses its number, and InitialValues stops at that same point.
TEST(ReadAllParameters, FailurePartWayKeepsTheRowsReadSoFar) {
  EditorRig rig(5);
  for (int r = 1; r < 150; ++r) rig.grid().setText(r, 1, "previous");
  rig.amp->on("2101", [](ampsim::Amplifier& a, const ampsim::Request& r) {
    if (r.rowOffset == 30) return ampsim::Reply::Error('B');
    return ampsim::Reply::Data(a.model<ampsim::ParameterModel>().find(r.rowOffset)->field());
  });
  rig.editor.ReadAllParameters();
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});
  EXPECT_EQ(rig.cell(30, 0), "29");
  EXPECT_EQ(rig.cell(30, 1), "Analog torque command offset");
  EXPECT_EQ(rig.cell(31, 1), "previous");
  EXPECT_EQ(rig.cell(31, 0), "");
  const auto& iv = rig.app->state<ParameterShared>().InitialValues;
  EXPECT_FALSE(iv[30].empty());
  EXPECT_TRUE(iv[31].empty());
  EXPECT_EQ(rig.busy.depth, 0);
}

// With paramet.dat removed, the failure is reported as message 0039, whose detail holds the number
// this test expects.
TEST(ReadAllParameters, MissingTableIsReportedWithItsNumber) {
  EditorRig rig(5);
  std::remove(rig.file("paramet.dat").c_str());
  rig.editor.ReadAllParameters();
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
  EXPECT_EQ(rig.busy.depth, 0);
}

// The station kind 13 on station 3 reads a table large enough for 121 rows, with names up to row
// 120.
TEST(ReadAllParameters, StationKindsReadTheirRichTables) {
  EditorRig rig(13, 3);
  rig.editor.ReadAllParameters();
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.grid().rows(), 121);
  EXPECT_EQ(rig.cell(31, 1), "Station number");
  EXPECT_EQ(rig.cell(120, 1), "Status display at power-on");
}

}  // namespace
}  // namespace tavrin
