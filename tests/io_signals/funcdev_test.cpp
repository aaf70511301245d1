// The pin function assignment windows against the simulated amplifier: the version gate,
// reading, writing, verifying, the initial assignment, and the editing by mouse.
#include "io_signals/funcdev_frm.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QPointer>

#include "io_signals/didodsp2_frm.h"
#include "io_signals/spacepin_frm.h"
#include "tests/io_signals/io_rig.h"
#include "core/helpers.h"
#include "tests/support/cases.h"

namespace tavrin {
namespace {

using test::IoRig;
using test::Strings;

const std::string kAuto = "Auto ON";

// The pin cells of the input rows as read from the sample amplifier of kind 7.
const Strings kReadInputs{"CN1B-5", "CN1B-16", "CN1B-17", "", "", "CN1B-14", "CN1A-8", "CN1B-8",
                          "CN1B-9", "CN1B-15", "", "", "CN1B-7", kAuto, "", ""};
const Strings kReadOutputs{"CN1B-19", "", "CN1B-4", "CN1B-6", "CN1A-18", "CN1B-18", "", "", "", ""};

class Assignment : public ::testing::Test {
 protected:
  explicit Assignment(int kind = 7) : rig(kind) {}
  void open(const char* name = "funcdev_frm") {
    w = rig.show<funcdev_frm>(name);
    ASSERT_TRUE(w);
  }
  Strings inputs() const {
    Strings out;
    for (std::size_t i = 0; i < w->tables().inputFunctions.size(); ++i) out.push_back(w->inputCell(static_cast<int>(i)));
    return out;
  }
  Strings outputs() const {
    Strings out;
    for (std::size_t i = 0; i < w->tables().outputFunctions.size(); ++i) out.push_back(w->outputCell(static_cast<int>(i)));
    return out;
  }
  Strings freeInputs() { return w->freePins.input.pins(); }
  Strings freeOutputs() { return w->freePins.output.pins(); }
  // The parameter writes since the log was last taken, as "<number> <value>".
  Strings writes() {
    Strings out;
    for (const auto& r : rig.amp->log)
      if (r.command == "65") out.push_back(std::to_string(r.rowOffset) + " " + r.rest.substr(4));
    rig.amp->log.clear();
    return out;
  }
  bool highlighted(std::vector<AssignmentCell*>& cells, int i) { return cells[i]->highlighted(); }
  IoRig rig;
  QPointer<funcdev_frm> w;
};

struct VersionCase {
  int kind;
  const char* window;
  std::uint16_t version;
  bool accepted;
};
class VersionGate : public ::testing::TestWithParam<VersionCase> {};
TEST_P(VersionGate, NewerAmplifiersOnly) {
  const VersionCase& c = GetParam();
  IoRig rig(c.kind);
  rig.model().version = c.version;
  QPointer<funcdev_frm> w = rig.show<funcdev_frm>(c.window);
  ASSERT_TRUE(w);
  rig.flush();
  EXPECT_EQ(bool(w), c.accepted);
  EXPECT_EQ(rig.messages(), c.accepted ? Strings{} : Strings{"0055"});
  EXPECT_EQ(rig.amp->log.size() > 1, c.accepted);  // only an accepted version reads on
}
INSTANTIATE_TEST_SUITE_P(Cases, VersionGate,
                         ::testing::Values(VersionCase{7, "funcdev_frm", 66, true},
                                           VersionCase{7, "funcdev_frm", 65, false},
                                           VersionCase{11, "funcdev_frm", 66, true},
                                           VersionCase{13, "funcdev2_frm", 68, true},
                                           VersionCase{13, "funcdev2_frm", 67, false}),
                         test::CaseName());

TEST_F(Assignment, TableThatCannotBeReadFailsTheLoadAndNothingIsSent) {
  std::remove(rig.file("dopin07.dat").c_str());
  QPointer<QWidget> opened = rig.windows.showWindow("funcdev_frm");
  rig.flush();
  EXPECT_FALSE(opened);
  ASSERT_EQ(rig.messages(), Strings{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "53");
  EXPECT_TRUE(rig.amp->log.empty());
}

TEST_F(Assignment, FirstActivationReadsTheAssignment) {
  open();
  EXPECT_EQ(w->windowTitle().toStdString(), "I/O Signal Assignment");
  EXPECT_EQ(w->Label1[0]->text().toStdString(), "SON   :Servo-on");
  EXPECT_FALSE(w->Label1[16]->isVisibleTo(w));  // rows without a function take no part
  EXPECT_EQ(w->Command3D1[6]->text().toStdString(), "Close");
  // Version, direction, the input pins (CN1A-19 is an output), the automatic-ON masks, the
  // output pins.
  EXPECT_EQ(rig.takeRequests(),
            (Strings{"61 13", "64 36", "64 3E", "64 3E", "64 3F", "64 3F", "64 40", "64 40", "64 41", "64 41",
                     "64 42", "64 3C", "64 3D", "64 43", "64 43", "64 44", "64 44", "64 45", "64 45"}));
  EXPECT_EQ(inputs(), kReadInputs);
  EXPECT_EQ(outputs(), kReadOutputs);
  EXPECT_TRUE(freeInputs().empty());
  EXPECT_EQ(freeOutputs(), Strings{"CN1A-19"});
  EXPECT_TRUE(w->Option1[1]->isChecked());
  EXPECT_EQ(w->CN1A19Direction, 1);
  EXPECT_TRUE(rig.messages().empty());
  EXPECT_EQ(rig.busy.depth, 0);
}

TEST_F(Assignment, ReadShowsTheFirstOfTwoPinsWithOneFunctionAndAutoOnOverAPin) {
  rig.model().parameters[64] = 0x0300;  // CN1B-9 carries LSN, as CN1B-17 does; CN1B-14 none
  rig.model().parameters[60] = 0x0001;  // SON is switched on automatically
  rig.model().parameters[54] = 0x0000;  // CN1A-19 is an input
  open();
  Strings expected = kReadInputs;
  expected[0] = kAuto;        // CN1B-5 neither shown nor free
  expected[2] = "CN1B-9";     // CN1B-17 neither shown nor free
  expected[5] = "";
  expected[8] = "";
  EXPECT_EQ(inputs(), expected);
  EXPECT_EQ(freeInputs(), (Strings{"CN1B-14", "CN1A-19"}));
  EXPECT_TRUE(freeOutputs().empty());
  EXPECT_TRUE(w->Option1[0]->isChecked());

  // The write gives CN1B-5, CN1B-17 and the free pins code 00.
  rig.amp->log.clear();
  w->WriteAssignment();
  EXPECT_EQ(rig.model().parameters[62], 0x0700);
  EXPECT_EQ(rig.model().parameters[64], 0x0300);
  EXPECT_EQ(rig.model().parameters[66], 0x0000);
  EXPECT_EQ(rig.model().parameters[60], 0x0001);
  EXPECT_EQ(rig.messages(), Strings{"0056"});
}

TEST_F(Assignment, WriteWritesEveryParameterAndReadsItBack) {
  open();
  rig.amp->log.clear();
  w->Command3D1_Click(2);
  EXPECT_EQ(writes(), (Strings{"54 0001", "62 0701", "62 0701", "63 0D08", "63 0D08", "64 0906", "64 0906", "65 0A02",
                               "65 0A02", "66 0300", "66 0300", "60 0000", "61 0020", "67 0503", "67 0503", "68 0406",
                               "68 0406", "69 0100", "69 0100"}));
  EXPECT_EQ(rig.messages(), Strings{"0056"});
  EXPECT_EQ(rig.busy.depth, 0);
}

TEST_F(Assignment, WriteMergesEachPinsByteAndSetsTheBrakeDigit) {
  rig.model().parameters[54] = 0x0000;  // CN1A-19 an input
  rig.model().parameters[64] = 0x0300;
  open();
  // ST1 releases CN1B-15 and takes the first free pin, CN1B-14 (low byte of parameter 64).
  w->Label1_DblClick(9);
  w->Label1_DblClick(9);
  EXPECT_EQ(w->inputCell(9), "CN1B-14");
  // CN1A-19 becomes an output and goes to the brake interlock function.
  w->Option1_Click(1);
  w->Label3_DblClick(9);
  EXPECT_EQ(w->outputCell(9), "CN1A-19");
  rig.amp->log.clear();
  w->WriteAssignment();
  const Strings written = writes();
  ASSERT_FALSE(written.empty());
  EXPECT_EQ(written[0], "54 1001");
  EXPECT_EQ(rig.model().parameters[54], 0x1001);
  EXPECT_EQ(rig.model().parameters[64], 0x030A);  // low byte: code 0A after the high byte read
  EXPECT_EQ(rig.model().parameters[65], 0x0002);  // CN1B-15 released
  EXPECT_EQ(rig.model().parameters[66], 0x0000);  // CN1B-17 (a second LSN) and CN1A-19 as input
  EXPECT_EQ(rig.model().parameters[69], 0x010A);  // CN1A-19 on the brake interlock
  EXPECT_EQ(rig.messages(), Strings{"0056"});
}

TEST_F(Assignment, ReadBackThatDiffersStopsTheWrite) {
  open();
  // The amplifier takes no new value for parameter 62.
  rig.amp->on("4603", [](ampsim::Amplifier& a, const ampsim::Request& r) {
    if (r.rowOffset != 62) a.model<ampsim::IoSignalsModel>().parameters[r.rowOffset] =
        static_cast<std::uint16_t>(std::stoul(r.rest.substr(4), nullptr, 16));
    return ampsim::Reply::Data("");
  });
  w->Label1_DblClick(0);  // SON releases CN1B-5
  rig.amp->log.clear();
  w->WriteAssignment();
  EXPECT_EQ(writes(), (Strings{"54 0001", "62 0701", "62 0700"}));
  EXPECT_EQ(rig.messages(), Strings{"0008"});
}

// The write takes every function code and automatic-ON bit before it sends anything: one
// that no parameter value can carry (a broken function file) refuses the write with the
// run-time failure, and the amplifier keeps every parameter it had.
struct BrokenFunctionCase {
  const char* name;
  const char* file;   // the function file, records of 50 bytes
  int record;         // from 1
  int offset;         // in the record: 38 the code, 44 the automatic-ON bit and default
  const char* bytes;  // put there
  bool initial;       // the initial assignment (answered OK) before the write
  const char* number; // the run-time error number shown with "0039"
};

class BrokenFunctionTable : public ::testing::TestWithParam<BrokenFunctionCase> {};

TEST_P(BrokenFunctionTable, RefusesTheWriteBeforeAnyParameter) {
  const BrokenFunctionCase& c = GetParam();
  IoRig rig(7);
  std::string table = test::ReadFile(rig.file(c.file));
  table.replace((c.record - 1) * 50 + c.offset, std::string(c.bytes).size(), c.bytes);
  test::WriteFile(rig.file(c.file), table);
  QPointer<funcdev_frm> w = rig.show<funcdev_frm>("funcdev_frm");
  ASSERT_TRUE(w);
  ASSERT_TRUE(rig.messages().empty());
  if (c.initial) {
    rig.boxes.answer(kButtonOk);
    w->Command3D1_Click(3);
    rig.boxes.clear();
  }
  const auto held = rig.model().parameters;
  rig.amp->log.clear();
  w->WriteAssignment();
  EXPECT_EQ(rig.messages(), Strings{"0039"});
  EXPECT_EQ(rig.boxes.shown[0].detail, c.number);
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_EQ(rig.model().parameters, held);
  EXPECT_EQ(rig.busy.depth, 0);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, BrokenFunctionTable,
    ::testing::Values(
        // RD sits on CN1B-19, the last pin written.
        BrokenFunctionCase{"CodeBeyondHexOnTheLastPin", "dofunc07.dat", 1, 38, "1G", false, "13"},
        // SON sits on CN1B-5, the first pin written.
        BrokenFunctionCase{"LowerCaseCodeOnTheFirstPin", "difunc07.dat", 1, 38, "1a", false, "13"},
        // RES has no automatic-ON parameter, but the initial assignment switches it on.
        BrokenFunctionCase{"AutoOnBitBeyondTheMask", "difunc07.dat", 6, 44, "16 1", true, "6"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(Assignment, ParameterMarkedNotWrittenIsNotSentAndItsReadBackDecides) {
  open();
  rig.model().attributes[63] = '8';
  rig.amp->log.clear();
  w->WriteAssignment();  // the values are unchanged: the read-back agrees
  EXPECT_EQ(rig.messages(), Strings{"0056"});
  EXPECT_EQ(std::count_if(rig.amp->log.begin(), rig.amp->log.end(),
                          [](const ampsim::Request& r) { return r.command == "65" && r.rowOffset == 63; }),
            0);
  rig.boxes.clear();
  w->Label1_DblClick(12);  // LOP releases CN1B-7 (parameter 63)
  w->WriteAssignment();
  EXPECT_EQ(rig.messages(), Strings{"0008"});
}

struct VerifyCase {
  std::map<int, std::uint16_t> amplifier;  // parameters changed after the read
  std::string detail;                      // "" for "0020"
};
class Verify : public Assignment, public ::testing::WithParamInterface<VerifyCase> {};
TEST_P(Verify, ReportsEveryDifferenceInOrder) {
  open();
  for (const auto& [number, value] : GetParam().amplifier) rig.model().parameters[number] = value;
  w->Command3D1_Click(0);
  ASSERT_EQ(rig.boxes.shown.size(), 1u);
  EXPECT_EQ(rig.boxes.shown[0].code, GetParam().detail.empty() ? "0020" : "0010");
  EXPECT_EQ(rig.boxes.shown[0].detail, GetParam().detail);
}
INSTANTIATE_TEST_SUITE_P(
    Cases, Verify,
    ::testing::Values(
        VerifyCase{{}, ""},
        // Digit 1 and digits 2-3 of the direction parameter are not compared.
        VerifyCase{{{54, 0x1F01}}, ""},
        VerifyCase{{{54, 0x0000}}, "CN1A-19"},
        VerifyCase{{{62, 0x0702}, {67, 0x0000}},
                   "CN1B-5 SON   :Servo-on, CN1A-18 INP   :In position, CN1B-4 ZSP   :Zero speed"},
        // A pin the screen has free but the amplifier gives a function.
        VerifyCase{{{69, 0x0109}}, "CN1A-19 None"},
        // CN1A-19's input byte is compared while the pin is an output as well: a write would
        // clear it.
        VerifyCase{{{66, 0x0305}}, "CN1A-19 None"},
        // Automatic ON shown but clear, and set but not shown.
        VerifyCase{{{61, 0x0000}, {60, 0x0001}},
                   "SON   :Servo-on Auto ON, TL1   :Internal torque limit selection Auto ON"},
        VerifyCase{{{54, 0x0000}, {61, 0x0000}, {68, 0x0006}},
                   "CN1A-19, TL1   :Internal torque limit selection Auto ON, CN1B-6 TLC   :Limiting torque"}),
    test::CaseName());

TEST_F(Assignment, OnlyTheDirectionDiffersAfterSwitchingIt) {
  open();
  w->Option1_Click(0);
  w->VerifyAssignment();
  ASSERT_EQ(rig.messages(), Strings{"0010"});
  EXPECT_EQ(rig.boxes.shown[0].detail, "CN1A-19");
}

TEST_F(Assignment, FailedExchangeEndsTheOperationWhereItIs) {
  open();
  rig.model().parameters[63] = 0x0000;
  rig.model().parameters[64] = 0x0000;
  rig.amp->on("4602", [](ampsim::Amplifier& a, const ampsim::Request& r) {
    if (r.rowOffset == 0x40) return ampsim::Reply::Error('C');
    const auto& m = a.model<ampsim::IoSignalsModel>();
    return ampsim::Reply::Data("0000" + tavrin::ToHex(m.parameter(r.rowOffset), 4));
  });
  w->ReadAssignment();
  EXPECT_EQ(rig.messages(), Strings{"0002"});
  EXPECT_EQ(inputs(), (Strings{"CN1B-5", "", "", "", "", "", "CN1A-8", "", "", "", "", "", "", "", "", ""}));
  EXPECT_EQ(freeInputs(), (Strings{"CN1B-7", "CN1B-8"}));
  EXPECT_EQ(rig.busy.depth, 0);
  // A verification that cannot finish shows no report.
  rig.boxes.clear();
  w->VerifyAssignment();
  EXPECT_EQ(rig.messages(), Strings{"0002"});
  // A write that fails leaves the screen as it is.
  rig.boxes.clear();
  w->WriteAssignment();
  EXPECT_EQ(rig.messages(), Strings{"0002"});
  EXPECT_EQ(w->inputCell(0), "CN1B-5");
}

TEST_F(Assignment, InitialAssignmentAfterConfirmation) {
  rig.model().parameters[62] = 0x0000;
  open();
  rig.amp->log.clear();
  rig.boxes.answer(kButtonCancel);
  w->Command3D1_Click(3);
  EXPECT_EQ(w->inputCell(0), "");
  w->Command3D1_Click(3);
  EXPECT_EQ(rig.messages(), (Strings{"0057", "0057"}));
  EXPECT_TRUE(rig.amp->log.empty());
  EXPECT_EQ(inputs(), kReadInputs);
  EXPECT_EQ(outputs(), kReadOutputs);
  EXPECT_TRUE(freeInputs().empty());
  EXPECT_EQ(freeOutputs(), Strings{"CN1A-19"});
  EXPECT_EQ(w->CN1A19Direction, 1);
  EXPECT_TRUE(w->Option1[1]->isChecked());
}

TEST(AssignmentKinds, KindThirteenInitialAssignmentMakesCN1A19AnInput) {
  IoRig rig(13);
  QPointer<funcdev_frm> w = rig.show<funcdev_frm>("funcdev2_frm");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->tables().inputFunctions.size(), 21u);
  EXPECT_TRUE(w->Label1[20]->isVisibleTo(w));
  EXPECT_EQ(w->inputCell(14), "CN1A-19");  // DOG, read from the amplifier
  w->Option1_Click(1);
  EXPECT_EQ(w->freePins.output.pins(), Strings{"CN1A-19"});
  w->SetInitialAssignment();
  EXPECT_TRUE(w->freePins.output.pins().empty());
  EXPECT_TRUE(w->freePins.input.pins().empty());
  EXPECT_EQ(w->CN1A19Direction, 0);
  EXPECT_TRUE(w->Option1[0]->isChecked());
  EXPECT_EQ(w->inputCell(14), "CN1A-19");
  EXPECT_EQ(w->inputCell(13), kAuto);
}

// Kind 13: the DI/DO display reads the pin assignment between two of the user's edits. The
// assignment window goes on from its own free pins, and Write puts on the amplifier what its
// cells show.
TEST(AssignmentKinds, TheDiDoDisplayLeavesTheAssignmentWindowsFreePinsAlone) {
  IoRig rig(13);
  rig.model().parameters[69] = 0x0600;  // CN1B-15 carries no function
  QPointer<funcdev_frm> w = rig.show<funcdev_frm>("funcdev2_frm");
  ASSERT_TRUE(w);
  const auto& functions = w->tables().inputFunctions;
  auto row = [&](const std::string& name) {
    for (std::size_t i = 0; i < functions.size(); ++i)
      if (functions[i].shortName() == name) return static_cast<int>(i);
    ADD_FAILURE() << name;
    return 0;
  };
  auto cells = [&] {
    Strings out;
    for (std::size_t i = 0; i < functions.size(); ++i) out.push_back(w->inputCell(static_cast<int>(i)));
    return out;
  };
  ASSERT_EQ(w->freePins.input.pins(), Strings{"CN1B-15"});
  w->Label1_DblClick(row("LSP"));  // releases CN1B-16
  w->Label1_DblClick(row("ST1"));  // takes CN1B-15
  ASSERT_EQ(w->inputCell(row("ST1")), "CN1B-15");
  ASSERT_EQ(w->freePins.input.pins(), Strings{"CN1B-16"});

  QPointer<didodsp2_frm> display = rig.openDisplay<didodsp2_frm>("didodsp2_frm");
  ASSERT_TRUE(display);
  EXPECT_EQ(display->freePins.input.pins(), Strings{"CN1B-15"});  // as the amplifier still has it
  display->Command3D1_Click(1);
  rig.flush();
  ASSERT_FALSE(display);
  rig.windows.focusWindow("funcdev2_frm");
  rig.flush();

  EXPECT_EQ(w->freePins.input.pins(), Strings{"CN1B-16"});
  int other = 0;
  while (!w->inputCell(other).empty() || other == row("LSP")) ++other;
  w->Label1_DblClick(other);
  EXPECT_EQ(w->inputCell(other), "CN1B-16");
  EXPECT_TRUE(w->freePins.input.pins().empty());

  const Strings shown = cells();
  w->WriteAssignment();
  w->ReadAssignment();
  EXPECT_EQ(rig.messages(), Strings{"0056"});
  EXPECT_EQ(cells(), shown);
  EXPECT_TRUE(w->freePins.input.pins().empty());
  w->VerifyAssignment();
  EXPECT_EQ(rig.messages(), (Strings{"0056", "0020"}));
}

TEST(AssignmentKinds, KindElevenCannotChooseTheDirectionButShowsIt) {
  IoRig rig(11);
  QPointer<funcdev_frm> w = rig.show<funcdev_frm>("funcdev_frm");
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->Frame1->isEnabled());
  EXPECT_FALSE(w->Option1[0]->isEnabled());
  EXPECT_TRUE(w->Option1[1]->isChecked());
  rig.model().parameters[54] = 0x0000;
  w->ReadAssignment();
  EXPECT_TRUE(w->Option1[0]->isChecked());
}

TEST(AssignmentKinds, DirectionThatNoOptionStandsForIsKeptAsRead) {
  IoRig rig(7);
  rig.model().parameters[54] = 0x0102;
  QPointer<funcdev_frm> w = rig.show<funcdev_frm>("funcdev_frm");
  ASSERT_TRUE(w);
  EXPECT_FALSE(w->Option1[0]->isChecked());
  EXPECT_FALSE(w->Option1[1]->isChecked());
  EXPECT_TRUE(w->freePins.output.pins().empty());  // CN1A-19 is on neither side
  w->VerifyAssignment();
  EXPECT_EQ(rig.messages(), Strings{"0020"});
  w->WriteAssignment();
  EXPECT_EQ(rig.model().parameters[54], 0x0102);
}

// ---- editing by mouse ----

TEST_F(Assignment, DoubleClickOnANameReleasesOrTakesAPin) {
  open();
  w->Label1_DblClick(0);  // SON releases CN1B-5
  EXPECT_EQ(w->inputCell(0), "");
  EXPECT_EQ(freeInputs(), Strings{"CN1B-5"});
  w->Label1_DblClick(1);  // LSP releases CN1B-16 to the end of the list
  EXPECT_EQ(freeInputs(), (Strings{"CN1B-5", "CN1B-16"}));
  w->Label1_DblClick(3);  // TL takes the first free pin
  EXPECT_EQ(w->inputCell(3), "CN1B-5");
  EXPECT_EQ(freeInputs(), Strings{"CN1B-16"});
  w->Label1_DblClick(4);
  w->Label1_DblClick(10);  // the list is empty: ST2 stays without a pin
  EXPECT_EQ(w->inputCell(10), "");
  w->Label1_DblClick(13);  // TL1 is switched on automatically: nothing changes
  EXPECT_EQ(w->inputCell(13), kAuto);
  w->Label3_DblClick(1);  // SA takes CN1A-19, the free output pin
  EXPECT_EQ(w->outputCell(1), "CN1A-19");
  w->Label1_DblClick(30);  // no such row
  EXPECT_TRUE(rig.messages().empty());
}

TEST_F(Assignment, DoubleClickOnAPinCellSwitchesAutomaticOn) {
  open();
  w->Label2_DblClick(13);  // TL1 off
  EXPECT_EQ(w->inputCell(13), "");
  w->Label2_DblClick(0);  // SON on: its pin goes to the end of the free list
  EXPECT_EQ(w->inputCell(0), kAuto);
  EXPECT_EQ(freeInputs(), Strings{"CN1B-5"});
  w->Label2_DblClick(5);  // RES cannot be switched on automatically
  EXPECT_EQ(rig.messages(), Strings{"0058"});
  EXPECT_EQ(w->inputCell(5), "CN1B-14");
  w->Label2_DblClick(3);  // TL without a pin
  EXPECT_EQ(w->inputCell(3), kAuto);
  EXPECT_EQ(freeInputs(), Strings{"CN1B-5"});
}

TEST_F(Assignment, DragExchangesTwoPinsAndHighlightsTheSourceMeanwhile) {
  open();
  w->Label2_MouseMove(0);  // over SON's CN1B-5
  ASSERT_TRUE(w->Label2_MouseDown(0));
  w->Label2_DragOver(0, "Label2", false);
  EXPECT_FALSE(highlighted(w->Label2, 0));
  w->Label2_DragOver(0, "Label2", true);  // the drag leaves the source cell
  EXPECT_TRUE(highlighted(w->Label2, 0));
  EXPECT_EQ(w->InputDrag.active, 1);
  w->Label2_DragDrop(1, "Label2");  // onto LSP's CN1B-16
  EXPECT_EQ(w->inputCell(0), "CN1B-16");
  EXPECT_EQ(w->inputCell(1), "CN1B-5");
  EXPECT_FALSE(highlighted(w->Label2, 0));
  EXPECT_EQ(w->InputDrag.active, 0);
  EXPECT_TRUE(freeInputs().empty());

  // Onto an empty cell: the pin moves.
  w->Label4_MouseMove(0);
  ASSERT_TRUE(w->Label4_MouseDown(0));
  w->Label4_DragOver(2, "Label4", true);
  w->Label4_DragDrop(1, "Label4");
  EXPECT_EQ(w->outputCell(0), "");
  EXPECT_EQ(w->outputCell(1), "CN1B-19");
  EXPECT_FALSE(highlighted(w->Label4, 0));
}

TEST_F(Assignment, DropOnAnAutoOnCellPassesTheMarkToTheSource) {
  open();
  // SON (may be switched on automatically) drops its pin on TL1's mark.
  w->Label2_MouseMove(0);
  w->Label2_DragOver(0, "Label2", true);
  w->Label2_DragDrop(13, "Label2");
  EXPECT_EQ(w->inputCell(13), "CN1B-5");
  EXPECT_EQ(w->inputCell(0), kAuto);
  // RES may not: "0058" and it is left without automatic ON.
  w->Label2_DblClick(13);  // TL1 on again, its pin to the free list
  w->Label2_MouseMove(5);
  w->Label2_DragOver(5, "Label2", true);
  w->Label2_DragDrop(13, "Label2");
  EXPECT_EQ(rig.messages(), Strings{"0058"});
  EXPECT_EQ(w->inputCell(13), "CN1B-14");
  EXPECT_EQ(w->inputCell(5), "");
  EXPECT_FALSE(highlighted(w->Label2, 5));
}

TEST_F(Assignment, DragsThatChangeNothing) {
  open();
  // Empty and automatic-ON cells start no drag.
  EXPECT_FALSE(w->Label2_MouseDown(3));
  EXPECT_FALSE(w->Label2_MouseDown(13));
  EXPECT_FALSE(w->Label4_MouseDown(1));
  // A pin of the other side is not taken.
  w->Label2_MouseMove(0);
  w->Label2_DragOver(0, "Label2", true);
  w->Label4_DragDrop(0, "Label2");
  EXPECT_EQ(w->outputCell(0), "CN1B-19");
  EXPECT_TRUE(highlighted(w->Label2, 0));
  // A drop on the window ends the highlight.
  w->Form_DragDrop();
  EXPECT_FALSE(highlighted(w->Label2, 0));
  // A drop on the source itself keeps it until the mouse next moves over a pin cell.
  w->Label2_MouseMove(1);
  w->Label2_DragOver(1, "Label2", true);
  w->Label2_DragDrop(1, "Label2");
  EXPECT_EQ(w->inputCell(1), "CN1B-16");
  EXPECT_TRUE(highlighted(w->Label2, 1));
  w->Label2_MouseMove(2);
  EXPECT_FALSE(highlighted(w->Label2, 1));
  EXPECT_EQ(w->InputDrag.index, 1);  // that movement only ended the highlight
  w->Label2_MouseMove(2);
  EXPECT_EQ(w->InputDrag.index, 2);
  EXPECT_EQ(inputs(), kReadInputs);
  EXPECT_EQ(outputs(), kReadOutputs);
}

TEST_F(Assignment, DirectionOptionsMoveCN1A19BetweenTheSides) {
  open();
  w->Label3_DblClick(6);  // WNG takes CN1A-19
  ASSERT_EQ(w->outputCell(6), "CN1A-19");
  w->Option1_Click(1);  // already selected: nothing
  EXPECT_EQ(w->outputCell(6), "CN1A-19");
  w->Option1_Click(0);
  EXPECT_EQ(w->outputCell(6), "");
  EXPECT_EQ(freeInputs(), Strings{"CN1A-19"});
  EXPECT_TRUE(freeOutputs().empty());
  EXPECT_TRUE(w->Option1[0]->isChecked());
  w->Label1_DblClick(3);  // TL takes it as an input
  w->Option1_Click(1);
  EXPECT_EQ(w->inputCell(3), "");
  EXPECT_EQ(freeOutputs(), Strings{"CN1A-19"});
  w->Option1_Click(0);  // back to the free input list, not onto a function
  EXPECT_EQ(freeInputs(), Strings{"CN1A-19"});
  EXPECT_EQ(w->inputCell(3), "");
  // Selecting by Read leaves the lists as they are.
  EXPECT_EQ(w->CN1A19Direction, 0);
}

TEST(AssignmentKinds, KindThirteenTakesOutputPinsBySingleClick) {
  IoRig rig(13);
  QPointer<funcdev_frm> w = rig.show<funcdev_frm>("funcdev2_frm");
  ASSERT_TRUE(w);
  EXPECT_EQ(w->outputCell(0), "CN1B-19");
  w->Label3_Click(0);
  EXPECT_EQ(w->outputCell(0), "");
  EXPECT_EQ(w->freePins.output.pins(), Strings{"CN1B-19"});
  w->Label3_Click(1);
  EXPECT_EQ(w->outputCell(1), "CN1B-19");
}

TEST_F(Assignment, FreePinButtonShowsTheListsModally) {
  open();
  w->Label1_DblClick(0);
  w->Label1_DblClick(1);
  Strings shown;
  rig.modal.script = [&](QDialog* d) {
    auto* dialog = qobject_cast<spacepin_frm*>(d);
    ASSERT_TRUE(dialog);
    for (QLabel* l : dialog->Label1) shown.push_back(l->text().toStdString());
    shown.push_back("|");
    for (QLabel* l : dialog->Label2) shown.push_back(l->text().toStdString());
    dialog->Command3D1->click();
  };
  w->Command3D1_Click(4);
  EXPECT_EQ(rig.modal.runs, 1);
  EXPECT_EQ(shown, (Strings{"CN1B-5", "CN1B-16", "", "", "", "", "", "", "", "", "|", "CN1A-19", "", "", "", "", "",
                            "", "", "", ""}));
  w->Command3D1_Click(5);
  ASSERT_EQ(rig.help.calls.size(), 1u);
  EXPECT_EQ(rig.help.calls[0].second, 730);
  w->Command3D1_Click(6);
  rig.flush();
  EXPECT_FALSE(w);
}

}  // namespace
}  // namespace tavrin
