/*
 * Latches islookAt once the bear is within noticeDistance, which also halts MoveAroun on the same
 * object, and from then on turns a little towards the bear each frame.
 */
#include "world/look_at_player.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "world/world_support.h"

namespace tb {

void LookAtPlayer::start() {
  if (GameObject* bear = world_support::localBear(world())) player = bear->ref();
}

void LookAtPlayer::update() {
  GameObject* bear = player.get();
  if (!bear) return;
  Vec3 to = bear->transform().position() - transform().position();
  if (!islookAt && glm::length(to) <= noticeDistance) islookAt = true;
  if (!islookAt) return;
  // Dropping the height keeps the animal upright; a bear straight above leaves no direction to
  // normalize.
  to.y = 0.0f;
  if (glm::length(to) < 1e-4f) return;
  const Quat target = glm::quatLookAtLH(glm::normalize(to), Vec3(0.0f, 1.0f, 0.0f));
  transform().setRotation(glm::slerp(transform().rotation(), target, clamp01(time().deltaTime * 0.7f)));
}

}  // namespace tb
