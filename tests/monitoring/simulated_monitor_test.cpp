// The demonstration amplifier's monitor items look like a drive's: every decimal item stays
// in a range a drive can show, the speed follows a slow profile in both directions, and
// hexadecimal text appears only for an item whose table unit says "hex".
#include <gtest/gtest.h>

#include <QLabel>
#include <algorithm>
#include <cstdlib>
#include <string>

#include "monitoring/monidsp_frm.h"
#include "tests/monitoring/monitor_rig.h"

namespace tavrin {
namespace {

using test::MonitorRig;

// The plausible range of an item, by its table unit and a word of its name ("" for any).
struct Plausible {
  const char* unit;
  const char* nameWord;
  double low, high;
};
constexpr Plausible kRanges[] = {
    {"%", "load", 0, 300},   {"%", "", -300, 300},   {"r/min", "", -6000, 6000}, {"V", "Bus", 280, 380},
    {"V", "", -10.5, 10.5},  {"A", "", 0, 30},       {"degC", "", 0, 100},       {"times", "", 0, 100},
    {"kpps", "", -4000, 4000}, {"rev", "", -32768, 32767}, {"m/min", "", -200, 200}, {"mm/min", "", -100000, 100000},
};

const Plausible* RangeOf(const ampsim::MonitorItem& item) {
  for (const Plausible& p : kRanges)
    if (item.unit == p.unit && item.name.find(p.nameWord) != std::string::npos) return &p;
  return nullptr;
}

// The value of a decimal text ("-12", "3.25", ".5"); nullopt for anything else.
std::optional<double> Number(const std::string& text) {
  if (text.empty() || text.find_first_not_of("-.0123456789") != std::string::npos) return std::nullopt;
  char* end = nullptr;
  const double v = std::strtod(text.c_str(), &end);
  if (end != text.c_str() + text.size()) return std::nullopt;
  return v;
}

constexpr long kReads = 1700;  // two whole cycles of the motion at one read per 50 ms poll

class SimulatedMonitor : public ::testing::TestWithParam<int> {};

TEST_P(SimulatedMonitor, ItemsStayPlausibleOverTheWholeProfile) {
  MonitorRig rig(GetParam());
  const ampsim::MonitorModel& model = rig.model();
  ASSERT_GT(model.itemCount, 0);
  ASSERT_EQ(static_cast<int>(model.table.size()), model.itemCount);
  for (int item = 0; item < model.itemCount; ++item) {
    const ampsim::MonitorItem& row = model.table[item];
    const Plausible* range = RangeOf(row);
    double low = 1e18, high = -1e18, previous = 0, biggestStep = 0;
    for (long n = 0; n < kReads; ++n) {
      const std::string field = ampsim::MovingItemField(model, item, n);
      ASSERT_EQ(field[3] != '0', row.unit == "hex") << row.name << " read " << n;
      if (row.unit == "hex") continue;
      const std::string shown = test::ShownItem(model, item, n);
      const std::optional<double> v = Number(shown);
      ASSERT_TRUE(v) << row.name << " shows " << shown;
      if (range) {
        ASSERT_GE(*v, range->low) << row.name << " read " << n;
        ASSERT_LE(*v, range->high) << row.name << " read " << n;
      }
      if (n > 0) biggestStep = std::max(biggestStep, std::abs(*v - previous));
      previous = *v;
      low = std::min(low, *v);
      high = std::max(high, *v);
    }
    if (row.unit == "r/min") {
      // A slow profile: it runs both ways at a usual speed, without jumps between polls.
      EXPECT_GE(high, 1000) << row.name;
      EXPECT_LE(low, -1000) << row.name;
      EXPECT_LE(biggestStep, 100) << row.name;
    }
  }
}

TEST_P(SimulatedMonitor, TheStatusMonitorShowsDecimalNumbersAndABusVoltageNearItsRating) {
  MonitorRig rig(GetParam());
  auto* w = rig.show<monidsp_frm>("monidsp_frm");
  ASSERT_NE(w, nullptr);
  w->Timer1->stop();
  for (int tick = 0; tick < 3; ++tick) w->Timer1_Timer();
  for (int r = 0; r < monidsp_frm::kRows; ++r) {
    const std::string name = rig.text<QLabel>(w, "Label1(" + std::to_string(r) + ")");
    if (name.empty()) continue;
    const std::string shown = rig.text<QLabel>(w, "Label2(" + std::to_string(r) + ")");
    const std::optional<double> v = Number(shown);
    ASSERT_TRUE(v) << name << " shows " << shown;
    if (name == "Bus voltage") {
      EXPECT_GE(*v, 300) << shown;
      EXPECT_LE(*v, 350) << shown;
    }
  }
  EXPECT_TRUE(rig.messages().empty());
}

INSTANTIATE_TEST_SUITE_P(Kinds, SimulatedMonitor, ::testing::Range(1, 14),
                         [](const ::testing::TestParamInfo<int>& info) { return "kind" + std::to_string(info.param); });

}  // namespace
}  // namespace tavrin
