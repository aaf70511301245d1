// The speed block table against the simulated amplifier: the speed-block mode, entries taken
// as typed, verify and write all with this table's entries and letters.
#include <gtest/gtest.h>

#include "platform/message_boxes.h"
#include "position_tables/speed_block_editor.h"
#include "tests/position_tables/table_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using Rig = test::TableRig<SpeedBlockEditor>;

std::vector<std::string> Headings(Rig& rig) {
  return {rig.cell(0, 0), rig.cell(0, 1), rig.cell(0, 2), rig.cell(0, 3)};
}

TEST(SpeedBlocks, ReadAllFollowsTheSpeedBlockMode) {
  Rig rig(8);
  rig.editor.ReadAllBlocks();
  std::vector<std::string> expected = {"3001 00", "3002 00", "3007 00"};
  for (int b = 1; b <= 8; ++b)
    for (const char* key : {"3003 ", "3004 ", "3005 "}) expected.push_back(key + RowNumberText(b));
  EXPECT_EQ(rig.requests(), expected);
  EXPECT_EQ(Headings(rig),
            (std::vector<std::string>{"Block", "Speed(r/min)", "Accel. time (ms)", "Decel. time (ms)"}));
  EXPECT_EQ(rig.cell(3, 0), "3");
  EXPECT_EQ(rig.cell(3, 1), "1500");
  EXPECT_EQ(rig.cell(3, 3), "300");
  EXPECT_EQ(rig.grid().rows(), 9);
  EXPECT_EQ(rig.busy.depth, 0);

  // Mode 1: S-pattern headings and entries; the speed heading is not extended again.
  rig.model().speedMode = '1';
  rig.amp->log.clear();
  rig.editor.ReadAllBlocks();
  EXPECT_EQ(rig.requests()[2], "3003 01");
  EXPECT_EQ(rig.requests()[4], "3006 01");
  EXPECT_EQ(Headings(rig),
            (std::vector<std::string>{"Block", "Speed(r/min)", "Acc/dec time (ms)", "S-pattern time (ms)"}));
  EXPECT_EQ(rig.cell(3, 3), "130");

  // Back to mode 0: deceleration entries again, the S-pattern headings stay.
  rig.model().speedMode = '0';
  rig.amp->log.clear();
  rig.editor.ReadAllBlocks();
  EXPECT_EQ(rig.requests()[4], "3005 01");
  EXPECT_EQ(rig.cell(0, 3), "S-pattern time (ms)");
  EXPECT_EQ(rig.cell(3, 3), "300");
}

TEST(SpeedBlocks, ModeDigitThatIsNoDigitEndsTheReadWithARunTimeFailure) {
  Rig rig(3);
  rig.model().speedMode = 'X';
  rig.model().speeds.rows.resize(5);
  rig.editor.ReadAllBlocks();
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "13");
  EXPECT_EQ(rig.grid().rows(), 6);  // the new row count is already set
  EXPECT_EQ(rig.busy.depth, 0);
}

TEST(SpeedBlocks, ZeroBlocksLeaveTheHeadingRowAndTheHomeStepFails) {
  Rig rig(3);
  rig.model().speeds.rows.clear();
  rig.editor.ReadAllBlocks();
  EXPECT_EQ(rig.grid().rows(), 1);
  ASSERT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "9");
  // The buttons treat the table as empty.
  rig.boxes.clear();
  rig.editor.WriteCurrentValue();
  rig.editor.VerifyBlocks();
  rig.editor.WriteAllBlocks();
  rig.enter("5");
  EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0009", "0011", "0009"}));
}

struct SpeedEnterCase {
  int mode;
  int column;
  std::string entry;
  bool accepted;
};

class SpeedEnterTest : public ::testing::TestWithParam<SpeedEnterCase> {};

TEST_P(SpeedEnterTest, EntryIsTakenAsTypedWhenItsLeadingNumberIsInRange) {
  const SpeedEnterCase& c = GetParam();
  Rig rig(3);
  rig.editor.shared().SpeedBlockMode = c.mode;
  rig.grid().setText(1, c.column, "100");
  rig.click(1, c.column);
  rig.enter(c.entry);
  EXPECT_EQ(rig.cell(1, c.column), c.accepted ? c.entry : "100");
  EXPECT_EQ(rig.messages().empty(), c.accepted);
  EXPECT_EQ(rig.grid().col(), 4);
}

INSTANTIATE_TEST_SUITE_P(SpeedBlocks, SpeedEnterTest,
                         ::testing::Values(SpeedEnterCase{0, 1, "4600", true}, SpeedEnterCase{0, 1, "4601", false},
                                           SpeedEnterCase{0, 2, "12.5", true},  // decimals pass, kept as typed
                                           SpeedEnterCase{0, 1, "abc", true},   // no leading number: 0
                                           SpeedEnterCase{0, 1, "", false}, SpeedEnterCase{0, 3, "20000", true},
                                           SpeedEnterCase{0, 3, "50", true}, SpeedEnterCase{1, 3, "50", false},
                                           SpeedEnterCase{1, 3, "abc", false}, SpeedEnterCase{1, 3, "450", true},
                                           SpeedEnterCase{0, 2, "-1", false}),
                         test::CaseName());

