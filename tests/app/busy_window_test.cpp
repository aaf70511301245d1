// A second request that arrives while a window waits in a loop of its own that keeps the
// user interface alive (the waveform window's sampling and read-back, a step program's move
// and TIM waits): each request either waits for the handler or acts at once. None is
// dropped, asks a question twice, makes a second window or touches freed memory.
#include <gtest/gtest.h>

#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <functional>
#include <string>
#include <tuple>
#include <vector>

#include "graphs/graph_frm.h"
#include "graphs/graphsel_frm.h"
#include "graphs/trigger_frm.h"
#include "programs/prgope_frm.h"
#include "platform/data_files.h"
#include "programs/step_program.h"
#include "tests/app/busy_window_rig.h"
#include "tools/ampsim/graphs_model.h"
#include "tools/ampsim/step_programs_model.h"
#include "tools/ampsim/test_operation_model.h"

namespace tavrin {
namespace {

using test::BusyWindowRig;
using test::MenuItem;
using test::Second;

struct BusyCase {
  const char* name;
  int kind;
  // Opens the window, makes it ready and says when the second request fires.
  std::function<void(BusyWindowRig&)> prepare;
  // Starts the wait, as a click of the window's button.
  std::function<void(BusyWindowRig&)> start;
  // What the wait did with the data it shares, checked once all is done (may be empty).
  std::function<void(BusyWindowRig&)> check;
};

// ------------------------------------------------------------------ the waveform window

void ChooseChannelsAndNoTrigger(BusyWindowRig& rig, graph_frm* w) {
  // Each dialog fills its lists on its first activation.
  rig.modal.script = [](QDialog* d) {
    QApplication::processEvents();
    auto* dialog = dynamic_cast<graphsel_frm*>(d);
    ASSERT_NE(dialog, nullptr);
    ASSERT_GT(dialog->List1->count(), 0);
    ASSERT_GT(dialog->List2->count(), 0);
    dialog->List1->clearSelection();
    dialog->List2->clearSelection();
    dialog->List2->item(0)->setSelected(true);
    dialog->List1->item(0)->setSelected(true);
    dialog->Command3D1[0]->click();
  };
  w->Command3D2[0]->click();
  rig.modal.script = [](QDialog* d) {
    QApplication::processEvents();
    auto* dialog = dynamic_cast<trigger_frm*>(d);
    ASSERT_NE(dialog, nullptr);
    dialog->List1->setCurrentRow(dialog->List1->count() - 1);
    dialog->Option3D1[0]->setChecked(true);
    dialog->Option3D2[0]->setChecked(true);
    dialog->Command3D1[0]->click();
  };
  w->Command3D2[3]->click();
  rig.modal.script = nullptr;
  rig.flush();
}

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
  auto* w = dynamic_cast<graph_frm*>(rig.waiting());
  if (!w) return;
  const GraphData& g = rig.app->state<GraphData>();
  const int reads = static_cast<int>(std::count_if(rig.amp->log.begin(), rig.amp->log.end(),
                                                   [](const ampsim::Request& r) { return r.key == "0606"; }));
  EXPECT_EQ(reads, g.SampleCount);
  EXPECT_EQ(w->Panel3D10->text().toStdString(), "");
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
  rig.openFile = rig.file("other.prg");
  test::WriteFile(rig.openFile, "SPN(2)\r\n");
  auto* w = rig.open(rig.item);
  ASSERT_NE(w, nullptr);
  test::WriteFile(rig.file("run.prg"), program);
  rig.fileDialog.next = rig.file("run.prg");
  rig.main->submenu(1, 0)->trigger();
  rig.flush();
  // The listing counts as edited: closing the window asks first.
  rig.app->state<StepProgramState>().edited = 1;
  ASSERT_TRUE(rig.messages().empty());
}

void StartRun(BusyWindowRig& rig) { rig.press(rig.waiting(), "Command3D1(0)"); }

// Whatever ended the run, the amplifier is out of test mode once the window has gone, and in
// it while the window stays.
void CheckTestMode(BusyWindowRig& rig) {
  const char mode = rig.amp->model<ampsim::StepProgramsModel>().testMode;
  if (rig.waiting()) return;
  EXPECT_EQ(mode, '0');
}

const BusyCase kBusyCases[] = {
    {"WaveformSampling", 1,
     [](BusyWindowRig& rig) {
       PrepareWaveform(rig);
       // The second status poll after the start: the amplifier is still sampling.
       rig.fireAtRequest("0604", 3);
     },
     StartSampling, CheckSamples},
    {"WaveformReadBack", 1,
     [](BusyWindowRig& rig) {
       PrepareWaveform(rig);
       rig.fireAtRequest("0606", 10);
     },
     StartSampling, CheckSamples},
    {"WaveformReadBackKind13", 13,
     [](BusyWindowRig& rig) {
       PrepareWaveform(rig);
       rig.fireAtRequest("0606", 10);
     },
     StartSampling, CheckSamples},
    {"StepMove", 1,
     [](BusyWindowRig& rig) {
       PrepareStepRun(rig, "MOV(5)\r\nSPN(1)\r\n");
       rig.amp->model<ampsim::StepProgramsModel>().movePolls = 6;
       rig.fireAtRequest("0415", 2);
     },
     StartRun, CheckTestMode},
    {"StepTim", 1,
     [](BusyWindowRig& rig) {
       PrepareStepRun(rig, "TIM(1)\r\nSPN(1)\r\n");
       rig.onRequest = [&rig](const ampsim::Request& r) {
         if (r.key == "0412") rig.clock.advance(300);
       };
       rig.fireAtRequest("0412", 2);
     },
     StartRun, CheckTestMode},
};

void PrintTo(const BusyCase& c, std::ostream* out) { *out << c.name; }

class BusyWindow : public ::testing::TestWithParam<std::tuple<BusyCase, Second>> {
 protected:
  BusyWindow() : rig(std::get<0>(GetParam()).kind) { rig.second = std::get<1>(GetParam()); }
  BusyWindowRig rig;
};

TEST_P(BusyWindow, TheSecondRequestWaitsOrActsAndIsNeverLost) {
  const BusyCase& c = std::get<0>(GetParam());
  const Second second = std::get<1>(GetParam());
  c.prepare(rig);
  if (HasFatalFailure()) return;
  c.start(rig);
  rig.flush();
  ASSERT_TRUE(rig.fired()) << "the wait never reached the moment of the second request";

  EXPECT_LE(rig.mostLoaded[rig.window], 1) << "a second instance of " << rig.window;
  if (!rig.sharingWindow.empty()) EXPECT_LE(rig.mostLoaded[rig.sharingWindow], 1);
  const int questions = rig.questionCode.empty() ? 0 : rig.asked[rig.questionCode];
  switch (second) {
    case Second::CloseKey:
    case Second::CloseKeyTwice:
    case Second::CloseKeyThenItem:
      // Closed once the handler returned, with its question asked once; the item chosen while
      // it closed made no new window.
      EXPECT_EQ(rig.waiting(), nullptr);
      EXPECT_EQ(rig.loaded(rig.window), 0);
      if (!rig.questionCode.empty()) EXPECT_EQ(questions, 1);
      break;
    case Second::SameItem:
    case Second::SharingItem:
    case Second::Open:
    case Second::SaveAs:
      EXPECT_NE(rig.waiting(), nullptr);
      EXPECT_EQ(questions, 0);
      break;
    case Second::Exit:
    case Second::ExitTwice:
      // The program ended once, after the question had its answer.
      EXPECT_EQ(rig.exits, 1);
      EXPECT_FALSE(rig.exitInsideQuestion);
      EXPECT_EQ(rig.main->windows().loadedChildCount(), 0);
      EXPECT_FALSE(rig.main->isVisible());
      if (!rig.questionCode.empty()) EXPECT_EQ(questions, 1);
      break;
  }
  if (second != Second::Exit && second != Second::ExitTwice) EXPECT_EQ(rig.exits, 0);
  if (c.check) c.check(rig);
}

INSTANTIATE_TEST_SUITE_P(Matrix, BusyWindow,
                         ::testing::Combine(::testing::ValuesIn(kBusyCases),
                                            ::testing::ValuesIn(test::EverySecond())),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "_" +
                                  test::SecondName(std::get<1>(info.param));
                         });

}  // namespace
}  // namespace tavrin
