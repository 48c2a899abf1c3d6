/*
 * Remembers the local rest position at the start, then each late update returns to it and lifts
 * the object only as far as the clearance needs.
 */
#include "scenes/common/keep_above.h"

#include "platform/core/game_object.h"

namespace tb::scenes {

void KeepAbove::start() { rest_ = transform().localPosition(); }

void KeepAbove::lateUpdate() {
  // Going back to rest first lets the object sink again when the target drops.
  transform().setLocalPosition(rest_);
  const GameObject* over = target.get();
  if (!over) return;
  const float lowest = over->transform().position().y + clearance;
  Vec3 at = transform().position();
  if (at.y >= lowest) return;
  at.y = lowest;
  transform().setPosition(at);
}

}  // namespace tb::scenes
