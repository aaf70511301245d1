// Load inertia: memory rows and ratio of the older kinds, the six items of the others, and
// the number formats of both.
#include <gtest/gtest.h>

#include <QTimer>

#include "monitoring/inertia_frm.h"
#include "tests/monitoring/diagnosis_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::DiagnosisRig;
using Strings = std::vector<std::string>;

// The row captions expected in Panel3D4(0) to Panel3D4(4), on both the older and the newer kinds.
const Strings kRowNames = {"Estimates made", "Acceleration torque", "Deceleration torque", "Speed change",
                           "Friction torque"};

// Reads the five labels control(0) to control(4) of window w, in order.
Strings Rows(DiagnosisRig& rig, QWidget* w, const char* control) {
  Strings out;
  for (int i = 0; i < 5; ++i) out.push_back(rig.label(w, (std::string(control) + "(" + std::to_string(i) + ")").c_str()));
  return out;
}

TEST(LoadInertia, OlderKindsReadFiveMemoryWordsThenTheRatioText) {
  // Kind 1 sends five D6 memory reads, then D5 00 for the ratio. The ratio is shown followed by
  // two blanks and "times". Help is disabled while this window is the active one.
  DiagnosisRig rig(1);
  auto* w = rig.openPolling<inertia_frm>("inertia_frm");
  w->Timer1_Timer();
  EXPECT_EQ(rig.takeRequests(), (Strings{"D6 0020001E0E", "D6 0020001E7A", "D6 0020001E78", "D6 0020001E7C",
                                         "D6 0020001E7E", "D5 00"}));
  EXPECT_EQ(Rows(rig, w, "Panel3D4"), kRowNames);
  EXPECT_EQ(Rows(rig, w, "Panel3D5"), (Strings{"12", "340", "320", "1500", "25"}));
  EXPECT_EQ(rig.label(w, "Panel3D2"), "12.5  times");
  EXPECT_FALSE(rig.helpEnabled());
}

TEST(LoadInertia, Kind2ReadsItsOwnAddressesAndTheRatioAsAStatusValue) {
  // Kind 2 reads addresses 1E1A to 1E22 in steps of two and sends D5 01 for the ratio. From the
  // same model, its ratio text becomes 125.0.
  DiagnosisRig rig(2);
  auto* w = rig.openPolling<inertia_frm>("inertia_frm");
  w->Timer1_Timer();
  EXPECT_EQ(rig.takeRequests(), (Strings{"D6 0020001E1A", "D6 0020001E1C", "D6 0020001E1E", "D6 0020001E20",
                                         "D6 0020001E22", "D5 01"}));
  EXPECT_EQ(Rows(rig, w, "Panel3D5"), (Strings{"12", "340", "320", "1500", "25"}));
  EXPECT_EQ(rig.label(w, "Panel3D2"), "125.0  times");
}

TEST(LoadInertia, WordsAreUnsignedAndTheRatioKeepsItsTrailingBlanks) {
  DiagnosisRig rig(8);
  // 0xFFFF shows as 65535 and 0x8000 as 32768, so no sign is applied to the memory words. The
  // ratio text loses its leading blanks but keeps its six trailing ones before the two-blank
  // separator.
  rig.model().write(0x20001E0E, 2, 0xFFFF);
  rig.model().write(0x20001E7A, 2, 0x8000);
  rig.model().ratioText = "   7.5      ";
  auto* w = rig.openPolling<inertia_frm>("inertia_frm");
  w->Timer1_Timer();
  EXPECT_EQ(rig.label(w, "Panel3D5(0)"), "65535");
  EXPECT_EQ(rig.label(w, "Panel3D5(1)"), "32768");
  EXPECT_EQ(rig.label(w, "Panel3D2"), "7.5        times");
}

TEST(LoadInertia, NewerKindsReadSixItems) {
  // Kind 9 reads items 20 to 25 with D7 instead of memory; the sixth item is the ratio.
  DiagnosisRig rig(9);
  auto* w = rig.openPolling<inertia_frm>("inertia_frm");
  w->Timer1_Timer();
  EXPECT_EQ(rig.takeRequests(), (Strings{"D7 20", "D7 21", "D7 22", "D7 23", "D7 24", "D7 25"}));
  EXPECT_EQ(Rows(rig, w, "Panel3D4"), kRowNames);
  EXPECT_EQ(Rows(rig, w, "Panel3D5"), (Strings{"12", "340", "320", "1500", "25"}));
  EXPECT_EQ(rig.label(w, "Panel3D2"), "12.5  times");
}

