// VC automatic offset: the execute request per kind group, and the two polled values.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QTimer>

#include "monitoring/vcauto_frm.h"
#include "tests/monitoring/diagnosis_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::DiagnosisRig;
using Strings = std::vector<std::string>;

// Kind 1 is an older kind: one tick reads value 1 from memory at a fixed address and then asks for
// value 2 as a status value. Panel3D1(4) is expected to repeat the caption of Panel3D1(0).
TEST(VcOffset, OlderKindsReadValue1FromMemoryAndValue2AsAStatusValue) {
  DiagnosisRig rig(1);
  auto* w = rig.openPolling<vcauto_frm>("vcauto_frm");
  EXPECT_EQ(rig.label(w, "Panel3D1(4)"), rig.label(w, "Panel3D1(0)"));
  EXPECT_EQ(rig.find<QPushButton>(w, "Command3D1")->text().toStdString(), "Execute");
  // Calling the timer handler directly runs exactly one polling tick without waiting for the timer
  // to fire.
  w->Timer1_Timer();
  // takeRequests returns the requests logged since the last call and empties the log, so each
  // check sees only what one step sent.
  EXPECT_EQ(rig.takeRequests(), (Strings{"DD 0020001E5E", "DC 00"}));
  EXPECT_EQ(rig.label(w, "Panel3D2(0)"), "12  mV");
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "655.26  V");
  // The Help menu stays enabled while this window polls.
  EXPECT_TRUE(rig.helpEnabled());
}

TEST(VcOffset, Kind4SendsNoAddressButDecodesValue2AsAStatusValue) {
  DiagnosisRig rig(4);
  // 0xFFF6 is 65526, and kind 4 shows the whole number with no decimal point.
  rig.model().offsetStatusField = "00000000FFF6";
  auto* w = rig.openPolling<vcauto_frm>("vcauto_frm");
  w->Timer1_Timer();
  // Kind 4 sends its value 1 request with no memory address, yet still reads value 2 from the
  // status field.
  EXPECT_EQ(rig.takeRequests(), (Strings{"DD 00", "DC 00"}));
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "65526  V");
}

// One case: the kind, the raw 16-bit word put into the simulated amplifier, and the text expected
// before the unit.
struct WordCase {
  int kind;
  std::uint16_t word;
  const char* text;
};
class Value1Test : public ::testing::TestWithParam<WordCase> {};
TEST_P(Value1Test, SignedWord) {
  DiagnosisRig rig(GetParam().kind);
  // The same word goes into the model field and into memory at the polled address, so the label is
  // right whichever source the kind reads.
  rig.model().offsetWord = static_cast<std::int16_t>(GetParam().word);
  rig.model().write(0x20001E5E, 2, GetParam().word);
  auto* w = rig.openPolling<vcauto_frm>("vcauto_frm");
  w->Timer1_Timer();
  EXPECT_EQ(rig.label(w, "Panel3D2(0)"), std::string(GetParam().text) + "  mV");
}
// The word is read as signed: 0xFFFF gives -1, 0x8000 the lowest value -32768, 0x7FFF the highest
// 32767 and 0x0064 gives 100.
INSTANTIATE_TEST_SUITE_P(Cases, Value1Test,
                         ::testing::Values(WordCase{2, 0xFFFF, "-1"}, WordCase{3, 0x8000, "-32768"},
                                           WordCase{9, 0x0064, "100"}, WordCase{13, 0x7FFF, "32767"}),
                         test::CaseName());

