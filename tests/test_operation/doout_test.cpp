// The DO forced output window: entering and leaving mode 4 by kind group, the points and
// their looks, output requests carried out by the tick, and closing on failures and alarms.
#include <gtest/gtest.h>

#include <QPointer>
#include <QRadioButton>
#include <algorithm>
#include <cstdio>

#include "platform/message_boxes.h"
#include "test_operation/doout_frm.h"
#include "tests/support/cases.h"
#include "tests/test_operation/test_op_rig.h"
#include "tools/ampsim/io_signals_model.h"

namespace tavrin {
namespace {

using Requests = std::vector<std::string>;
using test::TestOpRig;

const Requests kEntry = {"9B02", "9A001EA5", "9A0D1EA5", "9A010004", "9B0C"};
const Requests kLeaveTail = {"9A051EA5", "9A061EA5", "9A071EA5", "9A010000"};

std::vector<std::string> Captions(doout_frm* w) {
  std::vector<std::string> out;
  for (int i = 0; i < doout_frm::kPoints; ++i) out.push_back(w->PointCaption(i));
  while (!out.empty() && out.back().empty()) out.pop_back();
  return out;
}

PointLamp* Lamp(TestOpRig& rig, doout_frm* w, int i) {
  return rig.find<PointLamp>(w, ("Shape1(" + std::to_string(i) + ")").c_str());
}

void Select(TestOpRig& rig, doout_frm* w, int i) {
  rig.find<QRadioButton>(w, ("Option1(" + std::to_string(i) + ")").c_str())->click();
}

// The last n requests (all of them when there are fewer).
Requests Last(const Requests& sent, std::size_t n) {
  return Requests(sent.end() - static_cast<std::ptrdiff_t>(std::min(n, sent.size())), sent.end());
}

void Press(TestOpRig& rig, doout_frm* w, bool on) { rig.button(w, on ? "Command3D2(0)" : "Command3D2(1)")->click(); }

// Entry and leave sequences by kind group, and the points the entry lays out.
struct SequenceCase {
  int kind;
  Requests entryExtra;       // after the count read
  Requests leaveHead;        // before the leave steps every kind sends
  Requests captions;         // after the entry
};

class DooutSequence : public ::testing::TestWithParam<SequenceCase> {};

TEST_P(DooutSequence, EntersModeFourAndClosingSwitchesOffAndLeaves) {
  const SequenceCase& c = GetParam();
  TestOpRig rig(c.kind);
  QPointer<doout_frm> w = rig.open<doout_frm>("doout_frm");
  ASSERT_TRUE(w);
  EXPECT_EQ(rig.requests(), test::Concat(kEntry, c.entryExtra));
  EXPECT_EQ(rig.messages(), Requests{"0048"});
  EXPECT_EQ(rig.model().mode, 4);
  EXPECT_TRUE(rig.timer1Started);
  EXPECT_EQ(w->TestModeEntered, 1);
  EXPECT_EQ(w->Activated, 1);
  EXPECT_EQ(Captions(w), c.captions);
  for (int i = 0; i < doout_frm::kPoints; ++i) {
    EXPECT_FALSE(w->PointShownOn(i));
    EXPECT_EQ(Lamp(rig, w, i)->fillColour(), QColor(Qt::white));
  }

  const std::size_t mark = rig.mark();
  rig.button(w, "Command3D1")->click();
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.requestsSince(mark), test::Concat(c.leaveHead, kLeaveTail));
  EXPECT_EQ(rig.model().mode, 0);
  EXPECT_EQ(rig.messages(), Requests{"0048"});
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DooutSequence,
    ::testing::Values(
        // Point kinds: the captions come with the first tick; one step switches every point off.
        SequenceCase{1, {}, {"9A0E00000000", "9A0F00000000"}, {}},
        SequenceCase{2, {}, {"9A0E00000000"}, {}},
        SequenceCase{4, {}, {"9A0E00000000"}, {}},
        SequenceCase{8, {}, {"9A0E00000000", "9A0F00000000"}, {}},
        // Word kinds: the pins of the forced-output map; every word written as 0.
        SequenceCase{5, {}, {"9F1000000000"}, {"CN1-22", "CN1-23", "CN1-24", "CN1-25", "CN1-48", "CN1-49"}},
        // Kinds 7 and 11 start with CN1A-19 as an output, so it is a point.
        SequenceCase{7,
                     {"9B0D"},
                     {"9F1000000000"},
                     {"CN1A-18", "CN1B-4", "CN1B-6", "CN1B-18", "CN1B-19", "CN1A-19"}},
        // Kind 13 starts with CN1A-19 as an input: the next pin takes its slot.
        SequenceCase{13,
                     {"9B0D"},
                     {"9F1000000000"},
                     {"CN1A-18", "CN1B-4", "CN1B-6", "CN1B-18", "CN1B-19"}}),
    test::CaseName());

// CN1A-19 is a point only when the direction reads exactly 1.
TEST(DooutPinDirection, SwitchablePinIsAPointOnlyForDirectionOne) {
  for (std::uint16_t direction : {0, 1, 2, 3}) {
    TestOpRig rig(11);
    auto& io = rig.amp->model<ampsim::IoSignalsModel>();
    io.parameters[io.directionParam] = direction;
    QPointer<doout_frm> w = rig.open<doout_frm>("doout_frm");
    ASSERT_TRUE(w);
    const bool shown = direction == 1;
    EXPECT_EQ(w->PinDirection, direction);
    EXPECT_EQ(w->PointCaption(5), shown ? "CN1A-19" : "") << direction;
  }
}

// The point kinds: every tick reads each point's state and code.
TEST(DooutPoints, TickShowsCodesAndStatesAndWritesTheSelectedPoint) {
  TestOpRig rig(1);
  rig.model().forcedOutputs[2] = 1;
  QPointer<doout_frm> w = rig.open<doout_frm>("doout_frm");
  ASSERT_TRUE(w);
  // Before the first tick no slot holds a point: the buttons do nothing.
  Press(rig, w, true);
  EXPECT_EQ(w->RequestPending, 0);

  std::size_t mark = rig.mark();
  w->Timer1_Timer();
  EXPECT_EQ(rig.requestsSince(mark), (Requests{"9E10", "9E11", "9E12", "9E13", "9E14", "9E15", "9B02"}));
  EXPECT_EQ(Captions(w), (Requests{"O01", "O02", "O03", "O05", "O06", "O08"}));
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(w->PointShownOn(i), i == 2) << i;
    EXPECT_EQ(Lamp(rig, w, i)->fillColour(), i == 2 ? QColor(Qt::black) : QColor(Qt::white)) << i;
    EXPECT_EQ(Lamp(rig, w, i)->borderColour(), Lamp(rig, w, i)->fillColour()) << i;
  }

