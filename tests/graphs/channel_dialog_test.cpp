// The channel dialog: its lists by model kind, OK and Cancel, and the two presets.
#include "graphs/graphsel_frm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QListWidget>
#include <QPushButton>

#include "graphs/signal_lists.h"
#include "platform/metafile.h"
#include "tests/graphs/graph_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::GraphRig;

// Replaces record n of a file of fixed records.
void ReplaceRecord(const std::string& path, int length, int n, const std::string& content) {
  // Each record is length bytes, ending in CR LF, and n counts from 1, so record n starts at
  // length*(n-1); for length 12 and n 1, bytes 0 to 11 become the content padded with spaces to 10
  // characters plus CR LF.
  std::string bytes = test::ReadFile(path);
  std::string record = content;
  // resize pads a short content with spaces and cuts a long one, so the replacement keeps the
  // record length and later records stay where they were.
  record.resize(length - 2, ' ');
  bytes.replace(static_cast<std::size_t>(length) * (n - 1), length, record + "\r\n");
  test::WriteFile(path, bytes);
}

// Map files of the kind: DI records SON 01, a blank one, ST1 12; DO records RD 03, ALM 05.
void WriteSignalMaps(GraphRig& rig, int kind, bool named = true) {
  std::string difmap, dofmap;
  // Each index file holds 13 records, one per kind, with each name padded to 12 characters: only
  // the record of the given kind names the real map, and every other kind points at none.dat.
  for (int k = 1; k <= 13; ++k) {
    difmap += std::string(k == kind ? "di_map.dat  " : "none.dat    ") + "\r\n";
    dofmap += std::string(k == kind ? "do_map.dat  " : "none.dat    ") + "\r\n";
  }
  test::WriteFile(rig.file("difmap.idx"), difmap);
  test::WriteFile(rig.file("dofmap.idx"), dofmap);
  // With named false, the DI map holds one record with a blank name and the DO map is empty.
  test::WriteFile(rig.file("di_map.dat"), named ? "SON 01\r\n    02\r\nST1 12\r\n" : "    01\r\n");
  test::WriteFile(rig.file("do_map.dat"), named ? "RD  03\r\nALM 05\r\n" : "");
}

// Each test builds its rig for kind 1 unless it passes another kind, and must call open() before
// withDialog, which clicks a button on the opened window w.
class ChannelDialogTest : public ::testing::Test {
 protected:
  explicit ChannelDialogTest(int kind = 1) : rig(kind) {}
  void open() { w = rig.open(); }
  // Opens the dialog and runs the script on it; the dialog is gone afterwards.
  void withDialog(std::function<void(graphsel_frm*)> script) {
    // The script only runs if a graphsel_frm actually opens, so dialogRan stays false when the
    // click ends without a dialog.
    bool ran = false;
    rig.onDialog<graphsel_frm>([&](graphsel_frm* d) {
      ran = true;
      script(d);
    });
    rig.click(w->Command3D2[0]);
    dialogRan = ran;
  }
  GraphRig rig;
  graph_frm* w = nullptr;
  bool dialogRan = false;
};

