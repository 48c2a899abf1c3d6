/*
 * Drives the screen where the bear is dressed, with the player's profile as the shared state:
 * worn-item keys say what each slot holds and cart keys say what is tried on but unpaid. start
 * empties the cart, finds the bear and selects the stored skin and a slot. From then on update
 * re-reads the profile and brings the cart count and slot icons in line, so code that changes a
 * key need not tell this screen. Selecting a slot goes through showSlot, which also refills the
 * item list, while unequip changes both the keys and the bear.
 */
#include "shop/character_custom.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/ui/image.h"
#include "profile/level_loader.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "rewards/ads_scripts.h"
#include "run/widgets.h"
#include "shop/equipment_catalogue.h"
#include "shop/item_shop.h"
#include "shop/item_shop_container.h"
#include "shop/player_equipment.h"
#include "shop/worn_items.h"

namespace tb {

namespace {

// Slot i lists, and wears, the kind i + 1.
TypeItem kindOfSlot(int slot) { return static_cast<TypeItem>(slot + 1); }

// Cart 1 belongs to the hat and cart 2 to the bag, each with an item key and a price key.
const std::string_view kCartKeys[] = {suffix::inCart1, suffix::inCart1Price, suffix::inCart2, suffix::inCart2Price};

}  // namespace

// The strings need not match the C++ names: "readUnlock" runs isUnlocked, and "openCartPanels" and
// "skinCount" report the sizes of dp and typeBear.
void CharacterCustom::reflect(Reflector<CharacterCustom>& r) {
  r.reference("buyIcon", &CharacterCustom::buyIcon)
      .reference("DetailPanel", &CharacterCustom::DetailPanel)
      .reference("EquipmentSlot", &CharacterCustom::EquipmentSlot)
      .reference("EquipSlotName", &CharacterCustom::EquipSlotName)
      .reference("plyrEq", &CharacterCustom::plyrEq)
      .reference("shopContainer", &CharacterCustom::shopContainer)
      .reference("RunButton", &CharacterCustom::RunButton)
      .reference("BattleButton", &CharacterCustom::BattleButton)
      .reference("TrainingButton", &CharacterCustom::TrainingButton)
      .reference("_anim", &CharacterCustom::_anim)
      .reference("skinMesh", &CharacterCustom::skinMesh)
      .reference("bearName", &CharacterCustom::bearName)
      .reference("LockEffect", &CharacterCustom::LockEffect)
      .reference("LockEffectUI", &CharacterCustom::LockEffectUI)
      .reference("loader", &CharacterCustom::loader)
      .field("currentEqSlot", &CharacterCustom::currentEqSlot)
      .field("usehat", &CharacterCustom::usehat)
      .field("useCloth", &CharacterCustom::useCloth)
      .field("useBag", &CharacterCustom::useBag)
      .field("useShoes", &CharacterCustom::useShoes)
      .field("cartcount", &CharacterCustom::cartcount)
      .field("cart1", &CharacterCustom::cart1)
      .field("cart2", &CharacterCustom::cart2)
      .field("indexMat", &CharacterCustom::indexMat)
      .field("playerName", &CharacterCustom::playerName)
      .property("openCartPanels", [](const CharacterCustom& c) { return static_cast<int>(c.dp.size()); })
      .property("skinCount", [](const CharacterCustom& c) { return static_cast<int>(c.typeBear.size()); })
      .op("ChangeEqSlot", &CharacterCustom::ChangeEqSlot)
      .op("ChangeEqSlotDirect", &CharacterCustom::ChangeEqSlotDirect)
      .op("unequip", &CharacterCustom::unequip)
      .op("buyItem", &CharacterCustom::buyItem)
      .op("CheckOut", &CharacterCustom::CheckOut)
      .op("hideDetail", &CharacterCustom::hideDetail)
      .op("hideDetailAll", &CharacterCustom::hideDetailAll)
      .op("noMoneyMan", &CharacterCustom::noMoneyMan)
      .op("ChangeSkin", &CharacterCustom::ChangeSkin)
      .op("ChangeSkinDirect", &CharacterCustom::ChangeSkinDirect)
      .op("readUnlock", &CharacterCustom::isUnlocked)
      .op("SingleGame", &CharacterCustom::SingleGame)
      .op("BattleGame", &CharacterCustom::BattleGame)
      .op("BotGame", &CharacterCustom::BotGame)
      .op("MainMenu", &CharacterCustom::MainMenu)
      .op("playRun", &CharacterCustom::playRun)
      .op("playBattle", &CharacterCustom::playBattle)
      .op("playTraining", &CharacterCustom::playTraining);
}

Profile CharacterCustom::profile() const { return Profile::current(world()); }

// Order matters here: the cart keys are emptied before the first update counts them, and the bear
// is found by its tag, unless the scene data already set plyrEq, before any cloth is put on it.
void CharacterCustom::start() {
  const Profile p = profile();
  p.setInt(keys::waitLogin, 0);
  playerName = p.userName();
  // A cart lives as long as one visit: whatever was tried on last time is not in it.
  for (std::string_view key : kCartKeys) p.setUserString(key, "");
  widgets::show(buyIcon, false);
  // Written on every visit, so a new profile has at least this skin unlocked before a skin is
  // selected.
  p.setUserInt(std::string(suffix::skinPrefix) + kAlwaysOwnedSkin, 1);
  dp.clear();
  if (!plyrEq)
    if (GameObject* bear = world().findWithTag("Player"))
      plyrEq = Ref<PlayerEquipment>(bear->getComponent<PlayerEquipment>());
  // The bear comes dressed in its hat and bag; the screen that shows what it wears also puts on
  // the cloth, unless a bag holds the chest it shares.
  if (const std::string cloth = p.userString(suffix::clothUse); !cloth.empty() && p.userString(suffix::bagUse).empty())
    worn::wear(plyrEq.get(), TypeItem::Cloth, cloth);
  if (!typeBear.empty()) widgets::setText(bearName, typeBear.front());
  // Stepped by nothing first, then onto the stored skin, so the stored skin is shown.
  const int stored = p.userInt(suffix::bearMaterial);
  ChangeSkin(0);
  ChangeSkin(stored);
  // A step of 0 keeps the slot in currentEqSlot but still runs the full refresh: scale, name, item
  // list and scroll circle.
  ChangeEqSlot(0);
  if (AdsScripts* ads = AdsScripts::Instance(world())) ads->RequestBanner();
}

// The indices follow kindOfSlot: 0 hat, 1 cloth, 2 bag, 3 shoes. Fading runs before the icons are
// followed, so an icon swapped in this update has its alpha settled in the next one.
void CharacterCustom::update() {
  updateCart();
  cartcount = cart1 + cart2;
  if (GameObject* cart = buyIcon.get()) widgets::setText(cart->find("cart"), std::to_string(cartcount));
  fadeEmptySlots();
  followWornItem(0, usehat);
  followWornItem(1, useCloth);
  followWornItem(2, useBag);
  followWornItem(3, useShoes);
}

// The price text doubles as a state: empty, kOwned and kInUse all mean nothing is left to pay, and
// any other text counts as a filled cart. A cartSlot other than 1 reads the second cart.
bool CharacterCustom::cartFilled(int cartSlot) const {
  const std::string price = profile().userString(cartSlot == 1 ? suffix::inCart1Price : suffix::inCart2Price);
  return !price.empty() && price != ItemShop::kOwned && price != ItemShop::kInUse;
}

// Both cart slots are read whichever slot is selected, so the count never keeps an item that
// was paid for or taken back.
void CharacterCustom::updateCart() {
  cart1 = cartFilled(1) ? 1 : 0;
  cart2 = cartFilled(2) ? 1 : 0;
  widgets::show(buyIcon, cart1 + cart2 > 0);
}

// Only the alpha is touched, so an icon keeps its own tint. Slots without an "Image" child are
// passed over.
void CharacterCustom::fadeEmptySlots() {
  for (const Ref<GameObject>& slot : EquipmentSlot) {
    GameObject* s = slot.get();
    GameObject* icon = s ? s->find("Image") : nullptr;
    if (auto* image = icon ? icon->getComponent<Image>() : nullptr)
      image->color.a = image->sprite.empty() ? 0.0f : 1.0f;
  }
}

// The slot shows the icon of what its kind's worn key names; with none, its empty picture.
void CharacterCustom::followWornItem(int slot, std::string& shown) {
  // `shown` remembers the name handled last, so the sprite lookup runs only when the key changes,
  // not on every update.
  const std::string name = profile().userString(worn::useKey(kindOfSlot(slot)));
  if (name == shown) return;
  // Stored before the bounds check, so the field still follows the profile when the scene lists
  // fewer slots than there are kinds.
  shown = name;
  if (slot >= static_cast<int>(EquipmentSlot.size())) return;
  GameObject* s = EquipmentSlot[static_cast<std::size_t>(slot)].get();
  GameObject* iconObject = s ? s->find("Image") : nullptr;
  auto* image = iconObject ? iconObject->getComponent<Image>() : nullptr;
  const Resources* resources = world().system<Resources>();
  const SpriteAsset* icon =
      name.empty() || !resources ? nullptr : resources->sprite(std::string(catalogue::kIconFolder) + name);
  // A name with no matching sprite is treated like an empty slot: the picture is cleared and
  // "back" is shown.
  if (image) {
    image->sprite = icon ? icon->sprite : std::string();
    if (icon) image->color = icon->colour;
  }
  widgets::show(s ? s->find("back") : nullptr, !icon);
}

// Expects an index from 0 to kSlots - 1, which both callers ensure. The slot and name lists may be
// shorter, so each is checked against its own size. The item list takes the kind, not the slot:
// index 2 asks for kind 3.
void CharacterCustom::showSlot(int index) {
  currentEqSlot = index;
  for (int i = 0; i < static_cast<int>(EquipmentSlot.size()); ++i) {
    const float scale = i == index ? kSelectedSlotScale : 1.0f;
    widgets::setScale(EquipmentSlot[static_cast<std::size_t>(i)], Vec3(scale, scale, 1.0f));
  }
  if (index < static_cast<int>(EquipmentName.size()))
    widgets::setText(EquipSlotName, EquipmentName[static_cast<std::size_t>(index)]);
  if (itemShopContainer* list = shopContainer.get()) list->showitem(0, static_cast<int>(kindOfSlot(index)));
}

// An index out of range is ignored here, whereas ChangeEqSlot wraps it. The scroll circle is not
// rebuilt on this path.
void CharacterCustom::ChangeEqSlotDirect(int index) {
  if (index < 0 || index >= kSlots) return;
  showSlot(index);
}

void CharacterCustom::ChangeEqSlot(int step) {
  // Stepping +1 from the last slot gives kSlots and lands on 0; stepping -1 from 0 lands on kSlots
  // - 1. A larger overshoot also stops at that end and is not carried round.
  int index = currentEqSlot + step;
  if (index >= kSlots) index = 0;
  if (index < 0) index = kSlots - 1;
  showSlot(index);
  if (itemShopContainer* list = shopContainer.get()) list->createScrollCircle();
}

// The slot's own button takes the worn item off; it stays owned. A hat or bag only tried on
// leaves the cart with it, since the bear no longer shows it.
void CharacterCustom::unequip(int slot) {
  // Only the selected slot can be emptied; a tap on another slot's button changes nothing here.
  if (slot != currentEqSlot || slot < 0 || slot >= kSlots) return;
  const Profile p = profile();
  p.setUserString(worn::useKey(kindOfSlot(slot)), "");
  if (slot == kHatSlot || slot == kBagSlot) {
    const bool hat = slot == kHatSlot;
    // An owned hat or bag has kOwned or kInUse, or no price at all, so cartFilled is false and its
    // cart keys stay as they are.
    if (cartFilled(hat ? 1 : 2)) {
      p.setUserString(hat ? suffix::inCart1 : suffix::inCart2, "");
      p.setUserString(hat ? suffix::inCart1Price : suffix::inCart2Price, "");
    }
  }
  if (slot < static_cast<int>(EquipmentSlot.size()))
    if (GameObject* s = EquipmentSlot[static_cast<std::size_t>(slot)].get()) {
      // The picture is cleared at once instead of waiting for the next update to notice the
      // emptied key.
      if (GameObject* icon = s->find("Image"))
        if (auto* image = icon->getComponent<Image>()) image->sprite.clear();
      widgets::show(s->find("back"), true);
    }
  worn::wear(plyrEq.get(), kindOfSlot(slot), "");
  // Bag and cloth share the chest: taking one off must not leave the other off too.
  if (slot == 1 || slot == kBagSlot) {
    // Must come after the removal above, which would otherwise undo it. For example, taking off
    // the cloth in slot 1 makes `other` the bag, and if the bag's worn key still names an item,
    // that item is put on again.
    const TypeItem other = slot == 1 ? TypeItem::Bag : TypeItem::Cloth;
    if (const std::string name = p.userString(worn::useKey(other)); !name.empty())
      worn::wear(plyrEq.get(), other, name);
  }
}

}  // namespace tb
