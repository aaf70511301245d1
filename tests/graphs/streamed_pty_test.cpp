// The kind-4 stream over a real pseudo-terminal: the simulated amplifier sends its records by
// itself as time passes, and EOT ends them.
#include <gtest/gtest.h>

#include "core/serial_link.h"
#include "platform/clock.h"
#include "platform/termios_serial_port.h"
#include "tests/graphs/graph_rig.h"
#include "tests/support/wait.h"

namespace tavrin {
namespace {

TEST(StreamOverPty, SamplesTheStreamAndEndsItWithEot) {
  test::GraphRig rig(4);
  ampsim::PtyServer server(*rig.amp);
  ASSERT_TRUE(server.ok());
  server.start();
  SteadyClock clock;
  TermiosSerialPort port([&](int) { return server.devicePath(); });
  port.setSettings("9600,E,8,1");
  ASSERT_TRUE(port.open(1));
  port.setEventHandler([&](int event) { rig.app->link().OnComm(event); });
  rig.app->platform.port = &port;
  rig.app->platform.clock = &clock;

  graph_frm* w = rig.open();
  ASSERT_NE(w, nullptr);
  GraphData& g = rig.data();
  g.GraphAnalogCodes = {"80", "82"};
  g.GraphAnalogIndex = {"00", "01"};
  g.GraphDigitalCodes = {"00", "01", "02", "03"};
  g.TriggerCode = "FF";
  g.Ch1Range = 3000;
  g.Ch2Range = 3000;
  // The records come in real time, one each 2.2 ms: the port's receive buffer holds almost a
  // second of them, so a busy machine does not overflow it.
  g.GraphTimeSpan = 500;
  w->SetGraphAxisLabels();
  rig.click(w->Command3D2[1]);

  EXPECT_TRUE(rig.messages().empty()) << (rig.messages().empty() ? "" : rig.messages()[0]);
  EXPECT_FALSE(rig.app->link().busy());
  ASSERT_TRUE(g.GraphCh1Data[255].has_value());
  EXPECT_TRUE(g.GraphCh2Data[255].has_value());
  // The EOT ends the stream once the amplifier has read it.
  bool streaming = true;
  test::WaitUntil([&] {
    server.withAmplifier([&](ampsim::Amplifier& a) { streaming = a.model<ampsim::GraphsModel>().streaming; });
    return !streaming;
  });
  EXPECT_FALSE(streaming);
  server.stop();
  rig.app->platform.port = &rig.port;
  rig.app->platform.clock = &rig.clock;
}

}  // namespace
}  // namespace tavrin