TEST_F(ChannelDialogTest, ClassicKindsListTheAmplifiersSignalsAndTheFixedQuantities) {
  open();
  bool closed = false;
  withDialog([&](graphsel_frm* d) {
    // Kind 1 lists a fixed set of 16 digital signals and 5 analog quantities.
    EXPECT_EQ(test::ListItems(d->List1), (std::vector<std::string>{"SON ", "LSP ", "LSN ", "TL  ", "PC  ", "RES ", "CR  ", "EMG ",
                                                         "ST1 ", "ST2 ", "RD  ", "ZSP ", "INP ", "TLC ", "ALM ", "WNG "}));
    EXPECT_EQ(test::ListItems(d->List2), (std::vector<std::string>{"Speed", "Torque", "Current", "Load", "Droop"}));
    // While the dialog is up, the graph's axis button is disabled.
    EXPECT_FALSE(w->Command3D1->isEnabled());
    // Rows are selected out of order, yet the stored channels follow list order: Torque, row 1,
    // takes channel 1 with its range 300 and unit %, and Load, row 3, takes channel 2.
    d->List2->item(3)->setSelected(true);
    d->List2->item(1)->setSelected(true);
    d->List1->item(7)->setSelected(true);
    d->List1->item(10)->setSelected(true);
    d->Command3D1[0]->click();
    closed = !d->isVisible();
  });
  EXPECT_TRUE(closed);
  // The blank DI name used up data number 18.
  EXPECT_EQ(rig.requestData("0703"), (std::vector<std::string>{"11", "12", "13", "14", "15", "16", "17", "18", "19",
                                                               "1A", "1B"}));
  EXPECT_EQ(rig.requestData("0704").front(), "D1");
  const GraphData& g = rig.data();
  EXPECT_EQ(g.DISignalNumbers[7], "19");
  EXPECT_EQ(g.GraphAnalogCodes, (std::array<std::string, 2>{"81", "85"}));
  EXPECT_EQ(g.GraphAnalogSelection, (std::array<std::string, 2>{"1", "3"}));
  EXPECT_EQ(g.GraphAnalogIndex, (std::array<std::string, 2>{"", ""}));
  // EMG and RD, rows 7 and 10, fill the first two of the four digital channels; the other two stay
  // empty.
  EXPECT_EQ(g.GraphDigitalCodes, (std::array<std::string, 4>{"08", "80", "", ""}));
  EXPECT_EQ(g.GraphDigitalSelection, (std::array<std::string, 4>{"7", "10", "", ""}));
  EXPECT_EQ(g.Ch1Range, 300);
  EXPECT_EQ(g.GraphChannelNames[1], "Load");
  EXPECT_EQ(g.GraphTimeSpan, 500);
  EXPECT_EQ(GraphRig::caption(w->Panel3D1[1]), "Torque");
  EXPECT_EQ(GraphRig::caption(w->Panel3D2[2]), "%");
  EXPECT_EQ(GraphRig::caption(w->Panel3D11[1]), "RD  ");
  EXPECT_EQ(GraphRig::caption(w->Panel3D3[0]), "300");
  EXPECT_EQ(GraphRig::caption(w->Panel3D5[5]), "500");
  // An OK that keeps a choice enables the axis button again.
  EXPECT_TRUE(w->Command3D1->isEnabled());

  // Reopened, the dialog marks the choice.
  withDialog([&](graphsel_frm* d) {
    EXPECT_EQ(test::SelectedRows(d->List1), (std::vector<int>{7, 10}));
    EXPECT_EQ(test::SelectedRows(d->List2), (std::vector<int>{1, 3}));
    d->Command3D1[1]->click();
  });
  EXPECT_TRUE(w->Command3D1->isEnabled() == false);  // disabled from the dialog's loading on
  EXPECT_EQ(rig.data().GraphAnalogCodes[0], "81");
}

TEST_F(ChannelDialogTest, TooManyChannelsAreRefusedAndTheDialogStaysOpen) {
  open();
  // Three analog quantities exceed the two analog channels and give 0017; five signals exceed the
  // four digital channels and give 0041.
  for (auto [analog, digital, message] : {std::tuple{3, 1, "0017"}, std::tuple{1, 5, "0041"}}) {
    rig.boxes.clear();
    bool open = false;
    // Structured bindings are copied into init-captures because a lambda cannot capture them by
    // name before C++20.
    withDialog([&, analog = analog, digital = digital](graphsel_frm* d) {
      for (int i = 0; i < analog; ++i) d->List2->item(i)->setSelected(true);
      for (int i = 0; i < digital; ++i) d->List1->item(i)->setSelected(true);
      d->Command3D1[0]->click();
      open = d->isVisible();
      // After the refused OK, the second button closes the dialog so the click can return; nothing
      // from the refused choice shows on the graph.
      d->Command3D1[1]->click();
    });
    EXPECT_TRUE(open);
    EXPECT_EQ(rig.messages(), std::vector<std::string>{message});
    EXPECT_EQ(rig.data().GraphAnalogCodes[0], "");
    EXPECT_EQ(rig.data().GraphDigitalCodes[0], "");
    EXPECT_EQ(GraphRig::caption(w->Panel3D11[0]), "");
  }
  // The refused OK had already remembered the first two quantities.
  EXPECT_EQ(rig.data().GraphChannelNames[1], "Torque");
}