struct RatioCase {
  int kind;
  std::uint16_t word;
  const char* text;
};
class RatioWordTest : public ::testing::TestWithParam<RatioCase> {};
// The sixth item word is the ratio. 04D2 hex is 1234, shown in tenths as 123.4 on kinds 5, 6, 10
// and 13, but as 1234 on kind 4.
TEST_P(RatioWordTest, TenthsExceptForKind4) {
  DiagnosisRig rig(GetParam().kind);
  rig.model().inertiaItems[5] = GetParam().word;
  auto* w = rig.openPolling<inertia_frm>("inertia_frm");
  w->Timer1_Timer();
  EXPECT_EQ(rig.label(w, "Panel3D2"), std::string(GetParam().text) + "  times");
}
INSTANTIATE_TEST_SUITE_P(Cases, RatioWordTest,
                         ::testing::Values(RatioCase{5, 0x0005, "0.5"}, RatioCase{6, 0x04D2, "123.4"},
                                           RatioCase{13, 0xFFFF, "6553.5"}, RatioCase{10, 0x0000, "0.0"},
                                           RatioCase{4, 0x0005, "5"}, RatioCase{4, 0x04D2, "1234"},
                                           RatioCase{4, 0xFFFF, "65535"}),
                         test::CaseName());

TEST(LoadInertia, ItemDataNumbersGoWithoutLeadingZeros) {
  DiagnosisRig rig(7);
  // The installation's item data number is 08 here.
  std::string table = test::ReadFile(rig.file("command.dat"));
  // Every occurrence is replaced. The search resumes at the replaced position, which no longer
  // matches, because the new text has the same length but a different base.
  for (std::size_t at = table.find("1804 D7 20"); at != std::string::npos; at = table.find("1804 D7 20", at))
    table.replace(at, 10, "1804 D7 08");
  test::WriteFile(rig.file("command.dat"), table);
  rig.amp->onCommand("D7", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Data("0001"); });
  auto* w = rig.openPolling<inertia_frm>("inertia_frm");
  w->Timer1_Timer();
  // With base 08 the six items are 08 to 0D, and each number is sent in hex without its leading
  // zero.
  EXPECT_EQ(rig.takeRequests(), (Strings{"D7 8", "D7 9", "D7 A", "D7 B", "D7 C", "D7 D"}));
}

TEST(LoadInertia, FailureOnRow3KeepsEarlierRowsAndClosesBeforeTheRatio) {
  DiagnosisRig rig(3);
  // Only the fourth memory read, at 1E7C, fails; every other read returns 9.
  rig.amp->onCommand("D6", [](ampsim::Amplifier&, const ampsim::Request& r) {
    return r.data == "0020001E7C" ? ampsim::Reply::Error('C') : ampsim::Reply::Data("0009");
  });
  auto* w = rig.openPolling<inertia_frm>("inertia_frm");
  w->Timer1_Timer();
  Strings requests = rig.takeRequests();
  EXPECT_EQ(requests.back(), "D6 0020001E7C");
  // Rows 0 to 2 keep their values. Row 3 onward and the ratio stay empty because the tick stops at
  // the failure. The message and the closing appear only after settle.
  EXPECT_EQ(Rows(rig, w, "Panel3D5"), (Strings{"9", "9", "9", "", ""}));
  EXPECT_EQ(rig.label(w, "Panel3D2"), "");
  EXPECT_FALSE(rig.timer(w)->isActive());
  rig.settle();
  EXPECT_EQ(rig.messages(), Strings{"0002"});
  EXPECT_FALSE(rig.isOpen("inertia_frm"));
  EXPECT_TRUE(rig.helpEnabled());
}

TEST(LoadInertia, PollingGoesOnWhileAnotherWindowIsActive) {
  DiagnosisRig rig(11);
  auto* w = rig.openPolling<inertia_frm>("inertia_frm");
  // Showing another window enables help but leaves this window's timer running, and a tick still
  // sends all six item reads.
  rig.show<QWidget>("debugmod_frm");
  EXPECT_TRUE(rig.helpEnabled());
  EXPECT_TRUE(rig.timer(w)->isActive());
  rig.takeRequests();
  w->Timer1_Timer();
  EXPECT_EQ(rig.takeRequests().size(), 6u);
}

}  // namespace
}  // namespace tavrin
