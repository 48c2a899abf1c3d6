/*
 * Walks an animal over the ground from one random destination to the next. Touching down picks a
 * destination; another follows when progress fills up or the animal gets close. Without ground
 * below, or while the companion's islookAt is set, it does not walk.
 */
#include "world/move_aroun.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "world/look_at_player.h"

namespace tb {

void MoveAroun::start() {
  basestartpoint = transform().position();
  maxX = basestartpoint.x + radius;
  maxZ = basestartpoint.z + radius;
}

void MoveAroun::pickDestination() {
  destination = {random().range(0.0f, maxX), transform().position().y, random().range(0.0f, maxZ)};
}

void MoveAroun::update() {
  if (const LookAtPlayer* companion = getComponent<LookAtPlayer>(); companion && companion->islookAt) return;
  PhysicsSystem* physics = physicsOf(world());
  const bool grounded = physics && physics->rayHits(transform().position(), {0.0f, -1.0f, 0.0f}, distToGround + 1.0f);
  if (!grounded) {
    inGround = false;
    return;
  }
  if (!inGround) pickDestination();
  inGround = true;
  const Vec3 here = transform().position();
  const Vec3 level(destination.x, here.y, destination.z);
  // A target at the animal's own position would give no direction to face.
  if (glm::length(level - here) > 1e-4f) transform().lookAt(level);
  transform().translate({0.0f, 0.0f, time().deltaTime});
  // speed sets how long a destination lasts, not the pace: at 2, progress fills in 0.5 s.
  progress = std::min(1.0f, progress + speed * time().deltaTime);
  distance = glm::length(level - transform().position());
  if (progress >= 1.0f || distance < 0.1f) {
    progress = 0.0f;
    pickDestination();
  }
}

}  // namespace tb