  // The button only notes the request; the point is the one selected when the tick sends.
  Select(rig, w, 3);
  Press(rig, w, true);
  Select(rig, w, 5);
  EXPECT_EQ(w->SelectedPoint, 5);
  mark = rig.mark();
  EXPECT_TRUE(rig.requestsSince(mark).empty());
  w->Timer1_Timer();
  Requests sent = rig.requestsSince(mark);
  ASSERT_EQ(sent.size(), 8u);
  EXPECT_EQ(sent[6], "9F150001");
  EXPECT_EQ(sent[7], "9B02");
  EXPECT_EQ(w->RequestPending, 0);
  EXPECT_EQ(rig.model().forcedOutputs, (std::vector<std::uint32_t>{0, 0, 1, 0, 0, 1}));

  // ON and then OFF before the tick: one write, OFF; the next tick shows it.
  Select(rig, w, 2);
  Press(rig, w, true);
  Press(rig, w, false);
  mark = rig.mark();
  w->Timer1_Timer();
  sent = rig.requestsSince(mark);
  EXPECT_EQ(std::count(sent.begin(), sent.end(), "9F120000"), 1);
  EXPECT_EQ(std::count_if(sent.begin(), sent.end(), [](const std::string& r) { return r.rfind("9F", 0) == 0; }), 1);
  w->Timer1_Timer();
  EXPECT_FALSE(w->PointShownOn(2));
  EXPECT_TRUE(w->PointShownOn(5));

  // Closing switches every point off.
  rig.button(w, "Command3D1")->click();
  rig.flush();
  EXPECT_EQ(rig.model().forcedOutputs, std::vector<std::uint32_t>(6, 0));
  EXPECT_TRUE(rig.messages() == Requests{"0048"});
}

