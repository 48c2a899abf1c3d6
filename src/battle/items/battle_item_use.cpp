/*
 * Turns a press of the item button into the use of its item. It looks up the item manager and the
 * local runner and does nothing if either is absent; otherwise it calls PreventDie, plays the
 * sound and the button's animation, and hands ItemUse to BattleItems.
 */
#include "battle/items/battle_item_use.h"

#include "battle/items/battle_items.h"
#include "battle/protocol/battle_protocol.h"
#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "run/run_session.h"
#include "run/touch_control.h"

namespace tb {

void BattleItemUse::reflect(Reflector<BattleItemUse>& r) {
  r.field("ItemUse", &BattleItemUse::ItemUse).op("useItem", &BattleItemUse::useItem);
}

void BattleItemUse::useItem() {
  GameObject* manager = world().findByName(battle::kNetworkManager);
  auto* items = manager ? manager->getComponent<BattleItems>() : nullptr;
  const RunSession* session = RunSession::of(world());
  TouchControl* tc = session ? session->local() : nullptr;
  if (!items || !tc) return;
  tc->PreventDie();
  tc->playOneShot(UseSound, 0.5f);
  if (auto* anim = getComponent<Animator>()) anim->setTrigger("use");
  items->UseItem(ItemUse);
}

}  // namespace tb
