// Absolute position data: the exchange sequence of a tick per kind group, the scaling of
// head value 1, and the decoding of the newer kinds' values.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>

#include "monitoring/absdata_frm.h"
#include "tests/monitoring/diagnosis_rig.h"
#include "tests/monitoring/tick_inside_box.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::DiagnosisRig;
using Strings = std::vector<std::string>;

// For kind 1, one tick reads two parameters (D9 04, 05), three position values (D8 18 to 20) and
// two status items (DA 0D, 0E), in that order and all within the call. Head value 1 is the head
// value 123456 scaled by the two parameters. A healthy tick shows no message and leaves help
// disabled.
TEST(AbsolutePosition, Kind1TickReadsScalesPositionsAndStatusItems) {
  DiagnosisRig rig(1);
  auto* w = rig.openPolling<absdata_frm>("absdata_frm");
  w->Timer1_Timer();
  EXPECT_EQ(rig.takeRequests(), (Strings{"D9 04", "D9 05", "D8 18", "D8 19", "D8 20", "DA 0D", "DA 0E"}));
  EXPECT_EQ(rig.label(w, "Panel3D2(0)"), "123456");
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "61728");  // 2 / 4 x 123456
  EXPECT_EQ(rig.label(w, "Panel3D2(3)"), "-1.2345");
  EXPECT_EQ(rig.label(w, "Panel3D2(5)"), "321");
  EXPECT_EQ(rig.label(w, "Panel3D2(2)"), "4000");
  EXPECT_EQ(rig.label(w, "Panel3D2(4)"), "655.26");
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_FALSE(rig.helpEnabled());
}

// Kind 2 reads only three position values, starting at D8 08 rather than D8 18, and no parameters.
// So head value 1 stays empty, its caption is disabled and five captions are hidden.
TEST(AbsolutePosition, Kind2CountsPositionsTenLowerAndHasNoScaledValue) {
  DiagnosisRig rig(2);
  auto* w = rig.openPolling<absdata_frm>("absdata_frm");
  w->Timer1_Timer();
  EXPECT_EQ(rig.takeRequests(), (Strings{"D8 08", "D8 09", "D8 10", "DA 0B", "DA 0C"}));
  EXPECT_EQ(rig.label(w, "Panel3D2(0)"), "123456");
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "");
  EXPECT_FALSE(rig.find<QLabel>(w, "Panel3D1(3)")->isEnabled());
  for (const char* hidden : {"Panel3D1(4)", "Panel3D1(5)", "Panel3D1(6)", "Panel3D1(18)", "Panel3D1(19)"})
    EXPECT_TRUE(rig.find<QLabel>(w, hidden)->isHidden()) << hidden;
}

class ScaleKindTest : public ::testing::TestWithParam<int> {};
// Kinds 3 and 8 move the parameter pair one number up, to D9 05 and 06, but end with the same two
// status items as kind 1. With both scale parameters 2, head value 1 equals the head value.
TEST_P(ScaleKindTest, Kinds3And8ReadParameters5And6) {
  DiagnosisRig rig(GetParam());
  auto* w = rig.openPolling<absdata_frm>("absdata_frm");
  w->Timer1_Timer();
  Strings requests = rig.takeRequests();
  EXPECT_EQ(Strings(requests.begin(), requests.begin() + 2), (Strings{"D9 05", "D9 06"}));
  EXPECT_EQ(Strings(requests.end() - 2, requests.end()), (Strings{"DA 0D", "DA 0E"}));
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "123456");  // 2 / 2 x 123456
}
INSTANTIATE_TEST_SUITE_P(Kinds, ScaleKindTest, ::testing::Values(3, 8), test::KindName());

struct ScaledCase {
  std::optional<int> scale0, scale1;
  std::int64_t head;
  const char* text;
};
class ScaledHeadValueTest : public ::testing::TestWithParam<ScaledCase> {};
// Head value 1 is head times scale1 divided by scale0, rounded half to even. So 1001 x 2 / 4 =
// 500.5 gives 500, 1003 x 2 / 4 = 501.5 gives 502, and -500.5 gives -500. A zero or missing scale0
// gives empty text, and so does a product past the signed 32-bit range, such as 100000 x 32767 =
// 3276700000. 2147483647 itself still fits.
TEST_P(ScaledHeadValueTest, RoundedHalfToEvenOrEmpty) {
  const auto& c = GetParam();
  EXPECT_EQ(ScaledHeadValue(c.scale0, c.scale1, c.head), c.text);
}
INSTANTIATE_TEST_SUITE_P(Cases, ScaledHeadValueTest,
                         ::testing::Values(ScaledCase{4, 2, 1001, "500"}, ScaledCase{4, 2, 1003, "502"},
                                           ScaledCase{1, 3, 1000, "3000"}, ScaledCase{-4, 2, 1001, "-500"},
                                           ScaledCase{3, 1, 3, "1"}, ScaledCase{2, 1, 0, "0"},
                                           // Not computable: stays empty.
                                           ScaledCase{0, 5, 100, ""}, ScaledCase{std::nullopt, 5, 100, ""},
                                           ScaledCase{1, 32767, 100000, ""}, ScaledCase{1, 1, 2147483647, "2147483647"}),
                         test::CaseName());

