// One frame of a populated scene, and copying a template.
#include <benchmark/benchmark.h>

#include "bench_scene.h"

namespace tb::bench {
namespace {

void BM_FrameOf500Objects(benchmark::State& state) {
  World world;
  populate(world);
  // Sixty steps are one simulated second, which keeps first-frame work out of the timing.
  for (int i = 0; i < 60; ++i) world.step(1 / 60.f);  // settle: starts done, routines running
  for (auto _ : state) world.step(1 / 60.f);
  state.counters["objects"] = static_cast<double>(world.liveObjectCount());
  state.counters["routines"] = static_cast<double>(world.routines().count());
}
BENCHMARK(BM_FrameOf500Objects)->Unit(benchmark::kMicrosecond);

void BM_CopyTemplateOf30Objects(benchmark::State& state) {
  World world;
  // The template is built once, outside the loop, so only the copying is timed.
  GameObject& tmpl = makeTemplate(world, 30);
  for (auto _ : state) {
    GameObject& copy = world.instantiate(tmpl);
    benchmark::DoNotOptimize(&copy);
    // Removal is untimed, and the pending destruction is applied at once so that copies don't pile
    // up and slow later rounds.
    state.PauseTiming();
    world.destroy(copy);
    world.applyPending();
    state.ResumeTiming();
  }
}
BENCHMARK(BM_CopyTemplateOf30Objects)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tb::bench