// The word kinds: a request rewrites each word from the looks the last read left, changed
// only in the selected point's bit.
TEST(DooutWords, RequestRewritesTheWordFromTheLampsAndTheChangedBit) {
  TestOpRig rig(5);
  rig.model().forcedOutputs = {0x00000009};  // CN1-22 and CN1-25
  QPointer<doout_frm> w = rig.open<doout_frm>("doout_frm");
  ASSERT_TRUE(w);
  std::size_t mark = rig.mark();
  w->Timer1_Timer();
  EXPECT_EQ(rig.requestsSince(mark), (Requests{"9E10", "9B02"}));
  for (int i = 0; i < 6; ++i) EXPECT_EQ(w->PointShownOn(i), i == 0 || i == 3) << i;

  Select(rig, w, 2);
  Press(rig, w, true);
  mark = rig.mark();
  w->Timer1_Timer();
  EXPECT_EQ(rig.requestsSince(mark), (Requests{"9E10", "9F100000000D", "9B02"}));
  // The look changes with the next read, not with the write.
  EXPECT_FALSE(w->PointShownOn(2));
  w->Timer1_Timer();
  EXPECT_TRUE(w->PointShownOn(2));

  // Something else switched CN1-25 off meanwhile: the read before the write sees it.
  rig.model().forcedOutputs[0] &= ~0x8u;
  Select(rig, w, 0);
  Press(rig, w, false);
  mark = rig.mark();
  w->Timer1_Timer();
  EXPECT_EQ(rig.requestsSince(mark), (Requests{"9E10", "9F1000000004", "9B02"}));

  rig.button(w, "Command3D1")->click();
  rig.flush();
  EXPECT_EQ(rig.model().forcedOutputs, std::vector<std::uint32_t>{0});
}

// Two output words with every point in word 1: word 2 is written as 0 and a request never
// sets its bits.
TEST(DooutWords, SecondWordWithoutPointsIsWrittenAsZero) {
  TestOpRig rig(5);
  rig.model().forcedOutputs = {0x00000001, 0x00000030};
  QPointer<doout_frm> w = rig.open<doout_frm>("doout_frm");
  ASSERT_TRUE(w);
  w->Timer1_Timer();
  Select(rig, w, 1);
  Press(rig, w, true);
  const std::size_t mark = rig.mark();
  w->Timer1_Timer();
  EXPECT_EQ(rig.requestsSince(mark), (Requests{"9E10", "9E11", "9F1000000003", "9F1100000000", "9B02"}));
  const std::size_t closeMark = rig.mark();
  rig.button(w, "Command3D1")->click();
  rig.flush();
  EXPECT_EQ(rig.requestsSince(closeMark), test::Concat({"9F1000000000", "9F1100000000"}, kLeaveTail));
}

// A map whose word 1 offers no pin: word 1 is built from its own (no) points and stays 0,
// word 2 from its pins, bit 31 included.
TEST(DooutWords, EachWordIsBuiltFromItsOwnPoints) {
  TestOpRig rig(5);
  const auto record = [](const std::string& text) {
    return text + std::string(12 - text.size(), ' ') + "\r\n";
  };
  test::WriteFile(rig.file("foptest.map"), record("       1  0") + record("CN2-1  2  0") + record("CN2-2  2  31"));
  std::string index = test::ReadFile(rig.file("fopmap.idx"));
  index.replace(4 * 14, 14, record("foptest.map"));
  test::WriteFile(rig.file("fopmap.idx"), index);
  rig.model().forcedOutputs = {0, 0x80000000};
  QPointer<doout_frm> w = rig.open<doout_frm>("doout_frm");
  ASSERT_TRUE(w);
  EXPECT_EQ(Captions(w), (Requests{"CN2-1", "CN2-2"}));
  EXPECT_EQ(w->PointWord[0], 2);
  EXPECT_EQ(w->PointBit[1], 31);
  w->Timer1_Timer();
  EXPECT_FALSE(w->PointShownOn(0));
  EXPECT_TRUE(w->PointShownOn(1));
  Select(rig, w, 0);
  Press(rig, w, true);
  const std::size_t mark = rig.mark();
  w->Timer1_Timer();
  EXPECT_EQ(rig.requestsSince(mark), (Requests{"9E10", "9E11", "9F1000000000", "9F1180000001", "9B02"}));
}

// A forced-output map the window cannot use is reported as a run-time failure; the mode
// had been entered, so the window leaves it as it closes.
struct MapFailureCase {
  const char* file;
  std::string bytes;  // empty: the file is removed
  const char* number;
};

class DooutMapFailure : public ::testing::TestWithParam<MapFailureCase> {};

