/*
 * Compares z positions along the track once a frame, and turns itself off once the object is awake
 * or gone.
 */
#include "world/wake_near_bear.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tb {

void WakeNearBear::update() {
  GameObject* target = sleeper.live();
  if (!target || target->activeSelf()) {
    setEnabled(false);
    return;
  }
  const RunSession* session = session_.of(world());
  const GameObject* bear = session ? session->localBear() : nullptr;
  if (!bear) return;
  // The gap is signed, so an object already behind the bear wakes too.
  if (target->transform().position().z - bear->transform().position().z > distance) return;
  target->setActive(true);
  setEnabled(false);
}

}  // namespace tb
