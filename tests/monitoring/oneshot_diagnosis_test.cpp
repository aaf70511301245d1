// Motor information, power-on counters and software number: one read at the first
// activation, and each window's own Help-menu rule.
#include <gtest/gtest.h>

#include "core/helpers.h"
#include "monitoring/motinf_frm.h"
#include "monitoring/poweron_frm.h"
#include "monitoring/swnum_frm.h"
#include "platform/failure.h"
#include "tests/monitoring/diagnosis_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::DiagnosisRig;
using Requests = std::vector<std::string>;

// Three failed tries end an exchange.
void FailNextExchange(DiagnosisRig& rig) { rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'C'); }

// Casts to unsigned before formatting, so a negative count goes out as its two's-complement bit
// pattern in eight hex digits, the way a reply's data field carries it, rather than with a minus
// sign.
std::string ToHexForTest(std::int32_t v) { return ToHex(static_cast<std::uint32_t>(v), 8); }

// The first activation sends DF 00 (the code) and then DF 01 (the value); readDone counts
// completed reads, so it staying at 1 after a later activation shows the read happens only once.
TEST(MotorInformation, ReadsCodeAndValueOnceAndKeepsHelpDisabledWhileOpen) {
  DiagnosisRig rig(9);
  auto* w = rig.show<motinf_frm>("motinf_frm");
  ASSERT_NE(w, nullptr);
  EXPECT_EQ(rig.takeRequests(), (Requests{"DF 00", "DF 01"}));
  EXPECT_EQ(rig.label(w, "Panel3D2(0)"), "TM-07C 400 W, 3000 r/min");
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "400 W");
  EXPECT_EQ(w->windowTitle().toStdString(), "Motor information");
  EXPECT_FALSE(rig.helpEnabled());

  // Help stays disabled while another window is active; returning reads nothing again.
  rig.show<QWidget>("debugmod_frm");
  EXPECT_FALSE(rig.helpEnabled());
  // Discards the requests made by the other window so the check below sees only what returning to
  // this window sends.
  rig.takeRequests();
  rig.windows.showWindow("motinf_frm");
  rig.settle();
  EXPECT_TRUE(rig.takeRequests().empty());
  EXPECT_EQ(w->readDone, 1);

  // Closing goes through the window's own button; settle lets the close finish before isOpen and
  // the Help state are checked.
  w->Command3D1_Click();
  rig.settle();
  EXPECT_FALSE(rig.isOpen("motinf_frm"));
  EXPECT_TRUE(rig.helpEnabled());
}

// A code absent from the motor table gives the fallback text, and the value is shown signed, so -1
// appears as "-1 W".
TEST(MotorInformation, NegativeValueAndUnknownMotor) {
  DiagnosisRig rig(10);
  rig.model().motorCode = "XX000000";
  rig.model().motorValue = -1;
  auto* w = rig.show<motinf_frm>("motinf_frm");
  EXPECT_EQ(rig.label(w, "Panel3D2(0)"), "Motor not in the table");
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "-1 W");
}

// All three tries get an error letter, so the exchange fails: message 0002 is shown, the window
// closes and Help is enabled again.
TEST(MotorInformation, FailedExchangeClosesTheWindow) {
  DiagnosisRig rig(11);
  FailNextExchange(rig);
  rig.show<motinf_frm>("motinf_frm");
  rig.settle();
  EXPECT_EQ(rig.messages(), Requests{"0002"});
  EXPECT_FALSE(rig.isOpen("motinf_frm"));
  EXPECT_TRUE(rig.helpEnabled());
}

