// The queries a running track asks most: short downward rays from animals standing on (or off)
// the ground tiles, and the interface walk a touch makes.
#include <benchmark/benchmark.h>

#include <string>

#include "platform/core/world.h"
#include "platform/physics/physics.h"
#include "platform/ui/ui.h"
#include "platform/ui/ui_tree.h"

namespace tb::bench {
namespace {

// A track of 120 ground tiles, each with a few solid props on it.
void layTrack(World& world) {
  for (int i = 0; i < 120; ++i) {
    GameObject& tile = world.createObject("Tile");
    tile.transform().setPosition({0.0f, -0.5f, 10.0f * static_cast<float>(i)});
    tile.addComponent<BoxCollider>().setSize({20.0f, 1.0f, 10.0f});
    for (int k = 0; k < 6; ++k) {
      GameObject& prop = world.createObject("Prop", &tile);
      prop.transform().setLocalPosition({-8.0f + 3.0f * static_cast<float>(k), 1.5f, 0.0f});
      prop.addComponent<BoxCollider>().setSize({1.0f, 2.0f, 1.0f});
    }
  }
  world.step(0.02f);
}

// 40 rays of one metre down; `moving` shifts every origin a little each time, as a walking
// animal does, so nothing asked before can be reused. `yesNo` asks only whether they hit.
void downwardRays(benchmark::State& state, bool moving, bool yesNo = false) {
  World world;
  PhysicsSystem& physics = world.addSystem<PhysicsSystem>();
  layTrack(world);
  float shift = 0.0f;
  int grounded = 0;
  for (auto _ : state) {
    if (moving) shift = shift > 1.0f ? 0.0f : shift + 0.01f;
    for (int i = 0; i < 40; ++i) {
      const Vec3 from(-9.0f + 0.45f * static_cast<float>(i) + shift, 0.3f, 30.0f * static_cast<float>(i) + shift);
      const bool hit =
          yesNo ? physics.rayHits(from, {0.0f, -1.0f, 0.0f}, 1.0f) : physics.raycast(from, {0.0f, -1.0f, 0.0f}, 1.0f);
      grounded += hit ? 1 : 0;
    }
  }
  benchmark::DoNotOptimize(grounded);
  state.SetItemsProcessed(state.iterations() * 40);
}

void BM_FortyStillDownwardRays(benchmark::State& state) { downwardRays(state, false); }
BENCHMARK(BM_FortyStillDownwardRays)->Unit(benchmark::kMicrosecond);

void BM_FortyMovingDownwardRays(benchmark::State& state) { downwardRays(state, true); }
BENCHMARK(BM_FortyMovingDownwardRays)->Unit(benchmark::kMicrosecond);

void BM_FortyStillDownwardYesNoRays(benchmark::State& state) { downwardRays(state, false, true); }
BENCHMARK(BM_FortyStillDownwardYesNoRays)->Unit(benchmark::kMicrosecond);

void BM_FortyMovingDownwardYesNoRays(benchmark::State& state) { downwardRays(state, true, true); }
BENCHMARK(BM_FortyMovingDownwardYesNoRays)->Unit(benchmark::kMicrosecond);

// The walk over an interface of 400 nodes (panels of labels, some under groups and masks)
// that every touch begins with.
void BM_InterfaceWalkOf400Nodes(benchmark::State& state) {
  World world;
  GameObject& root = world.createObject("Canvas");
  root.addComponent<Canvas>();
  for (int p = 0; p < 40; ++p) {
    GameObject& panel = world.createObject("Panel" + std::to_string(p), &root);
    panel.addComponent<RectTransform>();
    panel.addComponent<Image>();
    if (p % 4 == 0) panel.addComponent<CanvasGroup>();
    if (p % 5 == 0) panel.addComponent<RectMask>();
    for (int k = 0; k < 9; ++k) {
      GameObject& label = world.createObject("Label", &panel);
      label.addComponent<RectTransform>();
      label.addComponent<Text>().text = "label";
    }
  }
  world.step(1.0f / 60.0f);
  std::size_t nodes = 0;
  for (auto _ : state) nodes = collectUi(world).size();
  state.counters["nodes"] = static_cast<double>(nodes);
}
BENCHMARK(BM_InterfaceWalkOf400Nodes)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace tb::bench
