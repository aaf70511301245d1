// Reading all parameters of the richest sample kind (13: 120 parameters, a station kind)
// through a pseudo-terminal against the simulated amplifier: the time per parameter, and the
// software's share of it, measured as the CPU time of the reading thread (the amplifier runs
// in a thread of its own, and waiting for its answer costs no CPU time).
#include <benchmark/benchmark.h>
#include <time.h>

#include <QApplication>
#include <QPushButton>
#include <cstdlib>

#include "bench/bench_support.h"
#include "core/app.h"
#include "parameters/paramet_frm.h"
#include "parameters/parameter_editor.h"
#include "platform/clock.h"
#include "platform/message_boxes.h"
#include "platform/termios_serial_port.h"
#include "platform/ui_seams.h"
#include "tools/ampsim/amplifier.h"
#include "tools/ampsim/connect.h"

namespace {

using namespace tavrin;

constexpr int kRichestKind = 13;

void Report(benchmark::State& state, double wall, double cpu, int parameters) {
  const double n = static_cast<double>(state.iterations()) * parameters;
  state.counters["ms_per_param"] = 1e3 * wall / n;
  state.counters["software_ms_per_param"] = 1e3 * cpu / n;
  state.counters["software_share_%"] = 100.0 * cpu / wall;
}

// The editor logic alone: exchanges, decoding, range checks, the table walk and the grid.
void BM_ReadAllParameters(benchmark::State& state) {
  bench::PtyApp link(kRichestKind, 1);
  HeadlessView view;
  ParameterEditor editor(*link.app, view);
  editor.beginLoad();
  editor.endLoad(4500);
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    const double w0 = bench::WallSeconds(), c0 = bench::ThreadCpuSeconds();
    editor.ReadAllParameters();
    cpu += bench::ThreadCpuSeconds() - c0;
    wall += bench::WallSeconds() - w0;
    if (!link.boxes.shown.empty() || editor.grid().rows() != 121) state.SkipWithError("the read failed");
  }
  Report(state, wall, cpu, 120);
}
BENCHMARK(BM_ReadAllParameters)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

// The same through the window: its read button, with the grid view drawn row by row.
void BM_ReadAllParametersWindow(benchmark::State& state) {
  bench::EnsureApplication();
  bench::PtyApp link(kRichestKind, 1);
  link.app->core.SystemFontName = "DejaVu Sans";
  auto* form = new paramet_frm(*link.app);
  form->load();
  form->show();
  QApplication::processEvents();
  auto* read = form->findChild<QPushButton*>("Command3D1(2)");
  double wall = 0, cpu = 0;
  for (auto _ : state) {
    const double w0 = bench::WallSeconds(), c0 = bench::ThreadCpuSeconds();
    read->click();
    QApplication::processEvents();
    cpu += bench::ThreadCpuSeconds() - c0;
    wall += bench::WallSeconds() - w0;
    if (!link.boxes.shown.empty()) state.SkipWithError("the read failed");
  }
  Report(state, wall, cpu, 120);
  delete form;
}
BENCHMARK(BM_ReadAllParametersWindow)->UseRealTime()->Unit(benchmark::kMillisecond)->MinTime(3.0);

}  // namespace