// Without mottyp.dat, message 0039 is raised with detail 53, the name stays empty, and the value
// is still read and shown.
TEST(MotorInformation, MissingMotorTableIsReportedAndTheValueStillShown) {
  DiagnosisRig rig(9);
  std::remove(rig.file("mottyp.dat").c_str());
  auto* w = rig.show<motinf_frm>("motinf_frm");
  ASSERT_EQ(rig.messages(), Requests{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
  EXPECT_EQ(rig.label(w, "Panel3D2(0)"), "");
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "400 W");
}

struct MotorNameCase {
  const char* code;
  const char* name;
};
class MotorNameTest : public ::testing::TestWithParam<MotorNameCase> {};
// For the table below, AAAAAAAA takes its first line, and its duplicate is ignored. BBBBBBBB keeps
// the extra blank after the separator. The lowercase code matches nothing, so the name comes from
// the last line, whose text after its nine characters is empty. The short line matches no code and
// is skipped.
TEST_P(MotorNameTest, FirstMatchingLineElseTheLastLine) {
  test::Rig rig(9);
  test::WriteFile(rig.file("mottyp.dat"),
                  "AAAAAAAA first\r\nBBBBBBBB  second, blanks kept\r\nAAAAAAAA duplicate\r\nshort\r\nCCCCCCCC \r\n");
  EXPECT_EQ(LookUpMotorName(*rig.app, GetParam().code), GetParam().name);
}
INSTANTIATE_TEST_SUITE_P(Cases, MotorNameTest,
                         ::testing::Values(MotorNameCase{"AAAAAAAA", "first"},
                                           MotorNameCase{"BBBBBBBB", " second, blanks kept"},
                                           MotorNameCase{"aaaaaaaa", ""},  // case counts; the 9-character last line
                                           MotorNameCase{"CCCCCCCC", ""}),
                         test::CaseName());

TEST(MotorInformation, EmptyTableGivesAnEmptyName) {
  test::Rig rig(9);
  test::WriteFile(rig.file("mottyp.dat"), "");
  EXPECT_EQ(LookUpMotorName(*rig.app, "AAAAAAAA"), "");
}

struct CounterCase {
  std::int32_t value;
  const char* text;
};
class PowerOnCounterTest : public ::testing::TestWithParam<CounterCase> {};
// Only counter 1 is set from the case; counter 0 keeps the model's value, shown as "1523  times".
TEST_P(PowerOnCounterTest, SignedDecimalTwoBlanksAndUnit) {
  DiagnosisRig rig(1);
  rig.model().powerOnCounts[1] = GetParam().value;
  auto* w = rig.show<poweron_frm>("poweron_frm");
  EXPECT_EQ(rig.takeRequests(), (Requests{"D3 00", "D3 01"}));
  EXPECT_EQ(rig.label(w, "Panel3D2(0)"), "1523  times");
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), GetParam().text);
}
INSTANTIATE_TEST_SUITE_P(Cases, PowerOnCounterTest,
                         ::testing::Values(CounterCase{0, "0  h"}, CounterCase{2147483647, "2147483647  h"},
                                           CounterCase{-2, "-2  h"}),
                         test::CaseName());

// The memory monitor of kind 1 neither exchanges at its activation nor switches the Help
// menu: switching to it shows the other window's own rule alone.
void SwitchAwayAndBack(DiagnosisRig& rig, const std::string& name) {
  rig.show<QWidget>("debugmod_frm");
  EXPECT_TRUE(rig.helpEnabled()) << "after leaving " << name;
  rig.windows.showWindow(name);
  rig.settle();
}

// SwitchAwayAndBack also checks that Help is enabled while the other window is active.
TEST(PowerOnCounters, HelpDisabledWhileActiveAndReadOnlyOnce) {
  DiagnosisRig rig(1);
  auto* w = rig.show<poweron_frm>("poweron_frm");
  EXPECT_FALSE(rig.helpEnabled());
  rig.takeRequests();
  SwitchAwayAndBack(rig, "poweron_frm");
  EXPECT_FALSE(rig.helpEnabled());
  EXPECT_TRUE(rig.takeRequests().empty());
  w->Command3D1_Click();
  rig.settle();
  EXPECT_FALSE(rig.isOpen("poweron_frm"));
  EXPECT_TRUE(rig.helpEnabled());
}

TEST(PowerOnCounters, FailureOnTheSecondCounterClosesTheWindow) {
  DiagnosisRig rig(1);
  // Counter 0 is answered normally. Every try for counter 1 gets error letter C, so retries cannot
  // succeed and the read fails after the first counter.
  rig.amp->onCommand("D3", [](ampsim::Amplifier& a, const ampsim::Request& r) {
    if (r.data == "01") return ampsim::Reply::Error('C');
    return ampsim::Reply::Data(ToHexForTest(a.model<ampsim::DiagnosisModel>().powerOnCounts[0]));
  });
  rig.show<poweron_frm>("poweron_frm");
  rig.settle();
  EXPECT_EQ(rig.messages(), Requests{"0002"});
  EXPECT_FALSE(rig.isOpen("poweron_frm"));
  EXPECT_TRUE(rig.helpEnabled());
}

// The reply holds sixteen characters; the label shows the fifteen after the first, with leading
// and trailing blanks kept.
TEST(SoftwareNumber, ShowsTheFifteenCharactersAsReceivedThenDisablesHelp) {
  DiagnosisRig rig(1);
  rig.model().softwareNumber = "0  5A12 VER.C   ";
  auto* w = rig.show<swnum_frm>("swnum_frm");
  EXPECT_EQ(rig.takeRequests(), Requests{"D4 00"});
  EXPECT_EQ(rig.label(w, "Panel3D2"), "  5A12 VER.C   ");
  EXPECT_FALSE(rig.helpEnabled());
  SwitchAwayAndBack(rig, "swnum_frm");
  EXPECT_FALSE(rig.helpEnabled());
  EXPECT_TRUE(rig.takeRequests().empty());
}

// The failed read closes the window, and Help is enabled afterwards.
TEST(SoftwareNumber, FailedReadClosesWithoutTouchingHelp) {
  DiagnosisRig rig(13);
  FailNextExchange(rig);
  rig.show<swnum_frm>("swnum_frm");
  rig.settle();
  EXPECT_EQ(rig.messages(), Requests{"0002"});
  EXPECT_FALSE(rig.isOpen("swnum_frm"));
  EXPECT_TRUE(rig.helpEnabled());
}

}  // namespace
}  // namespace tavrin
