// Dressing a tile: environment pieces placed one at a time, dropped onto the ground and grown
// from nothing, so a new tile never costs one long frame.
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/layers.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "run/touch_control.h"
#include "world/map_generator.h"

namespace tb {

namespace {

constexpr float kGrowStep = 0.02f;        // seconds between growth steps outside battle
constexpr float kBattleGrowStep = 0.01f;  // in battle
constexpr int kGrowSteps = 10;

}  // namespace

Routine MapGenerator::SpawnEnvirontment(Ref<GameObject> tile, Ref<GameObject> piece, int count, float tileLength,
                                        Vec3 fixedLocation) {
  if (!tile.live()) co_return;
  co_await waitSeconds(0.5f);
  const bool battle = inBattle();
  if (battle) count /= 2;
  co_await waitSeconds(random().range(0.1f, 0.4f));

  for (int i = 0; i < count; ++i) {
    if (!tile.live() || !piece) continue;
    Vec3 local;
    if (fixedLocation != Vec3(0.0f)) {
      local = fixedLocation;
    } else {
      const float side = random().range(0, 2) == 0 ? -1.0f : 1.0f;
      const float x = battle ? random().range(0.15f, 0.3f) : random().range(0.25f, 0.9f);
      const float z = random().range(-0.95f, 0.95f);
      local = Vec3(side * x, 0.5f, z) * tileLength;
    }
    const Vec3 at = tile->transform().transformPoint(local);
    GameObject& copy = world().instantiate(*piece, at, identityRotation(), tile.get());
    SpawnClones.push_back(copy.ref());

    RaycastHit hit;
    PhysicsSystem* physics = physicsOf(world());
    GameObject* ground = nullptr;
    if (physics && physics->raycast(at, {0.0f, -1.0f, 0.0f}, kInfiniteDistance, kDefaultRaycastLayers, &hit))
      ground = hit.gameObject();
    if (ground && ground->layer() == layers::Ground)
      copy.transform().setPosition(hit.point);
    else
      world().destroy(copy);
    if (battle && copy.childCount() > 0) world().destroy(copy);
    co_await growPiece(copy.ref(), tile);
  }

  alreadySpwan = true;
  dropDestroyedPieces();
}

// Outside battle the piece pops up in ten steps of 0.02 s; in battle it widens, then rises, to
// the size it had before the tile was widened. A piece already removed still takes the time.
Routine MapGenerator::growPiece(Ref<GameObject> piece, Ref<GameObject> tile) {
  if (!inBattle()) {
    if (piece.live()) piece->transform().setLocalScale(Vec3(0.0f));
    for (int step = 1; step <= kGrowSteps; ++step) {
      co_await waitSeconds(kGrowStep);
      const float w = 0.1f * static_cast<float>(step);
      const float h = std::min(1.0f, 0.2f * static_cast<float>(step));
      if (piece.live()) piece->transform().setLocalScale({w, h, w});
    }
    co_return;
  }
  Vec3 target(1.0f);
  if (piece.live() && tile.live()) target = piece->transform().localScale() / tile->transform().localScale();
  if (piece.live()) piece->transform().setLocalScale(Vec3(0.0f));
  Vec3 s(0.0f);
  while (s.x <= target.x) {
    co_await waitSeconds(kBattleGrowStep);
    s.x += 0.1f;
    s.z += 0.1f;
    if (piece.live()) piece->transform().setLocalScale(s);
  }
  while (s.y <= target.y) {
    co_await waitSeconds(kBattleGrowStep);
    s.y += 0.1f;
    if (piece.live()) piece->transform().setLocalScale(s);
  }
}

}  // namespace tb