TEST_P(DooutMapFailure, ReportsAndLeaves) {
  const MapFailureCase& c = GetParam();
  TestOpRig rig(5);
  if (c.bytes.empty()) std::remove(rig.file(c.file).c_str());
  else test::WriteFile(rig.file(c.file), c.bytes);
  QPointer<doout_frm> w = rig.open<doout_frm>("doout_frm");
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_FALSE(rig.timer1Started);
  ASSERT_EQ(rig.messages(), (Requests{"0048", "0039"}));
  EXPECT_EQ(rig.boxes.shown[1].detail, c.number);
  EXPECT_EQ(rig.requests(), test::Concat(kEntry, test::Concat({"9F1000000000"}, kLeaveTail)));
  EXPECT_EQ(rig.model().mode, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DooutMapFailure,
                         ::testing::Values(MapFailureCase{"fopmap.idx", "", "53"},
                                           MapFailureCase{"fopcn1.map", "CN1-22 1    \r\n", "13"},
                                           MapFailureCase{"fopcn1.map", "CN1-22 1  32\r\n", "6"}),
                         test::CaseName());

// The data number of a row: the base plus the index, in hex without leading zeros.
struct RowCase {
  const char* entry;
  int offset;
  const char* dataNumber;
};

class DooutRowNumber : public ::testing::TestWithParam<RowCase> {};

TEST_P(DooutRowNumber, IsHexWithoutLeadingZeros) {
  EXPECT_EQ(PointDataNumber(GetParam().entry, GetParam().offset), GetParam().dataNumber);
}

INSTANTIATE_TEST_SUITE_P(Cases, DooutRowNumber,
                         ::testing::Values(RowCase{"9E 10 00", 3, "13"}, RowCase{"9E 00 00", 3, "3"},
                                           RowCase{"9E 0A 00", 5, "F"}, RowCase{"9E 00 00", 0, "0"},
                                           RowCase{"9E F0 00", 29, "10D"}),
                         test::CaseName());

// Failed exchanges close the window; once the mode select was accepted the leave sequence
// follows, and it stops at its own first failure.
struct FailureCase {
  int kind;
  const char* refused;
  bool atEntry;  // refused during the entry, else during the first tick after a request
  Requests afterRefused;
};

class DooutFailure : public ::testing::TestWithParam<FailureCase> {};

TEST_P(DooutFailure, ClosesAndLeavesAfterTheModeSelect) {
  const FailureCase& c = GetParam();
  TestOpRig rig(c.kind);
  if (c.atEntry) rig.model().refused = {c.refused};
  QPointer<doout_frm> w = rig.open<doout_frm>("doout_frm");
  std::size_t mark = 0;
  if (!c.atEntry) {
    ASSERT_TRUE(w);
    w->Timer1_Timer();
    Select(rig, w, 1);
    Press(rig, w, true);
    rig.model().refused = {c.refused};
    mark = rig.mark();
    w->Timer1->start();
    w->Timer1_Timer();
    EXPECT_FALSE(w->Timer1->isActive());
  }
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.messages(), (Requests{"0048", "0002"}));
  const Requests sent = rig.requestsSince(mark);
  ASSERT_NE(std::find(sent.begin(), sent.end(), c.refused), sent.end());
  EXPECT_EQ(test::After(sent, c.refused), c.afterRefused);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, DooutFailure,
    ::testing::Values(
        // Before the mode select: closing sends nothing.
        FailureCase{5, "9A0D1EA5", true, {}},
        FailureCase{1, "9A010004", true, {}},
        // The count read: the mode is held, so the leave sequence runs (no words known yet).
        FailureCase{5, "9B0C", true, kLeaveTail},
        FailureCase{3, "9B0C", true, test::Concat({"9A0E00000000", "9A0F00000000"}, kLeaveTail)},
        FailureCase{7, "9B0D", true, test::Concat({"9F1000000000"}, kLeaveTail)},
        // A poll read, a point write and a word write.
        FailureCase{2, "9E12", false, {"9A0E00000000", "9A051EA5", "9A061EA5", "9A071EA5", "9A010000"}},
        FailureCase{1, "9F110001", false, test::Concat({"9A0E00000000", "9A0F00000000"}, kLeaveTail)},
        FailureCase{9, "9F1000000002", false, test::Concat({"9F1000000000"}, kLeaveTail)},
        // The state read at the end of the tick.
        FailureCase{6, "9B02", false, test::Concat({"9F1000000000"}, kLeaveTail)}),
    test::CaseName());