TEST(SpeedBlocks, SingleWriteOfTypedTexts) {
  Rig rig(3);
  rig.readAll();
  rig.click(2, 2);
  rig.enter("12.5");
  rig.editor.WriteCurrentValue();
  // The decimal code 2 with the digits 125; the amplifier (no decimals) refuses a fraction,
  // also when the link repeats the request.
  EXPECT_EQ(rig.requests(),
            (std::vector<std::string>{"3004 02", "3015 020200007D", "3015 020200007D", "3015 020200007D"}));
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0002"});

  rig.boxes.clear();
  rig.amp->log.clear();
  rig.click(2, 1);
  rig.enter("abc");  // Enter takes it, as the value 0
  rig.editor.WriteCurrentValue();
  // A decimal value that holds no number is not written: the amplifier keeps its speed.
  EXPECT_EQ(rig.requests(), std::vector<std::string>{"3003 02"});
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0014"});
  EXPECT_EQ(rig.cell(2, 1), "abc");
  EXPECT_EQ(rig.model().speeds.rows[1][0], 1000);

  // Column 3 writes through the entry of the mode.
  rig.boxes.clear();
  rig.amp->log.clear();
  rig.editor.shared().SpeedBlockMode = 1;
  rig.click(2, 3);
  rig.enter("200");
  rig.editor.WriteCurrentValue();
  EXPECT_EQ(rig.requests(), (std::vector<std::string>{"3006 02", "3017 02000000C8", "3006 02"}));
  EXPECT_EQ(rig.model().speeds.rows[1][3], 200);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0028"});
}

TEST(SpeedBlocks, VerifyListsBlocksWithTheColumnLetters) {
  Rig rig(3);
  rig.readAll();
  rig.grid().setText(4, 2, "1");  // block 4's acceleration
  rig.grid().setText(7, 3, "1");  // block 7's deceleration
  rig.editor.VerifyBlocks();
  ASSERT_EQ(rig.boxes.shown.size(), 1u);
  EXPECT_EQ(rig.boxes.shown[0].code, "0010");
  EXPECT_EQ(rig.boxes.shown[0].detail, "S004A S007D ");
  EXPECT_GE(rig.view.windowFocused, 1);

  rig.boxes.clear();
  rig.model().speedMode = '1';
  rig.readAll();
  rig.grid().setText(7, 3, "999");
  rig.editor.VerifyBlocks();
  EXPECT_EQ(rig.boxes.shown[0].detail, "S007S ");
}

TEST(SpeedBlocks, WriteAllListsRefusedBlocksWithTheColumnLetters) {
  for (int mode : {0, 1}) {
    Rig rig(3);
    rig.model().speedMode = mode ? '1' : '0';
    rig.readAll();
    rig.grid().setText(3, 1, "5000");  // block 3's speed: beyond the amplifier's limit
    rig.grid().setText(5, 3, mode ? "90" : "25000");
    rig.boxes.answer(kButtonOk);
    rig.editor.WriteAllBlocks();

    const auto requests = rig.requests();
    EXPECT_EQ(requests[4], "3013 011EA5");  // write enable
    EXPECT_EQ(requests[6], "3014 01100001F4");  // mode "1": no read-back
    EXPECT_EQ(requests[7], "3004 01");
    const std::string thirdCount = mode ? "3021 03" : "3020 02";
    EXPECT_NE(std::find(requests.begin(), requests.end(), thirdCount), requests.end());
    ASSERT_EQ(rig.boxes.shown.size(), 2u);
    EXPECT_EQ(rig.boxes.shown[0].code, "0029");
    EXPECT_EQ(rig.boxes.shown[0].detail, mode ? "S3V S5S " : "S3V S5D ");
    EXPECT_EQ(rig.boxes.shown[1].code, "0028");
    EXPECT_EQ(requests.back(), "3026 001EA5");
    EXPECT_EQ(rig.model().speeds.stores, 1);
    EXPECT_EQ(rig.model().speeds.rows[2][0], 1500);  // the refused value was not stored
  }
}

TEST(SpeedBlocks, ArrowKeysWrapAndLeaveTheTopRow) {
  Rig rig(3);
  rig.readAll();
  rig.grid().setTopRow(3);
  EXPECT_TRUE(rig.editor.keyDown(kKeyUp, false));
  EXPECT_EQ(rig.grid().row(), 8);
  EXPECT_TRUE(rig.editor.keyDown(kKeyDown, true));  // the shift state does not matter
  EXPECT_EQ(rig.grid().row(), 1);
  EXPECT_EQ(rig.grid().topRow(), 3);
  EXPECT_TRUE(rig.editor.keyDown(kKeyRight, false));
  EXPECT_EQ(rig.editor.shared().SpdCurrentGridCol, 2);
  EXPECT_EQ(rig.view.entry, "100");
  rig.view.entry = "unsaved";
  rig.editor.shared().SpdCurrentGridCol = 3;
  EXPECT_TRUE(rig.editor.keyDown(kKeyRight, false));  // stays, but the entry box is refreshed
  EXPECT_EQ(rig.view.entry, "100");
  rig.editor.shared().SpdCurrentGridCol = 1;
  EXPECT_FALSE(rig.editor.keyDown(kKeyLeft, false));
  // The speed table's column is its own.
  EXPECT_EQ(rig.app->state<PositionTableShared>().CurrentGridCol, 1);
}

}  // namespace
}  // namespace tavrin
