// The serial link against the simulated amplifier on a pseudo-terminal: exchanges per
// second, and the CPU share of a wait on a silent line (no wait may spin).
#include <benchmark/benchmark.h>
#include <time.h>

#include <dirent.h>
#include <fstream>
#include <sstream>

#include "bench/bench_support.h"
#include "core/app.h"
#include "core/serial_link.h"
#include "platform/clock.h"
#include "platform/termios_serial_port.h"
#include "tools/ampsim/amplifier.h"
#include "tools/ampsim/connect.h"

namespace {

using namespace tavrin;

// One exchange: request out, 13-character reply in.
void BM_ExchangeOverPty(benchmark::State& state) {
  bench::PtyApp link(1);
  link.amp.onCommand("05", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Data("00112233"); });
  for (auto _ : state) {
    link.app->link().SendRequest("05", "0A");
    int expected = 13;
    std::string reply = link.app->link().ReceiveReply(expected);
    if (reply.size() != 13) state.SkipWithError("bad reply");
    link.app->link().endExchange();
  }
  state.counters["exchanges/s"] = benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_ExchangeOverPty)->UseRealTime()->MinTime(2.0);

// A dead line: the whole exchange waits (three waits and the recovery). The CPU time used
// meanwhile must stay a small share of the wall time.
void BM_SilentLineCpuShare(benchmark::State& state) {
  bench::PtyApp link(1);
  link.amp.onCommand("05", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Data("00112233"); });
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    link.amp.injectFault(ampsim::Fault::Silence, 10);
    double c0 = bench::ProcessCpuSeconds();
    auto w0 = link.clock.nowMs();
    link.app->link().SendRequest("05", "0A");
    int expected = 13;
    benchmark::DoNotOptimize(link.app->link().ReceiveReply(expected));
    cpu += bench::ProcessCpuSeconds() - c0;
    wall += (link.clock.nowMs() - w0) / 1000.0;
  }
  state.counters["cpu_share_%"] = 100.0 * cpu / wall;
  state.counters["wait_s"] = wall / state.iterations();
}
BENCHMARK(BM_SilentLineCpuShare)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
