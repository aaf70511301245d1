// The trigger dialog: its list by model kind, the codes it stores, no trigger, Cancel and
// the pre-selection when it opens again.
#include "graphs/trigger_frm.h"

#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>

#include "graphs/signal_lists.h"
#include "graphs/picture_box.h"
#include "platform/metafile.h"
#include "tests/graphs/graph_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::GraphRig;

// One row of the code table: the model kind, the list row chosen in the dialog, the caption that
// row shows and the trigger code stored for it.
struct CodeCase {
  int kind;
  int row;
  std::string item;
  std::string code;
};

class TriggerCodeTest : public ::testing::TestWithParam<CodeCase> {};

// chooseTrigger is called with edge 1 and position 1. The test expects the edge-1 picture
// tridown.wmf and the position caption "center", whatever the kind.
TEST_P(TriggerCodeTest, StoresTheSignalCodeOfTheChosenItem) {
  const CodeCase& c = GetParam();
  GraphRig rig(c.kind);
  auto* w = rig.open();
  rig.chooseTrigger(w, c.row, 1, 1);
  EXPECT_TRUE(rig.messages().empty());
  const GraphData& g = rig.data();
  EXPECT_EQ(g.TriggerCode, c.code);
  EXPECT_EQ(g.TriggerIndex, c.row);
  EXPECT_EQ(g.TriggerEdge, 1);
  EXPECT_EQ(g.TriggerPosition, 1);
  EXPECT_EQ(GraphRig::caption(w->Panel3D12[0]), c.item);
  EXPECT_EQ(GraphRig::caption(w->Panel3D12[1]), "center");
  EXPECT_TRUE(w->Picture6->file().ends_with("tridown.wmf"));
}

// Kind 1 reads DI names from data number 11 (the eighth is blank) and DO names from D1; the
// sample maps of kinds 6 and 13 give the DI bit numbers and the DO numbers plus 128.
INSTANTIATE_TEST_SUITE_P(Kinds, TriggerCodeTest,
                         ::testing::Values(CodeCase{1, 0, "SON ", "00"}, CodeCase{1, 8, "ST1 ", "09"},
                                           CodeCase{1, 10, "RD  ", "80"}, CodeCase{8, 15, "WNG ", "85"},
                                           CodeCase{6, 11, "EMG ", "0C"}, CodeCase{6, 12, "RD  ", "80"},
                                           CodeCase{6, 17, "ALM ", "85"}, CodeCase{13, 20, "TSTP", "14"},
                                           CodeCase{13, 21, "EMG ", "1F"}),
                         test::CaseName());

// Kind 1 gives 16 signal names plus the closing "None" item, so 17 rows. The dialog is left with
// Command3D1[1], which the tests further down treat as Cancel.
TEST(TriggerDialog, ClassicKindsListTheNamesAndTheNoTriggerItem) {
  GraphRig rig(1);
  auto* w = rig.open();
  std::vector<std::string> items;
  rig.onDialog<trigger_frm>([&](trigger_frm* d) {
    items = test::ListItems(d->List1);
    d->Command3D1[1]->click();
  });
  rig.click(w->Command3D2[3]);
  ASSERT_EQ(items.size(), 17u);
  EXPECT_EQ(items[7], "EMG ");
  EXPECT_EQ(items.back(), "None");
  // Request 3803 answers with 11 entries, and request 3804 starts with the DO name D1.
  EXPECT_EQ(rig.requestData("3803").size(), 11u);
  EXPECT_EQ(rig.requestData("3804").front(), "D1");
}

// First a real trigger is stored with edge 1 and position 2. Then row -1 picks the no-trigger
// item, passing edge 0 and position 0.
TEST(TriggerDialog, NoTriggerStoresFFAndKeepsEdgeAndPosition) {
  GraphRig rig(1);
  auto* w = rig.open();
  rig.chooseTrigger(w, 3, 1, 2);
  rig.chooseTrigger(w, -1, 0, 0);
  const GraphData& g = rig.data();
  EXPECT_EQ(g.TriggerCode, "FF");
  // The no-trigger item is the last of the 17 rows, so its index is 16.
  EXPECT_EQ(g.TriggerIndex, 16);
  // The edge and position passed with the no-trigger choice are dropped; the values of the earlier
  // choice stay.
  EXPECT_EQ(g.TriggerEdge, 1);
  EXPECT_EQ(g.TriggerPosition, 2);
  EXPECT_EQ(GraphRig::caption(w->Panel3D12[0]), "None");
  EXPECT_EQ(GraphRig::caption(w->Panel3D12[1]), "");
  EXPECT_FALSE(w->Picture6->hasPicture());

  // Reopened: the no-trigger item is selected, the stored edge and position are on.
  int row = -1;
  // On reopening, Option3D1[1] must show edge 1 and Option3D2[2] must show position 2.
  bool down = false, pre = false;
  rig.onDialog<trigger_frm>([&](trigger_frm* d) {
    row = d->List1->currentRow();
    down = d->Option3D1[1]->isChecked();
    pre = d->Option3D2[2]->isChecked();
    d->Command3D1[1]->click();
  });
  rig.click(w->Command3D2[3]);
  EXPECT_EQ(row, 16);
  EXPECT_TRUE(down);
  EXPECT_TRUE(pre);
}

