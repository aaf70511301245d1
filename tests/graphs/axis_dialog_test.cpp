// The axis dialog on the waveform graph and on the alarm-time graph: the checks of its
// entries and what OK stores.
#include "graphs/axissel_frm.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "graphs/almgraph_frm.h"
#include "tests/graphs/graph_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::GraphRig;

// One table row: whether channel 2 is chosen too, the texts for the CH1 range, CH2 range and span
// fields, the expected message codes, whether OK alone closes the dialog, and the stored Ch1Range,
// Ch2Range and GraphTimeSpan. A refused row keeps 3000, 500, and 300 for channel 2.
struct AxisEntry {
  bool twoChannels;
  std::array<std::string, 3> texts;
  std::vector<std::string> messages;
  bool closes;
  std::int32_t ch1, ch2, span;
};

class WaveformAxisTest : public ::testing::TestWithParam<AxisEntry> {};

TEST_P(WaveformAxisTest, ChecksTheEntriesAndStoresThem) {
  const AxisEntry& c = GetParam();
  GraphRig rig(1);
  auto* w = rig.open();
  // Analog row 0 gives channel 1 a range of 3000, and row 1, when chosen, gives channel 2 a range
  // of 300.
  rig.chooseChannels(w, c.twoChannels ? std::vector<int>{0, 1} : std::vector<int>{0}, {0});
  bool open = true;
  // The script runs when the click below opens the dialog. It types all three fields and presses
  // OK; if the dialog is still shown, it presses the second button so the click can return.
  rig.onDialog<axissel_frm>([&](axissel_frm* d) {
    for (int i = 0; i < 3; ++i) d->Text1[i]->setText(QString::fromStdString(c.texts[i]));
    d->Command3D1[0]->click();
    open = d->isVisible();
    if (open) d->Command3D1[1]->click();
  });
  rig.click(w->Command3D1);
  EXPECT_EQ(rig.data().AxisTargetGraph, 1);
  EXPECT_EQ(rig.messages(), c.messages);
  // open is read right after OK, so a later close by the second button does not count as closing.
  EXPECT_EQ(!open, c.closes);
  EXPECT_EQ(rig.data().Ch1Range, c.ch1);
  EXPECT_EQ(rig.data().Ch2Range, c.ch2);
  EXPECT_EQ(rig.data().GraphTimeSpan, c.span);
  // Panel3D3[0] and Panel3D5[5] show the stored CH1 range and span.
  if (c.closes) {
    EXPECT_EQ(GraphRig::caption(w->Panel3D3[0]), std::to_string(c.ch1));
    EXPECT_EQ(GraphRig::caption(w->Panel3D5[5]), std::to_string(c.span));
  }
}

// Spans up to 240000 pass, while 240001 and -100 give 0053. A span of 0 is refused with no message
// and stores nothing. With two channels, an empty CH2 field is refused silently, and two
// non-numbers give 0014 once for each field.
INSTANTIATE_TEST_SUITE_P(
    Entries, WaveformAxisTest,
    ::testing::Values(
        AxisEntry{false, {"300", "", "1000"}, {}, true, 300, 0, 1000},
        AxisEntry{false, {"300", "", "240000"}, {}, true, 300, 0, 240000},
        // The new range is stored before the span is refused.
        AxisEntry{false, {"300", "", "240001"}, {"0053"}, false, 300, 0, 500},
        AxisEntry{false, {"300", "", "-100"}, {"0053"}, false, 300, 0, 500},
        AxisEntry{false, {"300", "", "0"}, {}, false, 3000, 0, 500},
        AxisEntry{false, {"12.5", "", "1000"}, {"0014"}, false, 3000, 0, 500},
        AxisEntry{false, {"-12.5", "", "1000"}, {}, true, -12, 0, 1000},
        AxisEntry{false, {"+100", "", "1000"}, {}, true, 100, 0, 1000},
        AxisEntry{false, {"1-2", "", "1000"}, {"0014"}, false, 3000, 0, 500},
        // A second field is checked but not used while channel 2 is not in use.
        AxisEntry{false, {"300", "55", "1000"}, {}, true, 300, 0, 1000},
        AxisEntry{true, {"300", "", "1000"}, {}, false, 3000, 300, 500},
        AxisEntry{true, {"x", "y", "1000"}, {"0014", "0014"}, false, 3000, 300, 500},
        AxisEntry{true, {"2000", "-150", "750"}, {}, true, 2000, -150, 750}),
    test::CaseName());

