/*
 * Waits until a bear can be found, then spawns a random entry of objectToSpawn ahead of it along
 * z; the stored reference stops further spawning.
 */
#include "world/obstacles_generator.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "run/touch_control.h"
#include "world/world_support.h"

namespace tb {

void obstaclesGenerator::update() {
  if (!spawnContainer.empty() || objectToSpawn.empty()) return;
  if (!plyr) plyr = Ref<TouchControl>(world_support::findBear(world()));
  TouchControl* bear = plyr.get();
  if (!bear) return;
  // The upper bound is exclusive: three entries give index 0, 1 or 2.
  const Ref<GameObject>& pick =
      objectToSpawn[static_cast<std::size_t>(random().range(0, static_cast<int>(objectToSpawn.size())))];
  const Vec3 at = bear->transform().position() + Vec3(0.0f, 0.0f, triggerDistance);
  // A failed spawn stores nothing, so the next frame tries again.
  if (GameObject* placed = world_support::spawnFor(world(), pick, at, identityRotation(), nullptr, 0.0f))
    spawnContainer.push_back(placed->ref());
}

}  // namespace tb
