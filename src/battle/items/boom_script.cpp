/*
 * Drives a thrown bomb. Each frame steps the pose stream first; a copy owned elsewhere stops
 * there, while the owner's copy goes on to home in on its target. Arrival, a lost target and a
 * touched bot all lead to one shutdown that runs once. The target is set after creation, and until
 * then the owner's bomb just waits.
 */
#include "battle/items/boom_script.h"

#include "battle/bots/bot_control.h"
#include "battle/items/battle_items.h"
#include "battle/items/item_effects.h"
#include "battle/net/net_view.h"
#include "battle/net/networked_objects.h"
#include "battle/protocol/battle_protocol.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tb {

void boomScript::reflect(Reflector<boomScript>& r) {
  r.field("targetName", &boomScript::targetName)
      .field("ownerName", &boomScript::ownerName)
      .field("boomCode", &boomScript::boomCode)
      .field("speed", &boomScript::speed);
}

void boomScript::start() {
  playerName = localNickName(world());
  const NetView* view = NetView::of(gameObject());
  // An object with no view counts as not owned, so its local parts go off too.
  if (view && view->isMine) return;
  switchOffLocalParts(localScripts, localObjects);
}

void boomScript::update() {
  const float dt = time().deltaTime;
  const bool mine = sync_.step(gameObject(), dt, time().time);
  if (!mine) {
    if (GameObject* cam = cameraa.live()) cam->setActive(false);
    return;
  }
  if (ending_) return;
  GameObject* victim = target.live();
  if (!victim) {
    if (target) endIn(kAfterlife);  // the target left the race: the bomb fizzles out
    return;
  }
  if (GameObject* cam = cameraa.live()) {
    // Order matters: on the thrower's client the second test switches the camera back on.
    if (targetName != playerName) cam->setActive(false);
    if (ownerName == playerName) cam->setActive(true);
  }
  const Vec3 aim = victim->transform().position() + Vec3(0.0f, 1.0f, 0.0f);
  const Vec3 here = transform().position();
  const float gap = glm::length(aim - here);
  const float stepLength = speed * dt;
  // At speed 10 a 0.02 s frame steps 0.2 m, a twentieth of a 4 m gap. A gap within one step lands
  // exactly on the aim, so the bomb cannot overshoot or divide by zero.
  transform().setPosition(gap <= stepLength ? aim : here + (aim - here) * (stepLength / gap));
  const float left = glm::length(aim - transform().position());
  // The test precedes the subtraction, so speed can end just under 5: with 0.3 lost per 0.02 s
  // frame, 10 comes down to 4.9.
  if (left < kSlowRadius && speed > 5.0f) speed -= kBraking * dt;
  if (left < kArrival) arrive(*victim);
}

void boomScript::arrive(GameObject& victim) {
  if (GameObject* manager = world().findByName(battle::kNetworkManager))
    if (auto* items = manager->getComponent<BattleItems>()) items->BoomHit(targetName, boomCode);
  item_effects::vibrate(world());
  item_effects::burst(world(), ExplosionEffect, victim, kAfterlife);
  item_effects::burst(world(), ExplosionEffect2, victim, kAfterlife);
  target.reset();
  endIn(kAfterlife);
}

void boomScript::onTriggerEnter(Collider& other) {
  GameObject* bot = item_effects::runnerTagged(world(), other, battle::kBotTag);
  if (!bot || ending_) return;
  if (auto* control = bot->getComponent<BotControl>()) control->IsBombed();
  endIn(kAfterlife);
}

// The explosion plays, then the bomb goes: on the thrower's side from every client (the room
// forgets it), elsewhere from this one.
void boomScript::endIn(float seconds) {
  if (ending_) return;
  ending_ = true;
  item_effects::hideMeshes(gameObject());
  const NetView* view = NetView::of(gameObject());
  if (view && view->isMine) startRoutine(removeLater(seconds));
  // Half a second later than the routine, so the owner's removal request goes out while the bomb
  // still exists.
  world().destroy(gameObject(), seconds + 0.5f);
}

Routine boomScript::removeLater(float seconds) {
  co_await waitSeconds(seconds);
  if (NetworkedObjects* objects = NetworkedObjects::of(world())) objects->remove(gameObject());
}

}  // namespace tb
