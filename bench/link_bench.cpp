// The serial link against the simulated amplifier on a pseudo-terminal: exchanges per
// second, also side by side with a minimal requester talking to the same amplifier; the CPU
// share of a wait on a silent line and of an idle port whose line has hung up (no wait may
// spin).
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <poll.h>
#include <stdlib.h>
#include <time.h>
#include <unistd.h>

#include <QEventLoop>
#include <QTimer>
#include <cerrno>
#include <string>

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

// The least a requester can do for the same exchange: write the frame, poll, read until the
// reply is whole.
bool MinimalExchange(int fd, const std::string& frame, std::size_t replyLength) {
  if (::write(fd, frame.data(), frame.size()) != static_cast<ssize_t>(frame.size())) return false;
  char reply[64];
  std::size_t got = 0;
  while (got < replyLength) {
    pollfd p{fd, POLLIN, 0};
    if (::poll(&p, 1, 2000) <= 0) return false;
    ssize_t n = ::read(fd, reply + got, replyLength - got);
    if (n > 0) got += static_cast<std::size_t>(n);
    else if (n == 0 || errno != EAGAIN) return false;
  }
  return true;
}

// The link and the minimal requester in turns, on the same terminal to the same simulated
// amplifier, so that both meet the same peer and the same machine load. Each iteration is a
// block of exchanges of each; the counters give both rates, their ratio and the requesting
// thread's CPU time per exchange (the amplifier's thread is not counted).
void BM_ExchangeAgainstMinimalRequester(benchmark::State& state) {
  constexpr int kBlock = 200;
  bench::PtyApp link(1);
  link.amp.onCommand("05", [](ampsim::Amplifier&, const ampsim::Request&) { return ampsim::Reply::Data("00112233"); });
  // The minimal requester opens the terminal before the port claims it exclusively.
  link.port->close();
  int fd = ::open(link.server.devicePath().c_str(), O_RDWR | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0 || !link.port->open(1)) {
    state.SkipWithError("cannot open the pseudo-terminal");
    if (fd >= 0) ::close(fd);
    return;
  }
  const std::string frame = RequestFrame("", "05", "0A");
  double linkWall = 0, linkCpu = 0, minimalWall = 0, minimalCpu = 0;
  long linkReads = 0;
  for (auto _ : state) {
    double w0 = bench::WallSeconds(), c0 = bench::ThreadCpuSeconds();
    const long r0 = link.port->readCalls();
    for (int i = 0; i < kBlock; ++i) {
      link.app->link().SendRequest("05", "0A");
      int expected = 13;
      if (link.app->link().ReceiveReply(expected).size() != 13) state.SkipWithError("bad reply");
      link.app->link().endExchange();
    }
    linkReads += link.port->readCalls() - r0;
    double w1 = bench::WallSeconds(), c1 = bench::ThreadCpuSeconds();
    for (int i = 0; i < kBlock; ++i)
      if (!MinimalExchange(fd, frame, 13)) state.SkipWithError("no reply to the minimal requester");
    double w2 = bench::WallSeconds(), c2 = bench::ThreadCpuSeconds();
    linkWall += w1 - w0;
    linkCpu += c1 - c0;
    minimalWall += w2 - w1;
    minimalCpu += c2 - c1;
  }
  ::close(fd);
  const double n = static_cast<double>(state.iterations()) * kBlock;
  state.counters["link/s"] = n / linkWall;
  state.counters["minimal/s"] = n / minimalWall;
  state.counters["ratio"] = minimalWall / linkWall;
  state.counters["link_cpu_us"] = 1e6 * linkCpu / n;
  state.counters["minimal_cpu_us"] = 1e6 * minimalCpu / n;
  state.counters["link_reads"] = static_cast<double>(linkReads) / n;
}
BENCHMARK(BM_ExchangeAgainstMinimalRequester)->UseRealTime()->MinTime(3.0);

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

// An open port whose far end has gone (the master of its terminal closed, as a pulled USB
// adapter hangs its line up), with the event loop idle for a second: the CPU used meanwhile.
void BM_IdleAfterHangUpCpuShare(benchmark::State& state) {
  bench::EnsureApplication();
  double cpu = 0, wall = 0;
  for (auto _ : state) {
    int master = posix_openpt(O_RDWR | O_NOCTTY | O_CLOEXEC);
    char name[128];
    if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0 || ptsname_r(master, name, sizeof name) != 0) {
      state.SkipWithError("no pseudo-terminal");
      break;
    }
    TermiosSerialPort port([&name](int) { return std::string(name); });
    if (!port.open(1)) {
      state.SkipWithError("cannot open the pseudo-terminal");
      ::close(master);
      break;
    }
    ::close(master);
    QEventLoop loop;
    QTimer::singleShot(1000, &loop, &QEventLoop::quit);
    double c0 = bench::ProcessCpuSeconds(), w0 = bench::WallSeconds();
    loop.exec();
    cpu += bench::ProcessCpuSeconds() - c0;
    wall += bench::WallSeconds() - w0;
  }
  state.counters["cpu_share_%"] = wall > 0 ? 100.0 * cpu / wall : 0;
}
BENCHMARK(BM_IdleAfterHangUpCpuShare)->Iterations(1)->UseRealTime()->Unit(benchmark::kSecond);

}  // namespace