// An OK with no rows selected still closes the dialog; it clears the stored codes and keeps the
// axis button disabled.
TEST_F(ChannelDialogTest, OkWithNothingClearsTheChoiceAndLeavesTheAxesDisabled) {
  open();
  rig.chooseChannels(w, {0}, {0});
  withDialog([](graphsel_frm* d) {
    d->List1->clearSelection();
    d->List2->clearSelection();
    d->Command3D1[0]->click();
  });
  EXPECT_EQ(rig.data().GraphAnalogCodes[0], "");
  EXPECT_FALSE(w->Command3D1->isEnabled());
  EXPECT_FALSE(rig.isOpen("graphsel_frm"));
}

TEST_F(ChannelDialogTest, ChoosingAQuantityAgainRestoresItsRememberedRange) {
  open();
  rig.chooseChannels(w, {0}, {0});
  EXPECT_EQ(rig.data().Ch1Range, 3000);
  // GraphChannelRanges[0] holds the range remembered for analog row 0, and choosing that row again
  // makes it Ch1Range; row 1 falls back to its own range, 300.
  rig.data().GraphChannelRanges[0] = 1234;
  rig.chooseChannels(w, {0}, {0});
  EXPECT_EQ(rig.data().Ch1Range, 1234);
  rig.chooseChannels(w, {1}, {0});
  EXPECT_EQ(rig.data().Ch1Range, 300);
}

struct SpanCase {
  int kind;
  std::int32_t span;
};

class DefaultSpanTest : public ::testing::TestWithParam<SpanCase> {};

// As long as channel 1 has no quantity, even the second button replaces GraphTimeSpan 77 with the
// kind's own span: 500 for kinds 1 and 8, 3000 for kind 4, 250 for kind 6. Once analog row 0 has
// been chosen, the span is left at 77.
TEST_P(DefaultSpanTest, OkOrCancelSetTheKindsSpanUntilChannelOneIsChosen) {
  GraphRig rig(GetParam().kind);
  WriteSignalMaps(rig, GetParam().kind);
  auto* w = rig.open();
  rig.data().GraphTimeSpan = 77;
  rig.onDialog<graphsel_frm>([](graphsel_frm* d) { d->Command3D1[1]->click(); });
  rig.click(w->Command3D2[0]);
  EXPECT_EQ(rig.data().GraphTimeSpan, GetParam().span);
  rig.chooseChannels(w, {0}, {});
  rig.data().GraphTimeSpan = 77;
  rig.onDialog<graphsel_frm>([](graphsel_frm* d) { d->Command3D1[1]->click(); });
  rig.click(w->Command3D2[0]);
  EXPECT_EQ(rig.data().GraphTimeSpan, 77);
}

INSTANTIATE_TEST_SUITE_P(Kinds, DefaultSpanTest,
                         ::testing::Values(SpanCase{1, 500}, SpanCase{8, 500}, SpanCase{4, 3000}, SpanCase{6, 250}),
                         test::CaseName());

TEST(ChannelDialogKind4, TheAnalogListFollowsTheSoftwareNumberAndTheHiddenQuantity) {
  // The first pass keeps the default software number and shows the hidden quantity, which lists 7
  // quantities; the second sets another software number and hides it, which lists 5.
  for (bool skips : {false, true}) {
    GraphRig rig(4);
    if (skips) rig.model().softwareNumber = "PNR-Q27T000 A1";
    auto* w = rig.open();
    rig.data().ShowHiddenQuantity = skips ? 0 : 1;
    std::vector<std::string> items;
    rig.onDialog<graphsel_frm>([&](graphsel_frm* d) {
      items = test::ListItems(d->List2);
      // The stored index is the quantity's place in the full table rather than its row, so in the
      // short list row 2, Current, is stored as 03, the same index it has in the long list.
      d->List2->item(0)->setSelected(true);
      d->List2->item(2)->setSelected(true);
      d->Command3D1[0]->click();
    });
    rig.click(w->Command3D2[0]);
    // Entry 6 is asked for every quantity but the hidden one.
    EXPECT_EQ(rig.requestData("0707").size(), 6u);
    if (skips) {
      EXPECT_EQ(items, (std::vector<std::string>{"Speed", "Torque", "Current", "Load", "Droop"}));
      EXPECT_EQ(rig.data().GraphAnalogIndex, (std::array<std::string, 2>{"00", "03"}));
      EXPECT_EQ(rig.data().GraphAnalogCodes, (std::array<std::string, 2>{"80", "84"}));
    } else {
      EXPECT_EQ(items, (std::vector<std::string>{"Speed", "Speed cmd", "Torque", "Current", "Load", "Droop", "Bus volt."}));
      EXPECT_EQ(rig.data().GraphAnalogIndex, (std::array<std::string, 2>{"00", "02"}));
      EXPECT_EQ(rig.data().GraphAnalogCodes, (std::array<std::string, 2>{"80", "81"}));
    }
    EXPECT_EQ(rig.data().AnalogFullScale[0], 3000);
  }
}

