// The DI/DO status display of the kinds other than 13: both reading schemes against the
// simulated amplifier, the priming tick, the CN1A-19 rule, help, and failures.
#include "io_signals/didodsp_frm.h"

#include <gtest/gtest.h>

#include <QPointer>
#include <QTimer>

#include "tests/io_signals/io_rig.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::Captions;
using test::IoRig;
using test::Looks;
using test::Strings;

class DidoDisplay : public ::testing::Test {
 protected:
  explicit DidoDisplay(int kind = 5) : rig(kind) {}
  // Opens the window; its first activation reads the counts and starts the 200 ms poll.
  void open() { w = rig.openDisplay<didodsp_frm>("didodsp_frm"); }
  Strings tick() { return rig.tick(w); }
  IoRig rig;
  QPointer<didodsp_frm> w;
};

TEST_F(DidoDisplay, StatusWordsPrimeOnTheFirstTickAndShowFromTheSecond) {
  open();
  EXPECT_EQ(w->windowTitle().toStdString(), "DI/DO Status");
  EXPECT_EQ(rig.takeRequests(), (Strings{"61 10", "61 11"}));
  EXPECT_EQ(w->Label3[0]->text().toStdString(), "Input (DI)");
  EXPECT_EQ(w->Command3D1[1]->text().toStdString(), "Close");

  EXPECT_EQ(tick(), (Strings{"62 20", "63 20"}));
  EXPECT_TRUE(Captions(w->Label4).empty());
  EXPECT_EQ(Looks(w->Label4), "");
  EXPECT_EQ(Looks(w->Label5), "");
  EXPECT_EQ(w->Primed, 1);

  EXPECT_EQ(tick(), (Strings{"62 20", "63 20"}));
  // The reserved record of the map takes no label.
  EXPECT_EQ(Captions(w->Label4),
            (Strings{"CN1-15", "CN1-16", "CN1-17", "CN1-18", "CN1-19", "CN1-41", "CN1-43", "CN1-44", "CN1-42"}));
  EXPECT_EQ(Looks(w->Label4), "+++----+-");
  EXPECT_EQ(Captions(w->Label5), (Strings{"CN1-22", "CN1-23", "CN1-24", "CN1-25", "CN1-48", "CN1-49"}));
  EXPECT_EQ(Looks(w->Label5), "+---+-");

  // The states follow the amplifier; the sign bit is bit 31.
  rig.model().inputWords[0] = 0x00000008;
  rig.model().outputWords[0] = 0xFFFFFFFF;
  tick();
  EXPECT_EQ(Looks(w->Label4), "---+-----");
  EXPECT_EQ(Looks(w->Label5), "++++++");
  EXPECT_TRUE(rig.messages().empty());
}

TEST_F(DidoDisplay, EveryWordOfASideIsReadAndItsPinsNumberedOn) {
  // A second DI word whose pins follow those of the first.
  std::string map = test::ReadFile(rig.file("dipcn1.map"));
  map += "CN2-1  2  31\r\nCN2-2  2  0 \r\n";
  test::WriteFile(rig.file("dipcn1.map"), map);
  rig.model().inputWords = {0x00000001, 0x80000000};
  open();
  tick();
  EXPECT_EQ(tick(), (Strings{"62 20", "62 21", "63 20"}));
  EXPECT_EQ(Captions(w->Label4).size(), 11u);
  EXPECT_EQ(w->Label4[9]->text().toStdString(), "CN2-1");
  EXPECT_EQ(Looks(w->Label4), "+--------+-");
}

TEST_F(DidoDisplay, WithoutInputWordsTheOutputsPrimeAndWithoutOutputWordsTheInputsDo) {
  rig.model().inputWords.clear();
  open();
  EXPECT_EQ(tick(), Strings{"63 20"});
  EXPECT_EQ(tick(), Strings{"63 20"});
  EXPECT_EQ(Looks(w->Label5), "+---+-");
  w->close();
  rig.flush();

  rig.model().inputWords = {0x00000001};
  rig.model().outputWords.clear();
  open();
  // The first tick primes with the DI request alone; from the second on the DI pins show.
  EXPECT_EQ(tick(), Strings{"62 20"});
  EXPECT_EQ(Looks(w->Label4), "");
  EXPECT_EQ(tick(), Strings{"62 20"});
  EXPECT_EQ(Looks(w->Label4), "+--------");
}

