/*
 * Fills a world with a repeatable load for engine benchmarks. populate() builds groups of moving
 * objects and gives some of them colliders or a waiting routine, while makeTemplate() builds a
 * nested template of the same moving parts. Nothing is random, so two runs start from the same
 * layout.
 */
#pragma once
// The benchmark scene: 500 objects (50 with colliders, 10 of them trigger volumes), 20 running
// routines, each object with a small behaviour doing per-frame work.
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"

namespace tb::bench {

class Drifter : public Behaviour<Drifter> {
 public:
  static constexpr std::string_view kTypeName = "Drifter";
  float speed = 1.0f;
  int triggers = 0;
  void update() override { transform().translate(Vec3(0, 0, speed * time().deltaTime)); }
  void onTriggerEnter(Collider&) override { ++triggers; }
};

class Ticker : public Behaviour<Ticker> {
 public:
  static constexpr std::string_view kTypeName = "Ticker";
  int ticks = 0;
  // Never finishes: it counts, then sleeps 0.05 s, so it resumes at most 20 times per game second.
  Routine tick() {
    for (;;) {
      ++ticks;
      co_await waitSeconds(0.05f);
    }
  }
  void start() override { startRoutine(tick()); }
};

inline void populate(World& world) {
  if (!world.system<PhysicsSystem>()) world.addSystem<PhysicsSystem>();
  int made = 0;
  for (int group = 0; group < 50; ++group) {
    auto& root = world.createObject("Group" + std::to_string(group));
    // A grid five wide and ten deep, 4 units apart: group 7 stands at x = 8, z = 4.
    root.transform().setPosition(Vec3((group % 5) * 4.0f, 0.0f, (group / 5) * 4.0f));
    for (int i = 0; i < 10; ++i, ++made) {
      auto& o = i == 0 ? root : world.createObject("Item" + std::to_string(i), &root);
      if (i > 0) o.transform().setLocalPosition(Vec3(0.3f * i, 0.0f, 0.0f));
      o.addComponent<Drifter>().speed = 0.5f + 0.01f * static_cast<float>(made % 17);
      if (i == 1) {
        auto& box = o.addComponent<BoxCollider>();
        box.setTrigger(group < 10);
        box.setSize(Vec3(group < 10 ? 3.0f : 0.5f));
      }
      if (i == 2 && group < 20) o.addComponent<Ticker>();
    }
  }
}

// The count includes the root. With 12 objects, parts 1 to 5 hang from the root, 6 to 10 from
// Part5 and 11 from Part10.
inline GameObject& makeTemplate(World& world, int objects) {
  auto& root = world.createTemplate("Prefab");
  GameObject* parent = &root;
  for (int i = 1; i < objects; ++i) {
    auto& o = world.createObject("Part" + std::to_string(i), parent);
    o.addComponent<Drifter>();
    if (i % 5 == 0) parent = &o;  // a few levels deep, like a rigged model
  }
  return root;
}

}  // namespace tb::bench
