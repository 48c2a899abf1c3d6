/*
 * Maps an item kind to the profile key for the worn item and to the PlayerEquipment call that
 * changes the model; wear writes no key, so callers must update it themselves.
 */
#include "shop/worn_items.h"

#include "platform/core/game_object.h"
#include "profile/profile_keys.h"
#include "shop/player_equipment.h"

namespace tb::worn {

std::string_view useKey(TypeItem kind) {
  switch (kind) {
    case TypeItem::Hat:
      return suffix::hatUse;
    case TypeItem::Cloth:
      return suffix::clothUse;
    case TypeItem::Bag:
      return suffix::bagUse;
    case TypeItem::Shoes:
      return suffix::shoesUse;
    case TypeItem::Consumable:
      break;
  }
  // Consumables and values outside the enum end here, so test for empty before using the result as
  // a key.
  return {};
}

void wear(PlayerEquipment* equipment, TypeItem kind, const std::string& name) {
  if (!equipment) return;
  GameObject& bear = equipment->gameObject();
  switch (kind) {
    case TypeItem::Hat:
      equipment->UseHat(name, bear);
      break;
    case TypeItem::Cloth:
      equipment->UseCloth(name, bear);
      break;
    case TypeItem::Bag:
      equipment->UseBag(name, bear);
      break;
    case TypeItem::Shoes:
      equipment->UseShoes(name, bear);
      break;
    case TypeItem::Consumable:
      break;
  }
}

}  // namespace tb::worn