TEST(DooutExit, FailedLeaveStepEndsTheSequence) {
  TestOpRig rig(5);
  QPointer<doout_frm> w = rig.open<doout_frm>("doout_frm");
  ASSERT_TRUE(w);
  rig.boxes.clear();
  // The leave is refused on purpose: the amplifier stays in mode 4.
  rig.restExpected = false;
  rig.model().refused = {"9A061EA5"};
  const std::size_t mark = rig.mark();
  rig.button(w, "Command3D1")->click();
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.requestsSince(mark), test::Concat({"9F1000000000", "9A051EA5"}, test::Refused("9A061EA5")));
  EXPECT_EQ(rig.messages(), Requests{"0002"});
}

// The amplifier leaving the mode by itself closes the window, with "0054" on some kinds;
// the leave sequence still runs.
struct LeftCase {
  int kind;
  bool message;
  Requests leave;
};

class DooutLeftByItself : public ::testing::TestWithParam<LeftCase> {};

TEST_P(DooutLeftByItself, ClosesAndLeaves) {
  const LeftCase& c = GetParam();
  TestOpRig rig(c.kind);
  QPointer<doout_frm> w = rig.open<doout_frm>("doout_frm");
  ASSERT_TRUE(w);
  w->Timer1_Timer();
  ASSERT_TRUE(w);
  rig.boxes.clear();
  rig.model().leaveByItself();
  w->Timer1->start();
  bool timerStoppedBeforeMessage = false;
  rig.boxes.whileShown = [&](const MessageBoxRequest&) { timerStoppedBeforeMessage = !w->Timer1->isActive(); };
  const std::size_t mark = rig.mark();
  w->Timer1_Timer();
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.messages(), c.message ? Requests{"0054"} : Requests{});
  if (c.message) {
    EXPECT_TRUE(timerStoppedBeforeMessage);
  }
  const Requests sent = rig.requestsSince(mark);
  EXPECT_EQ(Last(sent, c.leave.size() + kLeaveTail.size()), test::Concat(c.leave, kLeaveTail));
}

INSTANTIATE_TEST_SUITE_P(Cases, DooutLeftByItself,
                         ::testing::Values(LeftCase{5, true, {"9F1000000000"}}, LeftCase{9, true, {"9F1000000000"}},
                                           LeftCase{4, true, {"9A0E00000000"}},
                                           LeftCase{6, false, {"9F1000000000"}},
                                           LeftCase{8, false, {"9A0E00000000", "9A0F00000000"}}),
                         test::CaseName());

// A new alarm seen by a poll or a write closes the window after the alarm notice, and the
// leave sequence runs.
struct AlarmCase {
  int kind;
  const char* pendingWrite;  // the write a pending request would send; "" for none
  Requests leave;
};

class DooutAlarm : public ::testing::TestWithParam<AlarmCase> {};

TEST_P(DooutAlarm, OnsetClosesAndLeaves) {
  const AlarmCase& c = GetParam();
  TestOpRig rig(c.kind);
  QPointer<doout_frm> w = rig.open<doout_frm>("doout_frm");
  ASSERT_TRUE(w);
  w->Timer1_Timer();  // "A": the watch knows the amplifier was free of alarms
  ASSERT_TRUE(w);
  rig.boxes.clear();
  if (*c.pendingWrite) {
    Select(rig, w, 0);
    Press(rig, w, true);
  }
  // The alarm arises with the first output read of the tick; the read itself passes.
  rig.amp->raiseAlarm("16");
  w->Timer1->start();
  const std::size_t mark = rig.mark();
  w->Timer1_Timer();
  EXPECT_FALSE(w->Timer1->isActive());
  rig.flush();
  EXPECT_FALSE(w);
  EXPECT_EQ(rig.messages(), Requests{"0004"});
  const Requests sent = rig.requestsSince(mark);
  EXPECT_EQ(sent.front(), "9E10");
  // Nothing is written once the onset is seen, and the mode is left.
  if (*c.pendingWrite) {
    EXPECT_EQ(std::find(sent.begin(), sent.end(), c.pendingWrite), sent.end());
  }
  EXPECT_EQ(Last(sent, c.leave.size() + kLeaveTail.size()), test::Concat(c.leave, kLeaveTail));
  EXPECT_EQ(rig.model().mode, 0);
}

INSTANTIATE_TEST_SUITE_P(Cases, DooutAlarm,
                         ::testing::Values(AlarmCase{1, "", {"9A0E00000000", "9A0F00000000"}},
                                           AlarmCase{5, "9F1000000001", {"9F1000000000"}}),
                         test::CaseName());

}  // namespace
}  // namespace tavrin
