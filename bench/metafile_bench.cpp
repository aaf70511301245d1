// Play time of metafile pictures: pathological ones (a 16,000-point self-crossing dashed
// polygon, 100,000 line records) whose work is bounded, a sane sample picture, and the
// repaint of a picture box that draws its cached image.
#include <benchmark/benchmark.h>

#include <QImage>
#include <string>

#include "bench/bench_support.h"
#include "platform/metafile.h"
#include "tests/platform/wmf_builder.h"

namespace {

using namespace tavrin;
using test::WmfBuilder;

std::string DashedPolygon(int points) {
  WmfBuilder b;
  b.window(0, 0, 1000, 1000);
  b.record(0x02FA, {1, 20, 0, 0, 0}).select(0).brush(0x0000FF).select(1).record(0x0106, {2});
  std::vector<std::int16_t> xy;
  for (int i = 0; i < points; ++i) {
    xy.push_back(static_cast<std::int16_t>((i * 7919) % 1000));
    xy.push_back(static_cast<std::int16_t>((i * 104729) % 1000));
  }
  return b.polygon(xy).bytes();
}

std::string ManyLines(int lines) {
  WmfBuilder b;
  b.window(0, 0, 1000, 1000).pen(0xFF0000, 3).select(0);
  for (int i = 0; i < lines; ++i)
    b.record(0x0214, {0, static_cast<std::int16_t>(i % 1000)}).record(0x0213, {1000, static_cast<std::int16_t>((i * 7) % 1000)});
  return b.bytes();
}

void Play(benchmark::State& state, const Metafile& picture, const MetafileLimits& limits) {
  bench::EnsureApplication();
  for (auto _ : state) {
    QImage image = picture.render(QSize(400, 400), Qt::white, limits);
    benchmark::DoNotOptimize(image.constBits());
  }
}

void BM_DashedSelfCrossingPolygon16000(benchmark::State& state) {
  Play(state, Metafile::fromBytes(DashedPolygon(16000)), {});
}
BENCHMARK(BM_DashedSelfCrossingPolygon16000)->Unit(benchmark::kMillisecond);

// Fewer points, still drawn plain: its dashed outline is too long.
void BM_DashedSelfCrossingPolygon4000(benchmark::State& state) {
  Play(state, Metafile::fromBytes(DashedPolygon(4000)), {});
}
BENCHMARK(BM_DashedSelfCrossingPolygon4000)->Unit(benchmark::kMillisecond);

// A sane dashed shape: drawn dashed and antialiased.
void BM_DashedPolygon100(benchmark::State& state) { Play(state, Metafile::fromBytes(DashedPolygon(100)), {}); }
BENCHMARK(BM_DashedPolygon100)->Unit(benchmark::kMillisecond);

void BM_HundredThousandLineRecords(benchmark::State& state) {
  Play(state, Metafile::fromBytes(ManyLines(100000)), {});
}
BENCHMARK(BM_HundredThousandLineRecords)->Unit(benchmark::kMillisecond);

// The same without a time budget: what drawing all of it costs.
void BM_HundredThousandLineRecordsWhole(benchmark::State& state) {
  MetafileLimits limits;
  limits.timeBudgetMs = 1'000'000;
  Play(state, Metafile::fromBytes(ManyLines(100000)), limits);
}
BENCHMARK(BM_HundredThousandLineRecordsWhole)->Unit(benchmark::kMillisecond)->Iterations(1);

void BM_SamplePicture(benchmark::State& state) {
  Play(state, Metafile::fromFile(std::string(TAVRIN_SAMPLE_DIR) + "setting1.wmf"), {});
}
BENCHMARK(BM_SamplePicture)->Unit(benchmark::kMicrosecond);

// A repaint of a picture box after its first: the cached image is drawn, nothing is played.
void BM_PictureBoxRepaint(benchmark::State& state) {
  bench::EnsureApplication();
  MetafileView view;
  view.resize(400, 240);
  view.setFile(std::string(TAVRIN_SAMPLE_DIR) + "setting1.wmf");
  QImage target(400, 240, QImage::Format_ARGB32_Premultiplied);
  view.render(&target);
  for (auto _ : state) view.render(&target);
  state.counters["plays"] = view.plays();
}
BENCHMARK(BM_PictureBoxRepaint)->Unit(benchmark::kMicrosecond);

}  // namespace
