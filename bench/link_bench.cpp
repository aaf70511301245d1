// The serial link against the simulated amplifier on a pseudo-terminal: exchanges per
// second, and the CPU share of a wait on a silent line (no wait may spin).
#include <benchmark/benchmark.h>
#include <time.h>

#include <dirent.h>
#include <fstream>
#include <sstream>

#include "core/app.h"
#include "core/serial_link.h"
#include "platform/clock.h"
#include "platform/termios_serial_port.h"
#include "tools/ampsim/amplifier.h"
#include "tools/ampsim/connect.h"

namespace {

using namespace tavrin;

double CpuSeconds() {
  timespec ts{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &ts);
  return ts.tv_sec + ts.tv_nsec / 1e9;
}

struct PtyLink {
  explicit PtyLink(int kind = 1) : amp(kind, TAVRIN_SAMPLE_DIR), server(amp) {
    ampsim::InstallDefaultModels(amp);
    amp.onCommand("05", [](ampsim::Amplifier&, const ampsim::Request&) {
      return ampsim::Reply::Data("00112233");
    });
    server.start();
    port = std::make_unique<TermiosSerialPort>([this](int) { return server.devicePath(); });
    port->setSettings("9600,E,8,1");
    port->open(1);
    Platform p;
    p.port = port.get();
    p.clock = &clock;
    app = std::make_unique<App>(p);
    app->core.ModelKind = kind;
  }
  ampsim::Amplifier amp;
  ampsim::PtyServer server;
  SteadyClock clock;
  std::unique_ptr<TermiosSerialPort> port;
  std::unique_ptr<App> app;
};

// One exchange: request out, 13-character reply in.
void BM_ExchangeOverPty(benchmark::State& state) {
  PtyLink link;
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
  PtyLink link;
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    link.amp.injectFault(ampsim::Fault::Silence, 10);
    double c0 = CpuSeconds();
    auto w0 = link.clock.nowMs();
    link.app->link().SendRequest("05", "0A");
    int expected = 13;
    benchmark::DoNotOptimize(link.app->link().ReceiveReply(expected));
    cpu += CpuSeconds() - c0;
    wall += (link.clock.nowMs() - w0) / 1000.0;
  }
  state.counters["cpu_share_%"] = 100.0 * cpu / wall;
  state.counters["wait_s"] = wall / state.iterations();
}
BENCHMARK(BM_SilentLineCpuShare)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace

BENCHMARK_MAIN();
