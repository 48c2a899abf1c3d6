/*
 * Compares z positions each frame and switches itself off once the sleeper is awake or gone;
 * without a bear it keeps waiting.
 */
#include "world/wake_near_bear.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "world/world_support.h"

namespace tb {

void WakeNearBear::update() {
  GameObject* target = sleeper.live();
  if (!target || target->activeSelf()) {
    setEnabled(false);
    return;
  }
  const GameObject* bear = world_support::localBear(world());
  if (!bear) return;
  // A bear already past gives a negative gap, which wakes the target too.
  if (target->transform().position().z - bear->transform().position().z > distance) return;
  target->setActive(true);
  setEnabled(false);
}

}  // namespace tb