// Kind 5 builds both lists from the map files written above. The blank DI record is left out, and
// each two-digit field is read as a decimal number and stored in hex, with 0x80 added for DO
// records: ST1 12 becomes 0C and ALM 05 becomes 85.
TEST(ChannelDialogMaps, KindsWithMapFilesListTheNamedRecords) {
  GraphRig rig(5);
  WriteSignalMaps(rig, 5);
  auto* w = rig.open();
  std::vector<std::string> signalItems, analogItems;
  rig.onDialog<graphsel_frm>([&](graphsel_frm* d) {
    signalItems = test::ListItems(d->List1);
    analogItems = test::ListItems(d->List2);
    for (int i : {0, 1, 2, 3}) d->List1->item(i)->setSelected(true);
    d->List2->item(1)->setSelected(true);
    d->Command3D1[0]->click();
  });
  rig.click(w->Command3D2[0]);
  EXPECT_EQ(signalItems, (std::vector<std::string>{"SON ", "ST1 ", "RD  ", "ALM "}));
  EXPECT_EQ(analogItems, (std::vector<std::string>{"Speed", "Torque", "Current", "Load", "Droop"}));
  EXPECT_EQ(rig.data().GraphDigitalCodes, (std::array<std::string, 4>{"01", "0C", "83", "85"}));
  EXPECT_EQ(rig.data().GraphAnalogIndex[0], "01");
  EXPECT_EQ(rig.data().GraphAnalogCodes[0], "81");
  // With map files, request 0701 is never sent.
  EXPECT_TRUE(rig.requestData("0701").empty());
}

TEST(ChannelDialogFailures, AListThatCannotBeBuiltClosesTheDialog) {
  // Silence from the amplifier uses kind 1 and gives 0001. The other failures use kind 5 and give
  // 0039, with detail 53 for a missing file and 62 for a quantity code the table lacks. In every
  // case the dialog never appears and the busy depth returns to 0.
  for (std::string failure : {"silence", "no map index", "no quantity table", "unknown quantity"}) {
    GraphRig rig(failure == "silence" ? 1 : 5);
    WriteSignalMaps(rig, 5);
    if (failure == "no map index") std::remove(rig.file("difmap.idx").c_str());
    if (failure == "no quantity table") std::remove(rig.file("anainf.dat").c_str());
    if (failure == "unknown quantity") rig.model().quantityCodes = {"80", "99"};
    auto* w = rig.open();
    // The fault is injected only after open(), so the window itself opens normally.
    if (failure == "silence") rig.amp->injectFault(ampsim::Fault::Silence, 10);
    bool scripted = false;
    rig.onDialog<graphsel_frm>([&](graphsel_frm*) { scripted = true; });
    rig.click(w->Command3D2[0]);
    EXPECT_FALSE(scripted) << failure;
    if (failure == "silence") {
      EXPECT_EQ(rig.messages(), std::vector<std::string>{"0001"});
    } else {
      EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"}) << failure;
      EXPECT_EQ(rig.boxes.shown[0].detail, failure == "unknown quantity" ? "62" : "53") << failure;
    }
    EXPECT_EQ(rig.busy.depth, 0);
  }
}

