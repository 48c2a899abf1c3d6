/*
 * Runs one list entry from its label texts and the player's profile. At the start the tap is wired
 * to trying on or to the detail panel, and the price comes from the parent card; after that
 * readItem rebuilds the price text on a timer from the item key and the worn key. That text is
 * input as well: tryInCart stores it beside the item's name, and buyItem decides from a remembered
 * copy whether to pay, wear or take off.
 */
#include "shop/item_shop.h"

#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "rewards/ads_scripts.h"
#include "run/widgets.h"
#include "shop/item_propertise.h"
#include "shop/player_equipment.h"
#include "shop/shop_panels.h"
#include "shop/shop_purchase.h"
#include "shop/worn_items.h"

namespace tb {

namespace {

constexpr Vec4 kOwnedBackground{0.35f, 0.35f, 0.35f, 1.0f};
constexpr Vec4 kOwnedText{1.0f, 1.0f, 1.0f, 1.0f};  // the price's own colour vanished on the grey

}  // namespace

void ItemShop::reflect(Reflector<ItemShop>& r) {
  r.field("ItemDescription", &ItemShop::ItemDescription)
      .field("ValDetailPrice", &ItemShop::ValDetailPrice)
      .field("ValDetailName", &ItemShop::ValDetailName)
      .field("ValDetailDesc", &ItemShop::ValDetailDesc)
      .property(
          "typeItem", [](const ItemShop& s) { return static_cast<int>(s.typeItem); },
          [](ItemShop& s, int v) { s.typeItem = static_cast<TypeItem>(v); })
      .field("Playername", &ItemShop::Playername)
      .field("waitTimer", &ItemShop::waitTimer)
      .field("initPrice", &ItemShop::initPrice)
      .field("TryFirst", &ItemShop::TryFirst)
      .op("tryEquip", &ItemShop::tryEquip)
      .op("showDetailPanel", &ItemShop::showDetailPanel)
      .op("showDetail", &ItemShop::showDetail)
      .op("hideDetail", &ItemShop::hideDetail)
      .op("buyItem", &ItemShop::buyItem)
      .op("Unequip", &ItemShop::Unequip)
      .op("readItem", &ItemShop::readItem)
      .op("noMoneyMan", &ItemShop::noMoneyMan)
      .op("adscoin", &ItemShop::adscoin);
}

Profile ItemShop::profile() const { return Profile::current(world()); }

// The label's text doubles as the item's key, so decorating or translating it would break the
// ownership and worn lookups.
std::string ItemShop::itemName() const { return widgets::textOf(UIitemName); }
std::string ItemShop::priceText() const { return widgets::textOf(UIprice); }

void ItemShop::start() {
  Playername = profile().userName();
  // The bear is searched for only when plyer is not set yet, and ads is filled only on that path;
  // adscoin copes with an empty one.
  if (!plyer.get())
    if (GameObject* bear = world().findWithTag("Player")) {
      plyer = Ref<PlayerEquipment>(bear->getComponent<PlayerEquipment>());
      if (!ads.get()) ads = Ref<AdsScripts>(bear->getComponent<AdsScripts>());
    }
  // The entry's button: this object's, or the card it sits on.
  GameObject* card = gameObject().parent();
  Button* button = getComponent<Button>();
  if (!button && card) button = card->getComponent<Button>();
  // The choice is made once: changing TryFirst after this point does not rewire the button.
  if (button) button->onClick.addListener(boundTo(*this, TryFirst ? &ItemShop::tryEquip : &ItemShop::showDetailPanel));
  // An entry that tries on at a tap shows its details from the card's info button.
  if (GameObject* info = card ? card->find("Info") : nullptr) {
    info->setActive(TryFirst && FixedDetailPanel.get());
    if (auto* b = info->getComponent<Button>()) b->onClick.addListener(boundTo(*this, &ItemShop::showDetail));
  }
  if (!CointAmmount.get()) CointAmmount = Ref<GameObject>(world().findWithTag("coin"));
  const GameObject* parent = gameObject().parent();
  // The card's price replaces initPrice; an entry whose parent has no properties keeps the value
  // it was given.
  if (const auto* props = parent ? parent->getComponent<itemPropertise>() : nullptr) initPrice = props->Price;
  widgets::setText(UIprice, std::to_string(initPrice));
  readItem();
}

void ItemShop::update() {
  waitTimer -= time().deltaTime;
  if (waitTimer > 0.0f) return;
  // The wait restarts in full, without carrying the overshoot: with frames of 0.06 s the fourth
  // one (0.24 s) refreshes, and the next 0.2 s count from there.
  waitTimer = kRefreshSeconds;
  readItem();
}

// Starts from the plain price and overwrites it as the profile allows. A worn item that is owned
// passes both tests below, so "in use" has to be written last.
void ItemShop::readItem() {
  const Profile p = profile();
  const std::string name = itemName();
  widgets::show(BuyedIcon, false);
  widgets::setText(UIprice, std::to_string(initPrice));
  if (typeItem == TypeItem::Consumable) {
    const GameObject* parent = gameObject().parent();
    if (GameObject* count = parent ? parent->find("Count") : nullptr)
      widgets::setText(count, std::to_string(p.userInt(std::string(suffix::itemPrefix) + name)));
    // A consumable's item key holds a count, so it must leave here: a count of 1 would otherwise
    // read as "owned".
    return;
  }
  if (p.userInt(std::string(suffix::itemPrefix) + name) == 1) {
    widgets::setText(UIprice, kOwned);
    GameObject* price = UIprice.get();
    if (GameObject* back = price ? price->parent() : nullptr)
      if (auto* image = back->getComponent<Image>()) image->color = kOwnedBackground;
    if (auto* text = price ? price->getComponent<Text>() : nullptr) text->color = kOwnedText;
  }
  if (p.userString(worn::useKey(typeItem)) == name) {
    widgets::setText(UIprice, kInUse);
    if (typeItem == TypeItem::Hat || typeItem == TypeItem::Bag) widgets::show(BuyedIcon, true);
  }
}

void ItemShop::wear(const std::string& name) { worn::wear(plyer.get(), typeItem, name); }

// A tap toggles the item in its cart slot. A hat priced "300" goes into the cart keys and onto the
// bear, but not into the worn key; a second tap clears both cart keys and bares the head. Another
// hat simply overwrites the first, as each kind has one slot.
void ItemShop::tryInCart(std::string_view nameKey, std::string_view priceKey, std::string_view useKey) {
  const Profile p = profile();
  const std::string name = itemName();
  const std::string price = priceText();
  const bool owned = price == kOwned || price == kInUse;
  if (p.userString(nameKey) == name) {
    wear("");
    p.setUserString(nameKey, "");
    p.setUserString(priceKey, "");
    // An item the player has was worn for real, so taking it off must empty the worn key too.
    if (owned) p.setUserString(useKey, "");
    return;
  }
  wear(name);
  p.setUserString(nameKey, name);
  p.setUserString(priceKey, price);
  // Nothing is left to pay, so the worn key is set at once. With "in use" it already holds this
  // name.
  if (price == kOwned) p.setUserString(useKey, name);
}

void ItemShop::tryEquip() {
  switch (typeItem) {
    case TypeItem::Hat:
      tryInCart(suffix::inCart1, suffix::inCart1Price, suffix::hatUse);
      break;
    case TypeItem::Bag:
      tryInCart(suffix::inCart2, suffix::inCart2Price, suffix::bagUse);
      break;
    case TypeItem::Cloth:
    case TypeItem::Shoes:
      wear(itemName());
      break;
    case TypeItem::Consumable:
      break;
  }
  purchase::saveAll(world());
}

// Works on the ValDetail values remembered for the panel, not on the labels, which may have been
// refreshed since. "in use" means take off, "owned" means put on for nothing, and anything else is
// a price.
void ItemShop::buyItem() {
  const Profile p = profile();
  const std::string name = ValDetailName;
  if (ValDetailPrice == kInUse) {
    Unequip(name);
    hideDetail();
    return;
  }
  const bool owned = ValDetailPrice == kOwned;
  const int price = owned ? 0 : purchase::priceOf(ValDetailPrice);
  const std::string ownKey = std::string(suffix::itemPrefix) + name;
  const bool consumable = typeItem == TypeItem::Consumable;
  const std::string details = name + " " + ValDetailPrice + " " + p.userString(suffix::inCart) + " " +
                              std::to_string(p.userInt(suffix::coinAmount)) + " " +
                              std::to_string(static_cast<int>(typeItem));
  const purchase::Refusal refusal = purchase::check(p, price, consumable ? ownKey : std::string());
  if (refusal == purchase::Refusal::NotEnoughCoins) {
    hideDetail();
    log("No enough coin to Buy " + details);
    noMoneyMan();
    return;
  }
  if (refusal != purchase::Refusal::None) {
    hideDetail();
    log(purchase::describe(refusal) + ": " + details);
    return;
  }
  log("Buy " + details);
  // The profile's inCart key must still name this item; if it names another, nothing is paid or
  // worn and the panel just closes.
  if (p.userString(suffix::inCart) == name) {
    if (!owned) {
      purchase::pay(p, price);
      purchase::countTowardsShopaholic(world(), price);
    }
    if (consumable) {
      // Consumables add up, so a count of 2 becomes 3, while equipment below is a flag that stays
      // at 1.
      p.addUserInt(ownKey, 1);
    } else {
      p.setUserInt(ownKey, 1);
      p.setUserString(worn::useKey(typeItem), name);
      wear(name);
      // Shown at once; the next readItem finds the name in the worn key and changes it to "in
      // use".
      widgets::setText(UIprice, kOwned);
    }
    widgets::show(BuyedIcon, true);
    purchase::saveAll(world());
  }
  hideDetail();
}

void ItemShop::Unequip(const std::string& eqName) {
  const Profile p = profile();
  // The key is emptied only if it still names this item, so a different item worn since then stays
  // on.
  if (const std::string_view key = worn::useKey(typeItem); !key.empty() && p.userString(key) == eqName) {
    p.setUserString(key, "");
    wear("");
  }
  widgets::show(BuyedIcon, false);
}

void ItemShop::adscoin() {
  // The bear may carry no ad placements of its own: the ones that live across scenes serve.
  if (AdsScripts* a = ads.get() ? ads.get() : AdsScripts::Instance(world())) a->UserChoseToWatchAd();
  hideDetail();
}

}  // namespace tb