// The fields open with the stored range and span, and the CH2 field stays empty with one channel.
// Each label ends in its quantity's unit, so the unused CH2 label has nothing after the comma.
TEST(AxisDialog, ShowsTheValuesAndTheUnitsOfTheWaveformGraph) {
  GraphRig rig(1);
  auto* w = rig.open();
  rig.chooseChannels(w, {0}, {0});
  std::array<std::string, 3> texts, labels;
  rig.onDialog<axissel_frm>([&](axissel_frm* d) {
    for (int i = 0; i < 3; ++i) {
      texts[i] = d->Text1[i]->text().toStdString();
      labels[i] = GraphRig::caption(d->Panel3D1[i + 1]);
    }
    d->Command3D1[1]->click();
  });
  rig.click(w->Command3D1);
  EXPECT_EQ(texts, (std::array<std::string, 3>{"3000", "", "500"}));
  EXPECT_EQ(labels, (std::array<std::string, 3>{"CH1 full scale, r/min", "CH2 full scale, ", "Time span, ms"}));
}

TEST(AxisDialog, TheAlarmTimeGraphKeepsItsSpanNegative) {
  GraphRig rig(1);
  auto* w = rig.openAlarmGraph();
  rig.click(w->Command3D2[0]);
  // A negative and a positive typed span both end stored and shown as -2000, and no message
  // appears.
  for (std::string entered : {"-2000", "2000"}) {
    std::string shown;
    rig.onDialog<axissel_frm>([&](axissel_frm* d) {
      shown = d->Text1[2]->text().toStdString();
      d->Text1[2]->setText(QString::fromStdString(entered));
      d->Text1[0]->setText("1500");
      d->Command3D1[0]->click();
    });
    rig.click(w->Command3D1);
    EXPECT_EQ(rig.data().AxisTargetGraph, 2);
    EXPECT_EQ(rig.app->state<AlarmGraphData>().AlarmTimeSpan, -2000);
    EXPECT_EQ(rig.app->state<AlarmGraphData>().AlarmCh1Range, 1500);
    EXPECT_EQ(GraphRig::caption(w->Panel3D5[0]), "-2000");
    EXPECT_EQ(GraphRig::caption(w->Panel3D3[0]), "1500");
  }
  EXPECT_TRUE(rig.messages().empty());
}

TEST(AxisDialog, AnEmptySecondRangeOfTheAlarmGraphIsReportedWhenDrawn) {
  GraphRig rig(1);
  auto* w = rig.openAlarmGraph();
  rig.click(w->Command3D2[0]);
  bool closed = false;
  rig.onDialog<axissel_frm>([&](axissel_frm* d) {
    d->Text1[1]->clear();
    d->Command3D1[0]->click();
    closed = !d->isVisible();
  });
  rig.click(w->Command3D1);
  // Channel 2 had a range: its field is required.
  EXPECT_FALSE(closed);
  // With no stored range for channel 2, the empty field is accepted, so this OK closes the dialog;
  // the empty range is reported afterwards as 0039 with detail 11.
  rig.app->state<AlarmGraphData>().AlarmCh2Range = 0;
  rig.click(w->Command3D1);
  EXPECT_TRUE(closed);
  EXPECT_EQ(rig.messages(), std::vector<std::string>{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "11");
}

}  // namespace
}  // namespace tavrin
