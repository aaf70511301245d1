// The sample installation holds what the waveform windows read for every model kind: the
// command groups, the texts, the quantity table, the pictures and presets whose names match
// the signal lists of the kind.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QPushButton>

#include "core/command_table.h"
#include "graphs/graphsel_frm.h"
#include "monitoring/alarmdsp_frm.h"
#include "monitoring/register_alarm.h"
#include "platform/metafile.h"
#include "tests/graphs/graph_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::GraphRig;

int Filled(const std::array<std::string, 4>& codes) {
  return static_cast<int>(std::count_if(codes.begin(), codes.end(), [](const std::string& c) { return !c.empty(); }));
}

class PresetsOfEveryKind : public ::testing::TestWithParam<int> {};

TEST_P(PresetsOfEveryKind, MatchTheKindsSignalsAndQuantities) {
  const int kind = GetParam();
  for (int preset : {0, 1}) {
    if (kind == 2 && preset == 0) continue;  // kind 2 has only the second preset
    GraphRig rig(kind);
    if (KindProfile(kind).streamsWaveform()) rig.useStreamingPort();
    auto* w = rig.open();
    rig.onDialog<graphsel_frm>([&](graphsel_frm* d) { d->Command3D2[preset]->click(); });
    rig.click(w->Command3D2[0]);
    const std::vector<std::string> notice =
        kind == 4 ? std::vector<std::string>{preset == 0 ? "0108" : "0109"} : std::vector<std::string>{};
    EXPECT_EQ(rig.messages(), notice) << preset;
    const GraphData& g = rig.data();
    // The classic kinds have no PF signal: the second preset fills three channels.
    const bool classicOverload = preset == 1 && KindProfile(kind).isClassic();
    EXPECT_EQ(Filled(g.GraphDigitalCodes), classicOverload ? 3 : 4) << preset;
    EXPECT_FALSE(g.GraphAnalogCodes[0].empty()) << preset;
    EXPECT_FALSE(g.GraphAnalogCodes[1].empty()) << preset;
    EXPECT_NE(g.TriggerCode, "") << preset;
    EXPECT_NE(g.GraphTimeSpan, 0);
    EXPECT_TRUE(w->Picture6->hasPicture());
    // The preset's choice samples at once.
    rig.boxes.clear();
    rig.click(w->Command3D2[1]);
    EXPECT_TRUE(rig.messages().empty()) << preset;
    EXPECT_TRUE(g.GraphCh1Data[0].has_value()) << preset;
  }
}

INSTANTIATE_TEST_SUITE_P(Kinds, PresetsOfEveryKind, ::testing::Range(1, 14), test::CaseName());

TEST(GraphSampleData, TheAlarmTimeDataWindowOpensTheAlarmTimeWaveform) {
  GraphRig rig(3);
  RegisterAlarmWindows(rig.factories());
  auto* alarm = rig.show<alarmdsp_frm>("alarmdsp_frm");
  ASSERT_NE(alarm, nullptr);
  rig.click(rig.find<QPushButton>(alarm, "Command1(1)"));
  auto* w = dynamic_cast<almgraph_frm*>(rig.windows.findWindow("almgraph_frm"));
  ASSERT_NE(w, nullptr);
  EXPECT_TRUE(rig.messages().empty());
  rig.click(w->Command3D2[0]);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_TRUE(rig.app->state<AlarmGraphData>().AlarmCh1Data[255].has_value());
}

}  // namespace
}  // namespace tavrin