// While the dialog is open, the test changes the row and the edge and then cancels. The stored
// index 5, edge 0, caption and up-edge picture must all stay as they were.
TEST(TriggerDialog, ReopenedItPreselectsTheStoredItemAndCancelChangesNothing) {
  GraphRig rig(1);
  auto* w = rig.open();
  rig.chooseTrigger(w, 5, 0, 1);
  int row = -1;
  rig.onDialog<trigger_frm>([&](trigger_frm* d) {
    row = d->List1->currentRow();
    d->List1->setCurrentRow(2);
    d->Option3D1[1]->setChecked(true);
    d->Command3D1[1]->click();
  });
  rig.click(w->Command3D2[3]);
  EXPECT_EQ(row, 5);
  EXPECT_EQ(rig.data().TriggerIndex, 5);
  EXPECT_EQ(rig.data().TriggerEdge, 0);
  EXPECT_EQ(GraphRig::caption(w->Panel3D12[0]), "RES ");
  EXPECT_TRUE(w->Picture6->file().ends_with("triup.wmf"));
}

// For kind 4 the list holds only the digital channels chosen for the window, in their order,
// followed by "None". Row 1 (ALM) stores code "01" and bit 1: these come from its place among the
// chosen channels, not from the signal's own code.
TEST(TriggerDialog, KindFourOffersTheChosenDigitalChannels) {
  GraphRig rig(4);
  auto* w = rig.open();
  rig.chooseChannels(w, {0}, {0, 6});  // SON and ALM
  std::vector<std::string> items;
  rig.onDialog<trigger_frm>([&](trigger_frm* d) {
    items = test::ListItems(d->List1);
    d->List1->setCurrentRow(1);
    d->Command3D1[0]->click();
  });
  rig.click(w->Command3D2[3]);
  EXPECT_EQ(items, (std::vector<std::string>{"SON ", "ALM ", "None"}));
  EXPECT_EQ(rig.data().TriggerCode, "01");
  EXPECT_EQ(rig.data().TriggerBit, 1);
  // Reopened after a trigger was set, the first channel is selected.
  int row = -1;
  rig.onDialog<trigger_frm>([&](trigger_frm* d) {
    row = d->List1->currentRow();
    d->Command3D1[1]->click();
  });
  rig.click(w->Command3D2[3]);
  EXPECT_EQ(row, 0);
}

// With no digital channels chosen, the dialog never reaches its script. Only notice 0016 is shown,
// and the trigger code keeps its empty start value.
TEST(TriggerDialog, KindFourWithoutDigitalChannelsClosesWithNotice) {
  GraphRig rig(4);
  auto* w = rig.open();
  bool scripted = false;
  rig.onDialog<trigger_frm>([&](trigger_frm*) { scripted = true; });
  rig.click(w->Command3D2[3]);
  EXPECT_FALSE(scripted);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0016"});
  EXPECT_EQ(rig.data().TriggerCode, "");
}

// Each failure gets a fresh rig. Kind 5 is used for the missing map file because that kind reads
// its names through dofmap.idx. The stored index 40 lies beyond the 17-row list.
TEST(TriggerDialog, AListThatCannotBeBuiltOrShownClosesTheDialog) {
  for (std::string failure : {"silence", "stored index beyond the list", "no map file", "no picture"}) {
    GraphRig rig(failure == "no map file" ? 5 : 1);
    auto* w = rig.open();
    if (failure == "silence") rig.amp->injectFault(ampsim::Fault::Silence, 10);
    if (failure == "stored index beyond the list") {
      rig.data().TriggerCode = "00";
      rig.data().TriggerIndex = 40;
    }
    if (failure == "no map file") std::remove(rig.file("dofmap.idx").c_str());
    if (failure == "no picture") std::remove(rig.file("tridown.wmf").c_str());
    const std::string code = rig.data().TriggerCode;
    bool scripted = false;
    rig.onDialog<trigger_frm>([&](trigger_frm*) { scripted = true; });
    rig.click(w->Command3D2[3]);
    EXPECT_FALSE(scripted) << failure;
    // Silence shows the no-reply notice. Every other case shows 0039, with detail 9 or 53.
    const std::string expected = failure == "silence" ? "0001" : "0039";
    EXPECT_EQ(rig.messages(), std::vector<std::string>{expected}) << failure;
    if (failure == "stored index beyond the list") {
      EXPECT_EQ(rig.boxes.shown[0].detail, "9");
    }
    if (failure == "no map file" || failure == "no picture") {
      EXPECT_EQ(rig.boxes.shown[0].detail, "53") << failure;
    }
    // Every failure leaves the stored trigger code unchanged, and the busy depth back at zero.
    EXPECT_EQ(rig.data().TriggerCode, code);
    EXPECT_EQ(rig.busy.depth, 0);
  }
}

TEST(TriggerDialog, AMapWithoutNamedRecordsOffersOnlyNoTrigger) {
  GraphRig rig(5);
  std::string idx;
  // The index gets one line per kind from 1 to 13, all naming empty.map. That map's records have
  // numbers but blank names.
  for (int k = 1; k <= 13; ++k) idx += "empty.map   \r\n";
  test::WriteFile(rig.file("difmap.idx"), idx);
  test::WriteFile(rig.file("dofmap.idx"), idx);
  test::WriteFile(rig.file("empty.map"), "    0 \r\n    1 \r\n");
  auto* w = rig.open();
  std::vector<std::string> items;
  rig.onDialog<trigger_frm>([&](trigger_frm* d) {
    items = test::ListItems(d->List1);
    d->Command3D1[1]->click();
  });
  rig.click(w->Command3D2[3]);
  // Records without names add no rows, so only the no-trigger item is left.
  EXPECT_EQ(items, std::vector<std::string>{"None"});
}

}  // namespace
}  // namespace tavrin