struct ScaleTextCase {
  const char* text;
  std::optional<int> value;
};
class ScaleFromTextTest : public ::testing::TestWithParam<ScaleTextCase> {};
// ScaleFromText takes decimal text, rounds halves to even (2.5 to 2, 3.5 to 4) and keeps the
// result only within the signed 16-bit range: -32768 passes and 32768 fails. Hex digits, empty
// text or a lone sign give no value.
TEST_P(ScaleFromTextTest, DecimalNumbersWithin16Bits) { EXPECT_EQ(ScaleFromText(GetParam().text), GetParam().value); }
INSTANTIATE_TEST_SUITE_P(Cases, ScaleFromTextTest,
                         ::testing::Values(ScaleTextCase{"4", 4}, ScaleTextCase{"2.5", 2}, ScaleTextCase{"3.5", 4},
                                           ScaleTextCase{"-0.01", 0}, ScaleTextCase{"-32768", -32768},
                                           ScaleTextCase{"32768", std::nullopt}, ScaleTextCase{"001A", std::nullopt},
                                           ScaleTextCase{"", std::nullopt}, ScaleTextCase{"-", std::nullopt}),
                         test::CaseName());

// A zero scale blanks head value 1 and nothing else. All seven requests still go out, the other
// values are shown, no message appears and the timer keeps running.
TEST(AbsolutePosition, ScaleOfZeroLeavesHeadValue1EmptyAndTheTickGoesOn) {
  DiagnosisRig rig(1);
  rig.model().parameterFields[4] = "10000000";
  auto* w = rig.openPolling<absdata_frm>("absdata_frm");
  w->Timer1_Timer();
  EXPECT_EQ(rig.takeRequests().size(), 7u);
  EXPECT_EQ(rig.label(w, "Panel3D2(0)"), "123456");
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "");
  EXPECT_EQ(rig.label(w, "Panel3D2(4)"), "655.26");
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_TRUE(rig.timer(w)->isActive());
  // A usable scale on the next tick shows the value again.
  rig.model().parameterFields[4] = "10000001";
  w->Timer1_Timer();
  // 246912 is twice the head value, so the second tick picked up the new scale.
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "246912");
}

// Kind 5 reads six position values, D8 00 to 05, and no parameters or status items. Entry 3 is
// shown in label 4 and entry 4 in label 3.
TEST(AbsolutePosition, NewerKindsReadSixValuesWithEntries3And4Crossed) {
  DiagnosisRig rig(5);
  auto* w = rig.openPolling<absdata_frm>("absdata_frm");
  w->Timer1_Timer();
  EXPECT_EQ(rig.takeRequests(), (Strings{"D8 00", "D8 01", "D8 02", "D8 03", "D8 04", "D8 05"}));
  EXPECT_EQ(rig.label(w, "Panel3D2(0)"), "123456");
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "246912");
  EXPECT_EQ(rig.label(w, "Panel3D2(2)"), "7");
  EXPECT_EQ(rig.label(w, "Panel3D2(4)"), "4095");  // entry 3
  EXPECT_EQ(rig.label(w, "Panel3D2(3)"), "6");     // entry 4
  EXPECT_EQ(rig.label(w, "Panel3D2(5)"), "1024");
}

