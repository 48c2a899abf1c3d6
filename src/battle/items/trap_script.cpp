/*
 * Runs a trap from laying to removal. Two timers start together, one for the local copy and one
 * for the room's object, while the owner's frame update counts down the text. The first local bear
 * or bot to touch it springs it, which stops the countdown and brings the local destroy forward.
 */
#include "battle/items/trap_script.h"

#include <cstdio>

#include "battle/bots/bot_control.h"
#include "battle/items/item_effects.h"
#include "battle/net/net_view.h"
#include "battle/net/networked_objects.h"
#include "battle/protocol/battle_protocol.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

void trapScript::reflect(Reflector<trapScript>& r) { r.field("destroyTime", &trapScript::destroyTime); }

void trapScript::start() {
  // Every client lets its copy go after the trap's time; the one that laid it also tells the
  // room, which would otherwise keep the object for the rest of the race.
  world().destroy(gameObject(), destroyTime + 0.5f);
  // The wait takes the value of destroyTime now; update() counts the field down for the text
  // without shortening it. With 10 s the room is asked at 10 and the copy goes at 10.5.
  startRoutine(removeLater(destroyTime));
}

Routine trapScript::removeLater(float seconds) {
  co_await waitSeconds(seconds);
  const NetView* view = NetView::of(gameObject());
  if (view && view->isMine)
    if (NetworkedObjects* objects = NetworkedObjects::of(world())) objects->remove(gameObject());
}

void trapScript::update() {
  const bool mine = sync_.step(gameObject(), time().deltaTime, time().time);
  if (!mine || sprung_) return;
  destroyTime -= time().deltaTime;
  char text[16];
  // Held at zero, so the last half second shows 0.00 and not a negative time.
  std::snprintf(text, sizeof text, "%.2f", destroyTime > 0.0f ? destroyTime : 0.0f);
  widgets::setText(TextSec.get(), text);
}

void trapScript::onTriggerEnter(Collider& other) {
  if (sprung_) return;
  if (GameObject* bear = item_effects::localBear(world(), other)) {
    // A bear already held is not held again, but the trap is still spent.
    if (auto* tc = bear->getComponent<TouchControl>(); tc && !tc->trapped) tc->Istraped();
    item_effects::vibrate(world());
    item_effects::burst(world(), ExplosionEffect, gameObject(), kAfterlife);
    item_effects::burst(world(), ExplosionEffect2, gameObject(), kAfterlife);
    item_effects::hideMeshes(gameObject());
  } else if (GameObject* bot = item_effects::runnerTagged(world(), other, battle::kBotTag)) {
    if (auto* control = bot->getComponent<BotControl>()) control->Istraped();
  } else {
    // Anything else leaves the trap armed.
    return;
  }
  sprung_ = true;
  world().destroy(gameObject(), kAfterlife);
}

}  // namespace tb
