/*
 * Handles a touch on a pick-up, once per copy. The local bear is tried first and gets the feedback
 * and a fresh item button, set up with this pick-up's icon and use code; failing that, a remote
 * bear or a bot only sets off the explosion. Both paths end by hiding the copy and destroying it a
 * little later, and any other collider leaves it in place.
 */
#include "battle/items/item_forward_bomb.h"

#include "battle/items/battle_item_use.h"
#include "battle/items/item_effects.h"
#include "battle/net/net_view.h"
#include "battle/protocol/battle_protocol.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/ui/image.h"
#include "run/touch_control.h"

namespace tb {

void item_ForwardBomb::reflect(Reflector<item_ForwardBomb>& r) {
  r.field("nameItem", &item_ForwardBomb::nameItem)
      .field("itemUseIndex", &item_ForwardBomb::itemUseIndex)
      .field("IconImage", &item_ForwardBomb::IconImage);
}

void item_ForwardBomb::update() { sync_.step(gameObject(), time().deltaTime, time().time); }

void item_ForwardBomb::vanish() {
  // The object lives on for 2 s while the effect plays; the flag keeps a second bear from taking
  // it in that time.
  taken_ = true;
  item_effects::hideMeshes(gameObject(), true);
  world().destroy(gameObject(), kAfterlife);
}

void item_ForwardBomb::onTriggerEnter(Collider& other) {
  if (taken_) return;
  if (GameObject* bear = item_effects::localBear(world(), other)) {
    item_effects::vibrate(world());
    item_effects::burst(world(), ExplosionEffect, gameObject(), kAfterlife);
    if (auto* tc = bear->getComponent<TouchControl>()) {
      tc->TalkComment(nameItem);
      if (auto* source = getComponent<AudioSource>(); source && getItemSound) source->playOneShot(getItemSound, 0.5f);
    }
    // One item at a time: the new button replaces the old one.
    for (GameObject* old : world().findAllWithTag(battle::kItemButtonTag, true)) world().destroy(*old);
    GameObject* canvas = world().find("Canvas");
    // With no template or no canvas there is no new button, yet the old ones are gone and the
    // pick-up is still used up.
    if (const GameObject* original = ButtonTrigger.get(); original && canvas) {
      GameObject& button = world().instantiate(*original, canvas);
      // Switched on explicitly, so a template kept inactive still gives a visible button.
      button.setActive(true);
      if (GameObject* icon = button.find("icon"))
        if (auto* image = icon->getComponent<Image>()) image->sprite = IconImage;
      if (auto* use = button.getComponent<BattleItemUse>()) use->ItemUse = itemUseIndex;
    }
    vanish();
    return;
  }
  GameObject* runner = item_effects::runnerTagged(world(), other, battle::kRemoteTag);
  // A bear with the remote tag that this client owns is not a rival, so it is dropped here and
  // only the bot test remains.
  if (const NetView* view = runner ? NetView::of(*runner) : nullptr; view && view->isMine) runner = nullptr;
  if (!runner) runner = item_effects::runnerTagged(world(), other, battle::kBotTag);
  if (!runner) return;
  item_effects::burst(world(), ExplosionEffect, gameObject(), kAfterlife);
  vanish();
}

}  // namespace tb