struct LongCase {
  std::uint32_t bits;
  const char* text;
};
class NewerValueTest : public ::testing::TestWithParam<LongCase> {};
// The stored position entry 5 is shown as a signed 32-bit decimal: 0xFFFFFFFF reads -1, 0x80000000
// reads -2147483648, and 0x0000FFFF stays 65535.
TEST_P(NewerValueTest, Signed32BitDecimal) {
  DiagnosisRig rig(7);
  rig.model().positionValues[5] = static_cast<std::int32_t>(GetParam().bits);
  auto* w = rig.openPolling<absdata_frm>("absdata_frm");
  w->Timer1_Timer();
  EXPECT_EQ(rig.label(w, "Panel3D2(5)"), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Cases, NewerValueTest,
                         ::testing::Values(LongCase{0x0000FFFFu, "65535"}, LongCase{0xFFFFFFFFu, "-1"},
                                           LongCase{0x80000000u, "-2147483648"}, LongCase{0x7FFFFFFFu, "2147483647"}),
                         test::CaseName());

class NoHeadValue1Test : public ::testing::TestWithParam<int> {};
// Kinds 6 and 10 leave out D8 01. Five requests go out, head value 1 stays empty and entry 5 is
// still shown.
TEST_P(NoHeadValue1Test, Kinds6And10SkipEntry1) {
  DiagnosisRig rig(GetParam());
  auto* w = rig.openPolling<absdata_frm>("absdata_frm");
  w->Timer1_Timer();
  EXPECT_EQ(rig.takeRequests(), (Strings{"D8 00", "D8 02", "D8 03", "D8 04", "D8 05"}));
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "");
  EXPECT_EQ(rig.label(w, "Panel3D2(5)"), "1024");
}
INSTANTIATE_TEST_SUITE_P(Kinds, NoHeadValue1Test, ::testing::Values(6, 10), test::KindName());

TEST(AbsolutePosition, FailedExchangeStopsTheTimerAndClosesTheWindow) {
  DiagnosisRig rig(12);
  auto* w = rig.openPolling<absdata_frm>("absdata_frm");
  // Every D8 request is answered with data except the one with data 02, which gets an error reply.
  rig.amp->onCommand("D8", [](ampsim::Amplifier&, const ampsim::Request& r) {
    return r.data == "02" ? ampsim::Reply::Error('C') : ampsim::Reply::Data("00000001");
  });
  // The tick stops at D8 02, keeps the value D8 01 already put on screen, and stops the timer at
  // once. Message 0002, the close and the re-enabled help appear only after settling.
  w->Timer1_Timer();
  EXPECT_EQ(rig.takeRequests().back(), "D8 02");
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "1");
  EXPECT_FALSE(rig.timer(w)->isActive());
  rig.settle();
  EXPECT_EQ(rig.messages(), Strings{"0002"});
  EXPECT_FALSE(rig.isOpen("absdata_frm"));
  EXPECT_TRUE(rig.helpEnabled());
}

TEST(AbsolutePosition, TickArrivingWhileAFailureIsShownSendsNothing) {
  DiagnosisRig rig(1);
  QPointer<absdata_frm> w = rig.openPolling<absdata_frm>("absdata_frm");
  // Status field 0x0D gets text that fails the tick with message 0039, detail 13.
  rig.model().statusFields[0x0D] = "00000000ZZZZ";
  // TickInsideFirstBox fires another tick while the first box is up; that tick sends no request.
  // QPointer is used because the window is gone after settling.
  test::TickInsideFirstBox nested(rig.boxes, *rig.amp, [&] { w->Timer1_Timer(); });
  w->Timer1_Timer();
  EXPECT_EQ(rig.messages(), Strings{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "13");
  EXPECT_EQ(nested.requests, 0);
  rig.settle();
  EXPECT_FALSE(rig.isOpen("absdata_frm"));
}

TEST(AbsolutePosition, CaptionsRunWhileLinesBelongToTheGroup) {
  DiagnosisRig rig(1);
  // The file's last line is not used, even when it belongs to the group.
  test::WriteFile(rig.file("dispchr.dat"), "0003 Close\r\n1901 Caption\r\n1902 First\r\n1903 Second\r\n");
  auto* w = rig.show<absdata_frm>("absdata_frm");
  EXPECT_EQ(w->windowTitle().toStdString(), "Caption");
  EXPECT_EQ(rig.label(w, "Panel3D1(0)"), "First");
  EXPECT_EQ(rig.label(w, "Panel3D1(1)"), "");
  EXPECT_EQ(rig.find<QPushButton>(w, "Command3D1")->text().toStdString(), "Close");
}

TEST(AbsolutePosition, MoreThanTwentyCaptionsFailTheLoad) {
  DiagnosisRig rig(1);
  std::string lines = "0003 Close\r\n1901 Caption\r\n";
  // Writes 1902 to 1922, twenty-one captions. The closing 2001 line ends the group and, as the
  // last line, keeps 1922 from being dropped.
  for (int i = 2; i <= 22; ++i) lines += "19" + std::string(i < 10 ? "0" : "") + std::to_string(i) + " Label\r\n";
  test::WriteFile(rig.file("dispchr.dat"), lines + "2001 Next\r\n");
  rig.show<absdata_frm>("absdata_frm");
  rig.settle();
  // Loading fails with 0039, detail 340, before any request is sent.
  ASSERT_EQ(rig.messages(), Strings{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "340");
  EXPECT_FALSE(rig.isOpen("absdata_frm"));
  EXPECT_TRUE(rig.takeRequests().empty());
}

}  // namespace
}  // namespace tavrin
