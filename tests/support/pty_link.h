#pragma once
// An application whose link runs over a pseudo-terminal to a simulated amplifier served by
// a thread: the real serial port and a real clock, with scripted message boxes.

#include <memory>
#include <string>

#include "core/app.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/termios_serial_port.h"
#include "tests/support/rig.h"
#include "tools/ampsim/connect.h"

namespace tavrin::test {

class PtyLink {
 public:
  explicit PtyLink(int kind = 1) : amp(kind, Installed(dir)), server(amp) {}
  ~PtyLink() {
    app.reset();
    server.stop();
  }
  // Starts serving and opens the port; register the amplifier's handlers before. False
  // when no pseudo-terminal could be had.
  bool start() {
    if (!server.ok()) return false;
    server.start();
    port.setSettings("9600,E,8,1");
    if (!port.open(1)) return false;
    Platform p;
    p.port = &port;
    p.clock = &clock;
    p.boxes = &boxes;
    app = std::make_unique<App>(p);
    app->core.ModelKind = amp.modelKind();
    app->core.SystemFilePath = dir.path();
    return true;
  }

  TempDir dir;
  ampsim::Amplifier amp;
  ampsim::PtyServer server;
  SteadyClock clock;
  ScriptedMessageBoxes boxes;
  TermiosSerialPort port{[this](int) { return server.devicePath(); }};
  std::unique_ptr<App> app;

 private:
  static std::string Installed(const TempDir& d) {
    CopySampleInstallation(d.path());
    return d.path();
  }
};

}  // namespace tavrin::test
