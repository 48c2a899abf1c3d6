/*
 * Sets a flag on the bear's TouchControl when it enters the trigger and clears it on exit; the
 * controller found on entry is kept so that destroying the zone can clear the flag as well.
 */
#include "world/in_tunnel_script.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "run/touch_control.h"
#include "world/world_support.h"

namespace tb {

void inTunnelScript::onTriggerEnter(Collider& other) {
  GameObject* bear = world_support::playerOf(other);
  if (!bear) return;
  tc = Ref<TouchControl>(bear->getComponent<TouchControl>());
  if (!tc) return;
  tc->inTunnel = true;
  bearInside_ = true;
  log("INTUNNEL");
}

void inTunnelScript::onTriggerExit(Collider& other) {
  GameObject* bear = world_support::playerOf(other);
  if (!bear) return;
  if (TouchControl* t = bear->getComponent<TouchControl>()) t->inTunnel = false;
  bearInside_ = false;
  log("EXITTUNNEL");
}

// No collider is passed here, so the reference stored on entry stands in for the lookup.
void inTunnelScript::onDestroy() {
  if (TouchControl* t = tc.get(); t && bearInside_) t->inTunnel = false;
}

}  // namespace tb
