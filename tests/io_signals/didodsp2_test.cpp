// The kind-13 DI/DO display with pin functions against the simulated amplifier.
#include "io_signals/didodsp2_frm.h"

#include <gtest/gtest.h>

#include <QPointer>

#include "tests/io_signals/io_rig.h"
#include "core/helpers.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::Captions;
using test::IoRig;
using test::Looks;
using test::Strings;

class PinFunctionDisplay : public ::testing::Test {
 protected:
  PinFunctionDisplay() : rig(13) {}
  void open() { w = rig.openDisplay<didodsp2_frm>("didodsp2_frm"); }
  Strings tick() { return rig.tick(w); }
  IoRig rig;
  QPointer<didodsp2_frm> w;
};

TEST_F(PinFunctionDisplay, FirstActivationReadsThePinFunctionsAndLaysOutThePins) {
  open();
  // Counts, direction, the direction parameter, every pin parameter in table order (the
  // input pins, then the output pins), and the layout's status words.
  Strings expected{"61 10", "61 11", "61 12", "64 3A"};
  for (const char* dn : {"42", "43", "44", "45", "46"}) expected.insert(expected.end(), 2, std::string("64 ") + dn);
  for (const char* dn : {"47", "48", "49"}) expected.insert(expected.end(), 2, std::string("64 ") + dn);
  expected.insert(expected.end(), {"62 20", "62 21", "63 20"});
  EXPECT_EQ(rig.takeRequests(), expected);
  EXPECT_EQ(w->Activated, 1);

  EXPECT_EQ(Captions(w->Label4), (Strings{"CN1A-8", "CN1A-19", "CN1A-20", "CN1B-5", "CN1B-7", "CN1B-8", "CN1B-9",
                                          "CN1B-14", "CN1B-15", "CN1B-16", "CN1B-17"}));
  // The fixed pin CN1A-20 has no function; a name "short : description" gives the short name.
  EXPECT_EQ(Captions(w->Label6), (Strings{"(CR)", "(DOG)", "", "(SON)", "(MD0)", "(DI0)", "(DI1)", "(RES)", "(ST1)",
                                          "(LSP)", "(LSN)"}));
  EXPECT_EQ(Captions(w->Label5), (Strings{"CN1A-18", "CN1B-4", "CN1B-6", "CN1B-18", "CN1B-19", "CN1B-20"}));
  EXPECT_EQ(Captions(w->Label7), (Strings{"(ZP)", "(MEND)", "(CPO)", "(ALM)", "(RD)"}));
  // Every pin carries a function: no pin is listed free.
  EXPECT_TRUE(w->freePins.input.pins().empty());
  EXPECT_TRUE(w->freePins.output.pins().empty());
  EXPECT_EQ(Looks(w->Label4), "");

  // The DI side lights from the first tick on; the DO side's first exchange primes.
  EXPECT_EQ(tick(), (Strings{"62 20", "62 21", "63 20"}));
  EXPECT_EQ(Looks(w->Label4), "+-++------+");
  EXPECT_EQ(Looks(w->Label5), "");
  EXPECT_EQ(tick(), (Strings{"62 20", "62 21", "63 20"}));
  EXPECT_EQ(Looks(w->Label5), "+--++-");
  // Ticks change the looks only.
  EXPECT_EQ(w->Label6[0]->text().toStdString(), "(CR)");
  EXPECT_TRUE(rig.messages().empty());
}

TEST_F(PinFunctionDisplay, PinWithoutAFunctionIsListedFree) {
  rig.model().parameters[69] = 0x0600;  // CN1B-15 (the low byte) carries no function
  open();
  EXPECT_EQ(w->Label6[8]->text().toStdString(), "");
  EXPECT_EQ(w->freePins.input.pins(), Strings{"CN1B-15"});
}