// The help button of every display: its context, and whether the poll pauses meanwhile.
struct HelpCase {
  int kind;
  const char* window;
  int context;
  bool pollRunsDuringHelp;
};
class DisplayHelp : public ::testing::TestWithParam<HelpCase> {};
TEST_P(DisplayHelp, HelpOpensAtTheContextAndThePollGoesOn) {
  IoRig rig(GetParam().kind);
  QPointer<StatusDisplayForm> w = rig.openDisplay<StatusDisplayForm>(GetParam().window);
  ASSERT_TRUE(w);
  w->Timer1->start();
  test::HelpProbe probe(w->Timer1);
  rig.app->platform.help = &probe;
  rig.takeRequests();
  w->Command3D1_Click(0);
  EXPECT_EQ(probe.contexts, std::vector<int>{GetParam().context});
  EXPECT_EQ(probe.timerRunning, std::vector<bool>{GetParam().pollRunsDuringHelp});
  EXPECT_TRUE(w->Timer1->isActive());
  EXPECT_TRUE(rig.takeRequests().empty());
  w->Command3D1_Click(1);
  EXPECT_FALSE(w->Timer1->isActive());
  rig.flush();
  EXPECT_FALSE(w);
}
INSTANTIATE_TEST_SUITE_P(Cases, DisplayHelp,
                         ::testing::Values(HelpCase{5, "didodsp_frm", 510, false}, HelpCase{2, "didodsp_frm", 210, false},
                                           HelpCase{7, "funcdsp_frm", 730, false},
                                           HelpCase{13, "didodsp2_frm", 1310, true}),
                         test::CaseName());

TEST_F(DidoDisplay, FailedWordReadKeepsWhatTheTickSetAndCloses) {
  std::string map = test::ReadFile(rig.file("dipcn1.map"));
  test::WriteFile(rig.file("dipcn1.map"), map + "CN2-1  2  0 \r\nCN3-1  3  0 \r\n");
  rig.model().inputWords = {0x00000001, 0x00000001, 0x00000001};
  open();
  tick();
  tick();
  rig.model().inputWords = {0x00000000, 0x00000000};  // the third word now fails
  const Strings requests = tick();
  // The link asks again for the refused word before it gives up; no DO word is read.
  EXPECT_EQ(Strings(requests.begin(), requests.begin() + 3), (Strings{"62 20", "62 21", "62 22"}));
  EXPECT_EQ(requests.back(), "62 22");
  EXPECT_EQ(rig.messages(), Strings{"0002"});
  EXPECT_FALSE(w->Timer1->isActive());
  EXPECT_EQ(Looks(w->Label4).substr(0, 11), "----------+");  // word 3's pin keeps the last tick's look
  rig.flush();
  EXPECT_FALSE(w);
}

std::string ManyPins(int n) {
  std::string map;
  for (int i = 0; i < n; ++i) {
    const std::string name = "P" + std::to_string(i), bit = std::to_string(i % 32);
    map += name + std::string(7 - name.size(), ' ') + "1  " + std::string(2 - bit.size(), ' ') + bit + "\r\n";
  }
  return map;
}

std::string IndexNaming(const std::string& name) {
  std::string index;
  for (int kind = 1; kind <= 13; ++kind) index += name + std::string(12 - name.size(), ' ') + "\r\n";
  return index;
}

