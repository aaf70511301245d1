#pragma once
// What the benchmarks share: CPU and wall clocks, a headless Qt application, and an
// application whose link runs over a pseudo-terminal to the simulated amplifier.

#include <time.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "core/app.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/termios_serial_port.h"
#include "platform/ui_seams.h"
#include "tools/ampsim/amplifier.h"
#include "tools/ampsim/connect.h"

namespace tavrin::bench {

inline double Seconds(clockid_t id) {
  timespec ts{};
  clock_gettime(id, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}
inline double ThreadCpuSeconds() { return Seconds(CLOCK_THREAD_CPUTIME_ID); }
inline double ProcessCpuSeconds() { return Seconds(CLOCK_PROCESS_CPUTIME_ID); }
inline double WallSeconds() { return Seconds(CLOCK_MONOTONIC); }

// The headless application of the cases that need one. It is ended by EndApplication()
// before main() returns: Qt's own globals are gone by the time static objects are destroyed.
inline std::unique_ptr<QApplication>& Application() {
  static std::unique_ptr<QApplication> application;
  return application;
}

inline void EnsureApplication() {
  if (QApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "tavrin_bench";
  static char* argv[] = {name, nullptr};
  Application() = std::make_unique<QApplication>(argc, argv);
}

inline void EndApplication() { Application().reset(); }

// The sample installation's amplifier of a kind, served on a pseudo-terminal, and an App
// whose real serial port is open on it.
struct PtyApp {
  explicit PtyApp(int kind, int station = 0) : amp(kind, TAVRIN_SAMPLE_DIR, station), server(amp) {
    ampsim::InstallDefaultModels(amp);
    server.start();
    port = std::make_unique<TermiosSerialPort>([this](int) { return server.devicePath(); });
    port->setSettings("9600,E,8,1");
    opened = port->open(1);
    Platform p;
    p.port = port.get();
    p.clock = &clock;
    p.boxes = &boxes;
    p.busy = &busy;
    app = std::make_unique<App>(p);
    app->core.ModelKind = kind;
    app->core.SystemFilePath = TAVRIN_SAMPLE_DIR;
    app->core.StationNumber = station;
    app->core.StationChar.assign(1, static_cast<char>(station < 10 ? '0' + station : 'A' + station - 10));
  }
  ~PtyApp() {
    app.reset();
    server.stop();
  }
  ampsim::Amplifier amp;
  ampsim::PtyServer server;
  SteadyClock clock;
  ScriptedMessageBoxes boxes;
  NullBusyCursor busy;
  std::unique_ptr<TermiosSerialPort> port;
  std::unique_ptr<App> app;
  bool opened = false;
};

}  // namespace tavrin::bench
