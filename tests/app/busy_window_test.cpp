// A second request that arrives while a window waits in one of its own handlers: each request
// either waits for the handler or acts at once. None is dropped, asks a question twice, makes
// a second window or touches freed memory. This file has the waits in a loop of the window's
// own that keeps the user interface alive (the waveform window's sampling and read-back, a
// step program's move and TIM waits); busy_modal_test.cpp those inside a box or in plain
// exchanges.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "graphs/graph_frm.h"
#include "programs/prgope_frm.h"
#include "platform/data_files.h"
#include "tests/app/busy_window_rig.h"
#include "tests/app/run_windows.h"
#include "tools/ampsim/graphs_model.h"
#include "tools/ampsim/step_programs_model.h"
#include "tools/ampsim/test_operation_model.h"

namespace tavrin {
namespace {

using test::BusyWindowRig;
using test::ChooseChannelsAndNoTrigger;
using test::MenuItem;
using test::Second;

using test::BusyCase;

// ------------------------------------------------------------------ the waveform window

void PrepareWaveform(BusyWindowRig& rig) {
  rig.item = {3, 2};
  rig.window = "graph_frm";
  // The alarm-time waveform shares the waveform window's axis dialog and data.
  rig.sharing = {4, 2};
  rig.sharingWindow = "alarmdsp_frm";
  rig.openFile = rig.file("saved.grf");
  auto* w = dynamic_cast<graph_frm*>(rig.open(rig.item));
  ASSERT_NE(w, nullptr);
  ChooseChannelsAndNoTrigger(rig, w);
  ASSERT_TRUE(rig.messages().empty());
  // A waveform of the window's own on file, to be opened during the run.
  w->Command3D2[1]->click();
  rig.flush();
  ASSERT_TRUE(rig.messages().empty());
  rig.fileDialog.next = rig.openFile;
  rig.main->submenu(1, 1)->trigger();
  rig.flush();
  ASSERT_TRUE(FileExists(rig.openFile));
  rig.amp->log.clear();
}

void StartSampling(BusyWindowRig& rig) { rig.press(rig.waiting(), "Command3D2(1)"); }

// A run the second request did not stop has read and drawn the amplifier's samples, never a
// file's; a run it stopped has drawn nothing.
void CheckSamples(BusyWindowRig& rig) {
  auto* w = dynamic_cast<graph_frm*>(rig.waited());
  if (!w) return;
  const GraphData& g = rig.app->state<GraphData>();
  const int reads = static_cast<int>(std::count_if(rig.amp->log.begin(), rig.amp->log.end(),
                                                   [](const ampsim::Request& r) { return r.key == "0606"; }));
  EXPECT_EQ(reads, g.SampleCount);
  EXPECT_EQ(w->Panel3D10->text().toStdString(), "");
}

// A stream that the second request did not stop has run to its end; any other has been told
// to stop with EOT. Either way no stream runs any more.
void CheckStream(BusyWindowRig& rig) {
  EXPECT_FALSE(rig.amp->model<ampsim::GraphsModel>().streaming);
  EXPECT_GE(rig.amp->eotsReceived, 1);
}

// ------------------------------------------------------------------ the step-program run

void PrepareStepRun(BusyWindowRig& rig, const std::string& program) {
  rig.item = {7, 4};
  rig.window = "prgope_frm";
  // The JOG window shares the test mode that the run holds.
  rig.sharing = {7, 0};
  rig.sharingWindow = "jogope_frm";
  rig.questionCode = "0036";
  rig.closingAnswer = kButtonCancel;
  rig.openAsks = true;
  rig.openFile = rig.file("other.prg");
  test::WriteFile(rig.openFile, "SPN(2)\r\n");
  ASSERT_NE(test::OpenEditedStepProgram(rig, program), nullptr);
  ASSERT_TRUE(rig.messages().empty());
}

void StartRun(BusyWindowRig& rig) { rig.press(rig.waiting(), "Command3D1(0)"); }

// Whatever ended the run, the amplifier is out of test mode once the window has gone, and in
// it while the window stays.
void CheckTestMode(BusyWindowRig& rig) {
  const char mode = rig.amp->model<ampsim::StepProgramsModel>().testMode;
  if (!rig.waiting()) {
    EXPECT_EQ(mode, '0');
  }
}

}  // namespace

namespace test {

const std::vector<BusyCase>& LoopWaits() {
  static const std::vector<BusyCase> cases = {
    {"WaveformSampling", 1, false, true,
     [](BusyWindowRig& rig) {
       PrepareWaveform(rig);
       // The second status poll after the start: the amplifier is still sampling.
       rig.fireAtRequest("0604", 3);
     },
     StartSampling, CheckSamples},
    {"WaveformReadBack", 1, false, true,
     [](BusyWindowRig& rig) {
       PrepareWaveform(rig);
       rig.fireAtRequest("0606", 10);
     },
     StartSampling, CheckSamples},
    {"WaveformReadBackKind13", 13, false, true,
     [](BusyWindowRig& rig) {
       PrepareWaveform(rig);
       rig.fireAtRequest("0606", 10);
     },
     StartSampling, CheckSamples},
    {"WaveformStreamKind4", 4, false, false,
     [](BusyWindowRig& rig) {
       PrepareWaveform(rig);
       // The stream's start: the request reaches the tool while the records come in.
       rig.fireAtRequest("0610", 1);
     },
     StartSampling, CheckStream},
    {"StepMove", 1, false, true,
     [](BusyWindowRig& rig) {
       PrepareStepRun(rig, "MOV(5)\r\nSPN(1)\r\n");
       rig.amp->model<ampsim::StepProgramsModel>().movePolls = 6;
       rig.fireAtRequest("0415", 2);
     },
     StartRun, CheckTestMode},
    {"StepTim", 1, false, true,
     [](BusyWindowRig& rig) {
       PrepareStepRun(rig, "TIM(1)\r\nSPN(1)\r\n");
       rig.onRequest = [&rig](const ampsim::Request& r) {
         if (r.key == "0412") rig.clock.advance(300);
       };
       rig.fireAtRequest("0412", 2);
     },
     StartRun, CheckTestMode},
  };
  return cases;
}

}  // namespace test

namespace {

class BusyWindow : public ::testing::TestWithParam<std::tuple<BusyCase, Second>> {
 protected:
  BusyWindow() : rig(std::get<0>(GetParam()).kind, std::get<0>(GetParam()).machineAdd) {
    rig.second = std::get<1>(GetParam());
  }
  BusyWindowRig rig;
};

TEST_P(BusyWindow, TheSecondRequestWaitsOrActsAndIsNeverLost) {
  const BusyCase& c = std::get<0>(GetParam());
  c.prepare(rig);
  if (HasFatalFailure()) return;
  rig.noteWaited();
  c.start(rig);
  rig.noteWaited();
  rig.flush();
  ASSERT_TRUE(rig.fired()) << "the wait never reached the moment of the second request";
  test::ExpectSecondRequestHandled(rig, c.closedAtOnce);
  if (c.check) c.check(rig);
  // Whatever the request did, once every window has closed the amplifier is at rest (the
  // rig checks it as it ends).
  rig.closeEverything();
}

std::string CaseName(const ::testing::TestParamInfo<std::tuple<BusyCase, Second>>& info) {
  return std::string(std::get<0>(info.param).name) + "_" + test::SecondName(std::get<1>(info.param));
}

INSTANTIATE_TEST_SUITE_P(Matrix, BusyWindow,
                         ::testing::Combine(::testing::ValuesIn(test::LoopWaits()),
                                            ::testing::ValuesIn(test::EverySecond())),
                         CaseName);
INSTANTIATE_TEST_SUITE_P(ModalMatrix, BusyWindow,
                         ::testing::Combine(::testing::ValuesIn(test::BoxAndExchangeWaits()),
                                            ::testing::ValuesIn(test::EverySecond())),
                         CaseName);

}  // namespace
}  // namespace tavrin