TEST(ChannelDialogPresets, TheStandardPresetSetsChannelsSpanAndTrigger) {
  GraphRig rig(1);
  auto* w = rig.open();
  bool closed = false;
  rig.onDialog<graphsel_frm>([&](graphsel_frm* d) {
    // The first preset button fills the channels, span and trigger, and closes the dialog with no
    // further OK.
    d->Command3D2[0]->click();
    closed = !d->isVisible();
  });
  rig.click(w->Command3D2[0]);
  EXPECT_TRUE(closed);
  EXPECT_TRUE(rig.messages().empty());
  const GraphData& g = rig.data();
  // Channels in list order: SON, RD, ZSP, ALM.
  EXPECT_EQ(g.GraphDigitalCodes, (std::array<std::string, 4>{"00", "80", "81", "84"}));
  EXPECT_EQ(g.GraphDigitalSelection, (std::array<std::string, 4>{"0", "10", "11", "14"}));
  EXPECT_EQ(GraphRig::caption(w->Panel3D11[3]), "ALM ");
  EXPECT_EQ(g.TriggerCode, "00");
  EXPECT_EQ(g.TriggerIndex, 0);
  EXPECT_EQ(GraphRig::caption(w->Panel3D12[0]), "SON ");
  EXPECT_EQ(GraphRig::caption(w->Panel3D12[1]), "post");
  // Picture6 shows the rising-edge picture for the preset's trigger edge.
  EXPECT_TRUE(w->Picture6->file().ends_with("triup.wmf"));
  EXPECT_EQ(g.GraphAnalogCodes, (std::array<std::string, 2>{"80", "81"}));
  EXPECT_EQ(g.Ch1Range, 3000);
  EXPECT_EQ(g.Ch2Range, 300);
  EXPECT_EQ(GraphRig::caption(w->Panel3D2[1]), "Torque");
  EXPECT_EQ(g.GraphTimeSpan, 500);
  EXPECT_EQ(GraphRig::caption(w->Panel3D5[5]), "500");
  EXPECT_TRUE(w->Command3D1->isEnabled());
  EXPECT_EQ(g.GraphChannelNames[0], "");  // a preset leaves the remembered channels
  // The run starts at once.
  rig.click(w->Command3D2[1]);
  // A single click on the window's second button starts a run on the amplifier.
  EXPECT_EQ(rig.model().starts, 1);
}

TEST(ChannelDialogPresets, KindTwoHasOnlyTheOverloadPreset) {
  GraphRig rig(2);
  auto* w = rig.open();
  bool firstEnabled = true;
  rig.onDialog<graphsel_frm>([&](graphsel_frm* d) {
    // Kind 2 disables the standard preset; the second button applies the overload preset.
    firstEnabled = d->Command3D2[0]->isEnabled();
    d->Command3D2[1]->click();
  });
  rig.click(w->Command3D2[0]);
  EXPECT_FALSE(firstEnabled);
  const GraphData& g = rig.data();
  // ALM, TLC, PF, RD: no PF in this list, the others in list order.
  EXPECT_EQ(g.GraphDigitalCodes, (std::array<std::string, 4>{"80", "83", "84", ""}));
  EXPECT_EQ(g.TriggerCode, "84");
  // A TriggerPosition of 2 is shown on the graph as "pre".
  EXPECT_EQ(g.TriggerPosition, 2);
  EXPECT_EQ(GraphRig::caption(w->Panel3D12[1]), "pre");
  EXPECT_EQ(g.GraphAnalogCodes, (std::array<std::string, 2>{"81", "84"}));
  EXPECT_EQ(g.GraphTimeSpan, 2000);
}

TEST(ChannelDialogPresets, KindFourShowsTheNoticeAndNeedsThePFSignal) {
  for (bool hasPF : {true, false}) {
    GraphRig rig(4);
    if (!hasPF) rig.model().doNames = {"RD ", "ALM"};
    auto* w = rig.open();
    rig.chooseChannels(w, {0}, {0});
    bool open = false;
    rig.onDialog<graphsel_frm>([&](graphsel_frm* d) {
      // On kind 4 the preset first shows notice 0109. If PF is missing from the DO names, it adds
      // 0051, stores nothing and leaves the dialog open, so the script closes it with the second
      // button.
      d->Command3D2[1]->click();
      open = d->isVisible();
      if (open) d->Command3D1[1]->click();
    });
    rig.boxes.clear();
    rig.click(w->Command3D2[0]);
    if (hasPF) {
      EXPECT_EQ(rig.messages(), std::vector<std::string>{"0109"});
      EXPECT_FALSE(open);
      // ALM, TLC, PF, RD in list order: RD, ALM, TLC, PF; the trigger stores its signal code.
      EXPECT_EQ(rig.data().GraphDigitalCodes, (std::array<std::string, 4>{"80", "81", "83", "84"}));
      EXPECT_EQ(rig.data().TriggerCode, "81");
      EXPECT_EQ(rig.data().GraphTimeSpan, 3000);
    } else {
      EXPECT_EQ(rig.messages(), (std::vector<std::string>{"0109", "0051"}));
      EXPECT_TRUE(open);
      EXPECT_EQ(rig.data().GraphDigitalCodes[0], "");
      EXPECT_EQ(rig.data().GraphAnalogCodes[0], "");
    }
  }
}

