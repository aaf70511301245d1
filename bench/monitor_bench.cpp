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

#include "bench/bench_support.h"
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

void BM_StatusMonitorTick16Items(benchmark::State& state) {
  bench::EnsureApplication();
  constexpr int kKind = 2;  // 16 monitor items, no bus-voltage item
  bench::PtyApp link(kKind);
  if (!link.opened) {
    state.SkipWithError("cannot open the pseudo-terminal");
    return;
  }
  App& app = *link.app;
  ampsim::Amplifier& amp = link.amp;
  ScriptedMessageBoxes& boxes = link.boxes;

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
    const double c0 = bench::ThreadCpuSeconds(), w0 = bench::WallSeconds();
    form.Timer1_Timer();
    cpu += bench::ThreadCpuSeconds() - c0;
    wall += bench::WallSeconds() - w0;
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