struct TickFailureCase {
  std::string file;     // an installation file to replace
  std::string content;  // its new content
  std::string detail;   // the failure number shown with "0039"
};
class DidoTickFailure : public DidoDisplay, public ::testing::WithParamInterface<TickFailureCase> {};
TEST_P(DidoTickFailure, RunTimeFailureOfATickIsReportedAndCloses) {
  open();
  tick();
  test::WriteFile(rig.file(GetParam().file), GetParam().content);
  tick();
  ASSERT_EQ(rig.messages(), Strings{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, GetParam().detail);
  EXPECT_FALSE(w->Timer1->isActive());
  rig.flush();
  EXPECT_FALSE(w);
}
INSTANTIATE_TEST_SUITE_P(Cases, DidoTickFailure,
                         ::testing::Values(
                             // No record for the kind in an index.
                             TickFailureCase{"dipmap.idx", "dipcn1.map  \r\n", "62"},
                             TickFailureCase{"dopmap.idx", "", "62"},
                             // An index naming a map that does not exist.
                             TickFailureCase{"dopmap.idx", IndexNaming("nothere.map"), "53"},
                             // More pins than labels.
                             TickFailureCase{"dipcn1.map", ManyPins(51), "340"}),
                         test::CaseName());

TEST_F(DidoDisplay, FiftyPinsFillEveryLabel) {
  test::WriteFile(rig.file("dipcn1.map"), ManyPins(50));
  rig.model().inputWords = {0x00000003};
  open();
  tick();
  tick();
  EXPECT_EQ(Captions(w->Label4).size(), 50u);
  EXPECT_EQ(w->Label4[49]->text().toStdString(), "P49");
  EXPECT_EQ(Looks(w->Label4).substr(0, 4), "++--");
  EXPECT_TRUE(rig.messages().empty());
}

TEST_F(DidoDisplay, FailedCountReadClosesBeforeThePollStarts) {
  rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');
  auto* opened = rig.show<didodsp_frm>("didodsp_frm");
  QPointer<didodsp_frm> guard(opened);
  EXPECT_EQ(rig.messages(), Strings{"0002"});
  rig.flush();
  EXPECT_FALSE(guard);
}

TEST_F(DidoDisplay, MissingCaptionKeyFailsTheLoadAndNothingIsSent) {
  test::RemoveLines(rig.file("dispchr.dat"), "130");
  QPointer<QWidget> opened = rig.windows.showWindow("didodsp_frm");
  rig.flush();
  EXPECT_FALSE(opened);
  EXPECT_EQ(rig.messages(), Strings{"0039"});
  EXPECT_TRUE(rig.amp->log.empty());
}

// The kinds 1 to 4 and 8 read point by point and show the first tick already.
class DidoPoints : public DidoDisplay {
 protected:
  DidoPoints() : DidoDisplay(2) {}
};

TEST_F(DidoPoints, FirstTickNamesAndLightsThePointsAndBlankCodesTakeNoLabel) {
  open();
  EXPECT_EQ(rig.takeRequests(), (Strings{"61 10", "61 11"}));
  const Strings requests = tick();
  EXPECT_EQ(requests.size(), 15u);
  EXPECT_EQ(requests.front(), "62 20");
  EXPECT_EQ(requests[8], "62 28");
  EXPECT_EQ(requests[9], "63 20");
  // The fourth point has no signal: the fifth moves up to its label.
  EXPECT_EQ(Captions(w->Label4), (Strings{"SON", "LSP", "LSN", "RES", "CR", "SP1", "ST1", "EMG"}));
  EXPECT_EQ(Looks(w->Label4), "+++---++");
  EXPECT_EQ(Captions(w->Label5), (Strings{"RD", "SA", "ZSP", "INP", "ALM", "MBR"}));
  EXPECT_EQ(Looks(w->Label5), "+-+---");
  rig.model().inputPoints[0].on = false;
  tick();
  EXPECT_EQ(Looks(w->Label4), "-++---++");
}

TEST_F(DidoPoints, UnknownSignalCodeIsARunTimeFailure) {
  rig.model().outputPoints[2].code = "X99";
  open();
  tick();
  ASSERT_EQ(rig.messages(), Strings{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "62");
  // The labels already set in that tick keep their state.
  EXPECT_EQ(Captions(w->Label5), (Strings{"RD", "SA"}));
  rig.flush();
  EXPECT_FALSE(w);
}

// Kinds 7 and 11: pin CN1A-19 stands among the inputs or the outputs by its direction.
struct DirectionCase {
  int kind;
  std::uint16_t direction;
  bool input, output;
};
class DidoDirection : public ::testing::TestWithParam<DirectionCase> {};
TEST_P(DidoDirection, SwitchablePinStandsOnTheSideOfItsDirection) {
  IoRig rig(GetParam().kind);
  rig.model().parameters[54] = GetParam().direction;
  QPointer<didodsp_frm> w = rig.show<didodsp_frm>("didodsp_frm");
  ASSERT_TRUE(w);
  EXPECT_EQ(rig.takeRequests(), (Strings{"61 10", "61 11", "61 12"}));
  w->Timer1->stop();
  w->Timer1_Timer();
  w->Timer1_Timer();
  auto has = [](const Strings& s) { return std::find(s.begin(), s.end(), "CN1A-19") != s.end(); };
  EXPECT_EQ(has(Captions(w->Label4)), GetParam().input);
  EXPECT_EQ(has(Captions(w->Label5)), GetParam().output);
  EXPECT_EQ(Captions(w->Label4).size(), GetParam().input ? 10u : 9u);
}
INSTANTIATE_TEST_SUITE_P(Cases, DidoDirection,
                         ::testing::Values(DirectionCase{7, 0x0000, true, false}, DirectionCase{7, 0x1001, false, true},
                                           DirectionCase{7, 0x0002, false, false},
                                           DirectionCase{11, 0x0001, false, true}),
                         test::CaseName());

TEST(DidoOtherKinds, PinNamedCN1A19HasNoRuleOutsideKinds7And11) {
  IoRig rig(9);
  std::string map = test::ReadFile(rig.file("dopcn1.map"));
  test::WriteFile(rig.file("dopcn1.map"), map + "CN1A-191  7 \r\n");
  QPointer<didodsp_frm> w = rig.show<didodsp_frm>("didodsp_frm");
  ASSERT_TRUE(w);
  EXPECT_EQ(rig.takeRequests(), (Strings{"61 10", "61 11"}));
  w->Timer1->stop();
  w->Timer1_Timer();
  w->Timer1_Timer();
  EXPECT_EQ(Captions(w->Label5).back(), "CN1A-19");
}

}  // namespace
}  // namespace tavrin