// Each row rewrites the first record of the analog and trigger preset files, then lists the analog
// codes and rows, trigger code, edge and position caption that the standard preset should produce.
struct PresetCase {
  std::string analog;   // setana.dat record of kind 1
  std::string trigger;  // settrig.dat record of kind 1
  std::array<std::string, 2> codes;
  std::array<std::string, 2> selection;
  std::string triggerCode;
  int edge;
  std::string position;
};

class PresetRecordTest : public ::testing::TestWithParam<PresetCase> {};

TEST_P(PresetRecordTest, MatchesTheListsInListOrder) {
  const PresetCase& c = GetParam();
  GraphRig rig(1);
  // 12 and 10 are the record lengths of setana.dat and settrig.dat.
  ReplaceRecord(rig.file("setana.dat"), 12, 1, c.analog);
  ReplaceRecord(rig.file("settrig.dat"), 10, 1, c.trigger);
  auto* w = rig.open();
  // TriggerCode starts at 77 so that a row can show a trigger the preset leaves untouched.
  rig.data().TriggerCode = "77";
  rig.onDialog<graphsel_frm>([](graphsel_frm* d) { d->Command3D2[0]->click(); });
  rig.click(w->Command3D2[0]);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.data().GraphAnalogCodes, c.codes);
  EXPECT_EQ(rig.data().GraphAnalogSelection, c.selection);
  EXPECT_EQ(rig.data().TriggerCode, c.triggerCode);
  EXPECT_EQ(rig.data().TriggerEdge, c.edge);
  EXPECT_EQ(GraphRig::caption(w->Panel3D12[1]), c.position);
  // Picture6 shows the falling-edge picture exactly when the stored edge is nonzero.
  EXPECT_EQ(w->Picture6->file().ends_with("tridown.wmf"), c.edge != 0);
  // The span comes from the third field of the analog record, 1500 in every row.
  EXPECT_EQ(rig.data().GraphTimeSpan, 1500);
}

INSTANTIATE_TEST_SUITE_P(
    Records, PresetRecordTest,
    ::testing::Values(
        // The second code comes first in the list: it takes channel 1.
        PresetCase{"84 80 1500", "SON 0000", {"80", "84"}, {"0", "2"}, "00", 0, "post"},
        PresetCase{"81 81 1500", "RD  0101", {"81", "81"}, {"1", "1"}, "80", 1, "center"},
        // A trigger that is not one of the preset's signals changes only edge and position.
        PresetCase{"86    1500", "EMG 0203", {"86", ""}, {"4", ""}, "77", 3, "pre"},
        PresetCase{"99    1500", "SON 0700", {"", ""}, {"", ""}, "00", 0, ""}),
    test::CaseName());

TEST(ChannelDialogPresets, APresetFieldThatIsNoNumberIsReported) {
  GraphRig rig(1);
  // A trigger field of "xx" cannot be read as a number: it gives 0039 with detail 13, and the
  // dialog stays open.
  ReplaceRecord(rig.file("settrig.dat"), 10, 1, "SON xx00");
  auto* w = rig.open();
  bool open = false;
  rig.onDialog<graphsel_frm>([&](graphsel_frm* d) {
    d->Command3D2[0]->click();
    open = d->isVisible();
    d->Command3D1[1]->click();
  });
  rig.click(w->Command3D2[0]);
  EXPECT_TRUE(open);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "13");
}

}  // namespace
}  // namespace tavrin