class Value2Test : public ::testing::TestWithParam<WordCase> {};
// The newer kinds send no address for either request and show value 2 as signed hundredths of a
// volt.
TEST_P(Value2Test, HundredthsForTheNewerKinds) {
  DiagnosisRig rig(GetParam().kind);
  rig.model().offsetHundredths = static_cast<std::int16_t>(GetParam().word);
  auto* w = rig.openPolling<vcauto_frm>("vcauto_frm");
  w->Timer1_Timer();
  EXPECT_EQ(rig.takeRequests(), (Strings{"DD 00", "DC 00"}));
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), std::string(GetParam().text) + "  V");
}
// Worked: 0x03E8 is 1000 hundredths, shown as 10.00; 0xFC18 read as a signed word is -1000, shown
// as -10.00; 0x0001 gives 0.01.
INSTANTIATE_TEST_SUITE_P(Cases, Value2Test,
                         ::testing::Values(WordCase{5, 0x03E8, "10.00"}, WordCase{6, 0x0001, "0.01"},
                                           WordCase{7, 0xFC18, "-10.00"}, WordCase{12, 0x0000, "0.00"}),
                         test::CaseName());

struct ExecuteCase {
  int kind;
  const char* data;
};
class ExecuteTest : public ::testing::TestWithParam<ExecuteCase> {};
TEST_P(ExecuteTest, SendsOneRequestAndChangesNothingShown) {
  DiagnosisRig rig(GetParam().kind);
  auto* w = rig.openPolling<vcauto_frm>("vcauto_frm");
  w->Timer1_Timer();
  // The first tick's requests are dropped so that only the request sent by Execute is checked
  // below.
  rig.takeRequests();
  const std::string before = rig.label(w, "Panel3D2(0)");
  // The source is zeroed after the first tick, so an unchanged label shows that Execute does not
  // refresh the display; only the next tick does.
  rig.model().offsetWord = 0;
  rig.model().write(0x20001E5E, 2, 0);
  rig.find<QPushButton>(w, "Command3D1")->click();
  EXPECT_EQ(rig.takeRequests(), Strings{std::string("DB ") + GetParam().data});
  EXPECT_EQ(rig.label(w, "Panel3D2(0)"), before);
  EXPECT_TRUE(rig.messages().empty());
  // A successful Execute leaves polling running.
  EXPECT_TRUE(rig.timer(w)->isActive());
  w->Timer1_Timer();
  EXPECT_EQ(rig.label(w, "Panel3D2(0)"), "0  mV");
}
// The older kinds send the record's characters from the data number on, blanks included.
INSTANTIATE_TEST_SUITE_P(Cases, ExecuteTest,
                         ::testing::Values(ExecuteCase{1, "20 001EA5 "}, ExecuteCase{8, "20 001EA5 "},
                                           ExecuteCase{4, "201EA5"}, ExecuteCase{11, "201EA5"}),
                         test::CaseName());

// An error reply to the execute request stops the timer at once; once queued events run, message
// 0002 is shown and the window has closed.
TEST(VcOffset, FailedExecuteClosesTheWindow) {
  DiagnosisRig rig(5);
  auto* w = rig.openPolling<vcauto_frm>("vcauto_frm");
  // Every DB request now gets an error reply with the letter E.
  rig.amp->onCommand("DB", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('E'); });
  w->Command3D1_Click();
  EXPECT_FALSE(rig.timer(w)->isActive());
  rig.settle();
  EXPECT_EQ(rig.messages(), Strings{"0002"});
  EXPECT_FALSE(rig.isOpen("vcauto_frm"));
}

// A fault on the value 1 read ends the tick there, and the window closes once queued events have
// run.
TEST(VcOffset, FailedValue1EndsTheTickBeforeValue2) {
  DiagnosisRig rig(2);
  auto* w = rig.openPolling<vcauto_frm>("vcauto_frm");
  rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'C');
  w->Timer1_Timer();
  // However many requests the fault causes, each is the value 1 read; the value 2 request is never
  // sent.
  for (const auto& request : rig.takeRequests()) EXPECT_EQ(request, "DD 0020001E5E");
  // Value 2's label keeps its empty text because its request was never made.
  EXPECT_EQ(rig.label(w, "Panel3D2(1)"), "");
  rig.settle();
  EXPECT_FALSE(rig.isOpen("vcauto_frm"));
}

}  // namespace
}  // namespace tavrin
