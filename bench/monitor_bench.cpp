// One status-monitor poll of 16 items through a pseudo-terminal against the simulated
// amplifier. The CPU time of the polling thread is the software's share of a tick; the
// rest of the wall time is the line and the amplifier. For comparison the counters also
// give the time the same characters take on a 9600 baud line (8 data bits, even parity,
// one stop bit: 11 bits a character).
#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <cstdlib>
#include <memory>

#include "core/app.h"
#include "core/serial_link.h"
#include "monitoring/monidsp_frm.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/termios_serial_port.h"
#include "tools/ampsim/amplifier.h"
#include "tools/ampsim/connect.h"

namespace {

using namespace tavrin;

double ThreadCpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

double WallSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_MONOTONIC, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

void EnsureApplication() {
  if (QApplication::instance()) return;
  setenv("QT_QPA_PLATFORM", "offscreen", 0);
  static int argc = 1;
  static char name[] = "tavrin_bench";
  static char* argv[] = {name, nullptr};
  static QApplication application(argc, argv);
}

void BM_StatusMonitorTick16Items(benchmark::State& state) {
  EnsureApplication();
  constexpr int kKind = 2;  // 16 monitor items, no bus-voltage item
  ampsim::Amplifier amp(kKind, TAVRIN_SAMPLE_DIR);
  ampsim::InstallDefaultModels(amp);
  ampsim::PtyServer server(amp);
  server.start();
  TermiosSerialPort port([&](int) { return server.devicePath(); });
  port.setSettings("9600,E,8,1");
  if (!port.open(1)) {
    state.SkipWithError("cannot open the pseudo-terminal");
    return;
  }
  SteadyClock clock;
  ScriptedMessageBoxes boxes;
  Platform platform;
  platform.port = &port;
  platform.clock = &clock;
  platform.boxes = &boxes;
  App app(platform);
  app.core.ModelKind = kKind;
  app.core.SystemFilePath = TAVRIN_SAMPLE_DIR;

  monidsp_frm form(app);
  form.load();
  form.activated();
  form.Timer1->stop();  // ticks are driven here
  if (form.LoadFailed != 0 || form.closing() || !boxes.shown.empty()) {
    state.SkipWithError("the status monitor did not open");
    return;
  }

  const std::size_t logBefore = amp.log.size();
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    const double c0 = ThreadCpuSeconds(), w0 = WallSeconds();
    form.Timer1_Timer();
    cpu += ThreadCpuSeconds() - c0;
    wall += WallSeconds() - w0;
    if (form.closing()) {
      state.SkipWithError("a poll exchange failed");
      break;
    }
  }
  const double ticks = static_cast<double>(state.iterations());
  const double requests = static_cast<double>(amp.log.size() - logBefore) / ticks;
  // Request frame: SOH, code, STX, 2-digit data number, ETX, checksum; reply: 17 characters.
  const double charsPerTick = requests * (1 + 2 + 1 + 2 + 1 + 2 + 17);
  state.counters["requests/tick"] = requests;
  state.counters["software_us/tick"] = 1e6 * cpu / ticks;
  state.counters["wall_us/tick"] = 1e6 * wall / ticks;
  state.counters["wire9600_ms/tick"] = 1e3 * charsPerTick * 11 / 9600;
}
BENCHMARK(BM_StatusMonitorTick16Items)->UseRealTime()->MinTime(2.0)->Unit(benchmark::kMicrosecond);

}  // namespace
