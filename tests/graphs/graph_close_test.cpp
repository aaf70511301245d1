// Every way of closing the waveform window leaves the amplifier as the window's own buttons do,
// whatever the window is doing when the close arrives: a run under way is stopped as by its
// stop button (a polled run's stop request, a stream's EOT), and a window that has started a
// sampling sends its close button's cancel. Nothing goes out inside another exchange's message
// box, nothing is skipped, and the amplifier is at rest once the window has gone.
#include <gtest/gtest.h>

#include <QAction>
#include <QMdiSubWindow>
#include <QPointer>
#include <QTimer>
#include <functional>
#include <limits>
#include <string>
#include <vector>

#include "core/amplifier_holds.h"
#include "tests/graphs/graph_rig.h"
#include "tests/support/user_input.h"

namespace tavrin {
namespace {

// What the window is doing when the close arrives.
enum class Moment {
  BeforeStart,      // loaded, never started
  AfterRun,         // a run has read and drawn its samples
  AfterFailedPoll,  // a run ended by a failed status poll after its start: the sampling is armed
  Polling,          // a polled run waits for the amplifier to finish sampling
  InPollBox,        // inside the reply check's box of a failed status poll after the start
  InSetUpBox,       // inside the alarm notice of the run's first set-up request, which succeeded
  ReadingBack,      // the samples are being read back
  Streaming,        // a kind-4 stream is under way
};

enum class Way { CloseKey, CloseKeyTwice, Exit, CloseButton };

void PrintTo(Moment m, std::ostream* out) {
  static const char* names[] = {"BeforeStart", "AfterRun",  "AfterFailedPoll", "Polling",
                                "InPollBox",   "InSetUpBox", "ReadingBack",    "Streaming"};
  *out << names[static_cast<int>(m)];
}
void PrintTo(Way w, std::ostream* out) {
  static const char* names[] = {"CloseKey", "CloseKeyTwice", "Exit", "CloseButton"};
  *out << names[static_cast<int>(w)];
}

struct CloseCase {
  int kind;
  Moment moment;
  Way way;
  // What reaches the amplifier from the close on: request keys, and "EOT".
  std::vector<std::string> frames;
  // How many of them went out before the run had returned: at once, rather than owed.
  int atOnce;
};

void PrintTo(const CloseCase& c, std::ostream* out) {
  *out << "kind " << c.kind << ", " << ::testing::PrintToString(c.moment) << ", " << ::testing::PrintToString(c.way);
}

bool DuringARun(Moment m) {
  return m != Moment::BeforeStart && m != Moment::AfterRun && m != Moment::AfterFailedPoll;
}

std::vector<CloseCase> Cases() {
  struct Row {
    int kind;
    Moment moment;
    std::vector<Way> ways;
    std::vector<std::string> frames;
    int atOnce;
  };
  const std::vector<Row> rows = {
      {1, Moment::BeforeStart, {Way::CloseKey, Way::Exit, Way::CloseButton}, {}, 0},
      {1, Moment::AfterRun, {Way::CloseKey, Way::CloseKeyTwice, Way::Exit, Way::CloseButton}, {"0608"}, 0},
      {4, Moment::AfterRun, {Way::CloseKey, Way::Exit, Way::CloseButton}, {}, 0},
      {13, Moment::AfterRun, {Way::CloseKey}, {"0608"}, 0},
      {5, Moment::AfterFailedPoll, {Way::CloseKey, Way::Exit, Way::CloseButton}, {"0608"}, 0},
      {1, Moment::Polling, {Way::CloseKey, Way::CloseKeyTwice, Way::Exit}, {"0607", "0608"}, 1},
      {1, Moment::InPollBox, {Way::CloseKey, Way::CloseKeyTwice, Way::Exit}, {"0607", "0608"}, 0},
      {1, Moment::InSetUpBox, {Way::CloseKey, Way::Exit}, {"0607", "0608"}, 0},
      {4, Moment::InSetUpBox, {Way::CloseKey, Way::Exit}, {}, 0},
      {1, Moment::ReadingBack, {Way::CloseKey, Way::Exit}, {"0607", "0608"}, 1},
      {13, Moment::ReadingBack, {Way::CloseKey}, {"0607", "0608"}, 1},
      {4, Moment::Streaming, {Way::CloseKey, Way::CloseKeyTwice, Way::Exit}, {"EOT"}, 1},
  };
  std::vector<CloseCase> cases;
  for (const Row& r : rows)
    for (Way w : r.ways) cases.push_back({r.kind, r.moment, w, r.frames, r.atOnce});
  return cases;
}

// The waveform window under the real main window, with every frame the tool writes recorded
// in order, and whether a message box was open as it went out.
class CloseRig : public test::GraphMainWindowRig {
 public:
  explicit CloseRig(int kind, int station = 0) : GraphMainWindowRig(kind, station) {
    if (KindProfile(kind).streamsWaveform()) useStreamingPort();
    main->exitProgram = [this] { ++exits; };
    auto forward = line().peer;
    line().peer = [this, forward](const std::string& bytes) {
      const bool inBox = boxes.openCount() > 0;
      if (bytes == std::string(1, '\x04')) frames.push_back({"EOT", inBox});
      const std::size_t before = amp->log.size();
      forward(bytes);
      for (std::size_t i = before; i < amp->log.size(); ++i) {
        frames.push_back({amp->log[i].key, inBox});
        if (onRequest) onRequest(amp->log[i]);
      }
    };
  }
  struct Frame {
    std::string what;
    bool inBox;
  };
  int count(const std::string& what) const {
    int n = 0;
    for (const Frame& f : frames) n += f.what == what;
    return n;
  }
  static void flush() {
    for (int i = 0; i < 5; ++i) {
      QApplication::processEvents();
      QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
  }

  std::vector<Frame> frames;
  std::function<void(const ampsim::Request&)> onRequest;
  int exits = 0;
};

// One analog and one digital channel, no trigger, a span of 500 ms.
void Choose(CloseRig& rig, graph_frm* w) {
  GraphData& g = rig.app->state<GraphData>();
  g.GraphAnalogCodes = {"80", ""};
  g.GraphAnalogIndex = {"00", ""};
  g.GraphDigitalCodes = {"00", "01", "02", "03"};
  g.TriggerCode = "FF";
  g.TriggerBit = 0;
  g.Ch1Range = 3000;
  g.GraphTimeSpan = 500;
  w->SetGraphAxisLabels();
  SetCaption(w->Panel3D12[1], "");
}

class CloseWaveformWindow : public ::testing::TestWithParam<CloseCase> {};

TEST_P(CloseWaveformWindow, SendsWhatItsStopAndCloseButtonsSend) {
  const CloseCase& c = GetParam();
  CloseRig rig(c.kind);
  graph_frm* w = rig.openWaveformWindow();
  ASSERT_NE(w, nullptr);
  Choose(rig, w);
  const AmplifierHolds& holds = rig.app->state<AmplifierHolds>();

  constexpr std::size_t kNone = std::numeric_limits<std::size_t>::max();
  std::size_t closedAt = kNone;
  bool heldAtClose = false;
  // Settings > Station, offered by the station kinds.
  QAction* station = rig.main->submenu(2, 1);
  bool stationAtClose = false;
  QPointer<QMdiSubWindow> frame = w->frame();
  auto close = [&] {
    if (closedAt != kNone) return;
    closedAt = rig.frames.size();
    heldAtClose = holds.any();
    stationAtClose = station->isEnabled();
    switch (c.way) {
      case Way::CloseKey: frame->close(); break;
      case Way::CloseKeyTwice:
        frame->close();
        QTimer::singleShot(0, rig.main.get(), [frame] {
          if (frame) frame->close();
        });
        break;
      case Way::Exit: rig.main->submenu(1, 3)->trigger(); break;
      case Way::CloseButton: test::ClickAsUser(w->Command3D2[4]); break;
    }
  };
  // A close inside a box: the box stays open a moment longer, as a user's box does.
  auto closeInBox = [&](const std::string& code) {
    rig.boxes.whileShown = [&, code](const MessageBoxRequest& box) {
      if (box.code != code) return;
      close();
      for (int i = 0; i < 3; ++i) QApplication::processEvents();
    };
  };
  // A close from the event loop once the run has come this far.
  QTimer probe;
  auto closeWhen = [&](std::function<bool()> reached) {
    QObject::connect(&probe, &QTimer::timeout, [&, reached] {
      if (reached()) close();
    });
    probe.start(0);
  };
  auto failThePollAfterTheStart = [&] {
    rig.onRequest = [&](const ampsim::Request& r) {
      if (r.key == "0605") rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');
    };
  };

  switch (c.moment) {
    case Moment::BeforeStart:
    case Moment::AfterRun: break;
    case Moment::AfterFailedPoll: failThePollAfterTheStart(); break;
    case Moment::Polling:
      // The amplifier keeps sampling until it is told to stop.
      rig.model().statusesAfterStart.assign(1000, 2);
      closeWhen([&] { return rig.count("0604") >= 3; });
      break;
    case Moment::InPollBox:
      failThePollAfterTheStart();
      closeInBox("0002");
      break;
    case Moment::InSetUpBox:
      // The alarm arises just before the channel set-up: its reply carries the notice.
      if (KindProfile(c.kind).streamsWaveform()) rig.amp->raiseAlarm("10");
      else
        rig.onRequest = [&](const ampsim::Request& r) {
          if (r.key == "0604") rig.amp->raiseAlarm("10");
        };
      closeInBox("0004");
      break;
    case Moment::ReadingBack: closeWhen([&] { return rig.count("0606") >= 10; }); break;
    case Moment::Streaming: closeWhen([&] { return rig.model().streamRecords >= 40; }); break;
  }

  std::size_t afterRun = 0;
  if (c.moment != Moment::BeforeStart) {
    test::ClickAsUser(w->Command3D2[1]);
    afterRun = rig.frames.size();
    probe.stop();
    CloseRig::flush();
  }
  switch (c.moment) {
    case Moment::AfterRun: {
      const GraphData& g = rig.app->state<GraphData>();
      ASSERT_TRUE(g.GraphCh1Data[g.SampleCount - 1].has_value());
      [[fallthrough]];
    }
    case Moment::BeforeStart:
      ASSERT_TRUE(rig.messages().empty());
      close();
      break;
    case Moment::AfterFailedPoll:
      ASSERT_EQ(rig.messages(), std::vector<std::string>{"0002"});
      ASSERT_EQ(rig.amp->unrest(), "sampling armed");
      close();
      break;
    default: break;
  }
  CloseRig::flush();

  ASSERT_NE(closedAt, kNone) << "the run never reached the moment of the close";
  std::vector<std::string> sent;
  int atOnce = 0;
  for (std::size_t i = closedAt; i < rig.frames.size(); ++i) {
    sent.push_back(rig.frames[i].what);
    EXPECT_FALSE(rig.frames[i].inBox) << rig.frames[i].what << " went out inside another exchange's message box";
    if (i < afterRun) ++atOnce;
  }
  EXPECT_EQ(sent, c.frames);
  EXPECT_EQ(atOnce, c.atOnce);
  // The station holds still while a run is under way, and after a polled run until its
  // cancel has gone out.
  const bool owesCancel = c.moment != Moment::BeforeStart && !KindProfile(c.kind).streamsWaveform();
  EXPECT_EQ(heldAtClose, DuringARun(c.moment) || owesCancel);
  EXPECT_FALSE(holds.any());
  if (KindProfile(c.kind).isStation()) {
    EXPECT_EQ(stationAtClose, !(DuringARun(c.moment) || owesCancel));
    EXPECT_TRUE(station->isEnabled());
  }
  EXPECT_EQ(rig.main->windows().findWindow("graph_frm"), nullptr);
  EXPECT_EQ(rig.amp->unrest(), "");
  EXPECT_EQ(rig.exits, c.way == Way::Exit ? 1 : 0);
  if (c.moment == Moment::InSetUpBox) {
    // The run went no further than the step whose box the close arrived in.
    EXPECT_EQ(rig.count("0605") + rig.count("0610"), 0);
  }
}

// A polled sampling's cancel reaches the amplifier that armed it: however the run ended, the
// station holds still until the window has closed and sent the cancel.
class CancelAtItsStation : public ::testing::TestWithParam<bool> {};

TEST_P(CancelAtItsStation, TheStationHoldsStillUntilTheCancelHasGoneOut) {
  const bool failed = GetParam();
  CloseRig rig(7, 3);
  graph_frm* w = rig.openWaveformWindow();
  ASSERT_NE(w, nullptr);
  Choose(rig, w);
  QAction* station = rig.main->submenu(2, 1);
  ASSERT_TRUE(station->isEnabled());
  if (failed)
    rig.onRequest = [&](const ampsim::Request& r) {
      if (r.key == "0605") rig.amp->injectFault(ampsim::Fault::ErrorLetter, 3, 'B');
    };
  test::ClickAsUser(w->Command3D2[1]);
  CloseRig::flush();
  ASSERT_EQ(rig.messages(), failed ? std::vector<std::string>{"0002"} : std::vector<std::string>{});
  ASSERT_EQ(rig.amp->unrest(), "sampling armed");
  EXPECT_FALSE(station->isEnabled()) << "the station could change while a cancel is owed";

  w->frame()->close();
  CloseRig::flush();
  EXPECT_EQ(rig.count("0608"), 1);
  EXPECT_EQ(rig.amp->unrest(), "") << "station 3 never got the cancel";
  EXPECT_TRUE(station->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(Runs, CancelAtItsStation, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return info.param ? "EndedOnAFailure" : "EndedWell";
                         });

std::string CaseName(const ::testing::TestParamInfo<CloseCase>& info) {
  const CloseCase& c = info.param;
  return "kind" + std::to_string(c.kind) + "_" + ::testing::PrintToString(c.moment) + "_" +
         ::testing::PrintToString(c.way);
}

INSTANTIATE_TEST_SUITE_P(Table, CloseWaveformWindow, ::testing::ValuesIn(Cases()), CaseName);

}  // namespace
}  // namespace tavrin