// CN1A-19: laid out on the side of the direction entry's answer; its function and its free
// place follow the direction parameter (its low byte), which is read apart from it.
struct SwitchCase {
  std::uint16_t direction;  // the direction parameter
  int pinDirection;         // what the direction entry answers; -1: the low byte, as it does
  std::uint8_t inputCode, outputCode;
  std::string inputFunction, outputFunction;  // "-": the pin is not shown on that side
  Strings freeInputs, freeOutputs;
};
class SwitchablePin : public PinFunctionDisplay, public ::testing::WithParamInterface<SwitchCase> {};
TEST_P(SwitchablePin, StandsOnTheSideOfItsDirection) {
  const SwitchCase& c = GetParam();
  rig.model().parameters[58] = c.direction;
  rig.model().parameters[66] = static_cast<std::uint16_t>(0x0700 | c.inputCode);
  rig.model().parameters[71] = static_cast<std::uint16_t>(0x0D00 | c.outputCode);
  if (c.pinDirection >= 0)
    rig.amp->on("4805", [d = c.pinDirection](ampsim::Amplifier&, const ampsim::Request&) {
      return ampsim::Reply::Data(tavrin::ToHex(static_cast<std::uint64_t>(d), 4));
    });
  open();
  auto functionOf = [](const std::vector<QLabel*>& pins, const std::vector<QLabel*>& functions) -> std::string {
    for (std::size_t i = 0; i < pins.size(); ++i)
      if (pins[i]->text() == "CN1A-19") return functions[i]->text().toStdString();
    return "-";
  };
  EXPECT_EQ(functionOf(w->Label4, w->Label6), c.inputFunction);
  EXPECT_EQ(functionOf(w->Label5, w->Label7), c.outputFunction);
  EXPECT_EQ(w->freePins.input.pins(), c.freeInputs);
  EXPECT_EQ(w->freePins.output.pins(), c.freeOutputs);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, SwitchablePin,
    ::testing::Values(SwitchCase{0x0000, -1, 0x0F, 0x00, "(DOG)", "-", {}, {}},
                      SwitchCase{0x0000, -1, 0x00, 0x00, "", "-", {"CN1A-19"}, {}},
                      SwitchCase{0x0001, -1, 0x0F, 0x00, "-", "", {}, {"CN1A-19"}},
                      SwitchCase{0x1001, -1, 0x0F, 0x09, "-", "(MBR)", {}, {}},
                      // Only the low byte of the parameter is the direction.
                      SwitchCase{0x0100, -1, 0x0F, 0x00, "(DOG)", "-", {}, {}},
                      // Laid out among the inputs while the parameter says output: its input
                      // function is not shown, and it is free on the output side.
                      SwitchCase{0x0001, 0, 0x0F, 0x00, "", "-", {}, {"CN1A-19"}},
                      // Laid out among the outputs while the parameter says input: the output
                      // function is shown all the same, and it is free on neither side.
                      SwitchCase{0x0000, 1, 0x0F, 0x09, "-", "(MBR)", {}, {}}),
    test::CaseName());

TEST_F(PinFunctionDisplay, FailedParameterReadKeepsWhatWasReadAndTheWindowOpen) {
  auto read = [](ampsim::Amplifier& a, const ampsim::Request& r) {
    if (r.rowOffset == 68) return ampsim::Reply::Error('C');
    const auto& m = a.model<ampsim::IoSignalsModel>();
    return ampsim::Reply::Data("0000" + tavrin::ToHex(m.parameter(r.rowOffset), 4));
  };
  rig.amp->on("4602", read);
  rig.model().parameters[67] = 0x0100;  // CN1B-7 is free
  open();
  EXPECT_EQ(rig.messages(), Strings{"0002"});
  EXPECT_TRUE(w->Timer1 && w->Activated == 1);
  EXPECT_EQ(Captions(w->Label6), (Strings{"(CR)", "(DOG)", "", "(SON)"}));
  EXPECT_TRUE(Captions(w->Label7).empty());
  EXPECT_EQ(w->freePins.input.pins(), Strings{"CN1B-7"});
}

TEST_F(PinFunctionDisplay, FunctionNameWithoutShortNameFailsTheActivation) {
  std::string functions = test::ReadFile(rig.file("difunc13.dat"));
  functions.replace(0, 15, "Servo-on       ");
  test::WriteFile(rig.file("difunc13.dat"), functions);
  QPointer<QWidget> opened = rig.windows.showWindow("didodsp2_frm");
  ASSERT_EQ(rig.messages(), Strings{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "5");
  rig.flush();
  EXPECT_FALSE(opened);
}

std::string PinMap(int n) {
  std::string map;
  for (int i = 0; i < n; ++i) {
    const std::string name = "P" + std::to_string(i), bit = std::to_string(i);
    map += name + std::string(7 - name.size(), ' ') + "1  " + std::string(2 - bit.size(), ' ') + bit + "\r\n";
  }
  return map;
}

TEST_F(PinFunctionDisplay, ThirtyPinsFillASideAndAThirtyFirstFails) {
  rig.model().inputWords = {0x00000001};
  test::WriteFile(rig.file("dipcn1x.map"), PinMap(30));
  open();
  EXPECT_EQ(Captions(w->Label4).size(), 30u);
  EXPECT_EQ(w->Label4[29]->text().toStdString(), "P29");
  tick();
  EXPECT_EQ(Looks(w->Label4), "+" + std::string(29, '-'));
  w->close();
  rig.flush();

  test::WriteFile(rig.file("dipcn1x.map"), PinMap(31));
  QPointer<QWidget> opened = rig.windows.showWindow("didodsp2_frm");
  ASSERT_EQ(rig.messages(), Strings{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "340");
  rig.flush();
  EXPECT_FALSE(opened);
}

TEST_F(PinFunctionDisplay, FailedTickCloses) {
  open();
  rig.amp->injectFault(ampsim::Fault::Silence, 3);
  tick();
  EXPECT_EQ(rig.messages(), Strings{"0001"});
  rig.flush();
  EXPECT_FALSE(w);
}

TEST_F(PinFunctionDisplay, FailedLayoutExchangeClosesBeforeThePoll) {
  rig.amp->on("4804", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Error('B'); });
  QPointer<didodsp2_frm> opened = rig.show<didodsp2_frm>("didodsp2_frm");
  ASSERT_TRUE(opened);
  EXPECT_EQ(rig.messages(), Strings{"0002"});
  EXPECT_FALSE(opened->Timer1->isActive());
  EXPECT_EQ(opened->Activated, 0);
  rig.flush();
  EXPECT_FALSE(opened);
}

}  // namespace
}  // namespace tavrin
