// The cart: a hat and a bag tried on wait here until the player pays for each in its own panel.
#include <algorithm>

#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "shop/character_custom.h"
#include "shop/equipment_catalogue.h"
#include "shop/item_shop.h"
#include "shop/shop_panels.h"
#include "shop/shop_purchase.h"

namespace tb {

// Reads the cart from the profile and opens at most one panel per slot, the hat before the bag, so
// with both filled dp holds the hat at 0 and the bag at 1. Nothing is paid here; each panel's buy
// button calls CheckOut.
void CharacterCustom::buyItem() {
  hideDetailAll();  // pressed again, the checkout starts over rather than stacking panels
  const Profile p = profile();
  if (cartFilled(1))
    if (const std::string name = p.userString(suffix::inCart1); !name.empty())
      openCartPanel(name, p.userString(suffix::inCart1Price), kHatCart);
  if (cartFilled(2))
    if (const std::string name = p.userString(suffix::inCart2); !name.empty())
      openCartPanel(name, p.userString(suffix::inCart2Price), kBagCart);
}

// Only a panel that really opened enters dp; otherwise the result is null and the cart keys stay
// as they were.
GameObject* CharacterCustom::openCartPanel(const std::string& name, const std::string& price, const char* tipex) {
  GameObject* panel = shop_panels::open(world(), DetailPanel);
  if (!panel) return nullptr;
  shop_panels::fill(*panel, {price, name, kCheckText, std::string(catalogue::kIconFolder) + name});
  dp.push_back(panel->ref());
  // Each panel finds its own place in the list when pressed: the one above it may have gone.
  const auto indexOf = [ref = panel->ref()](const CharacterCustom& c) {
    const auto at = std::find(c.dp.begin(), c.dp.end(), ref);
    return at == c.dp.end() ? -1 : static_cast<int>(at - c.dp.begin());
  };
  shop_panels::onClick(panel->find("Panel/ButtonClose"),
                       boundTo(*this, [indexOf](CharacterCustom& c) { c.hideDetail(indexOf(c)); }));
  // Name and price are copied into the callback, as buyItem's own strings are gone by the time of
  // the press. A panel no longer in dp yields -1, and its press pays nothing.
  shop_panels::onClick(panel->find("Panel/buyIcon"),
                       boundTo(*this, [indexOf, name, price, tipex = std::string(tipex)](CharacterCustom& c) {
                         if (const int index = indexOf(c); index >= 0) c.CheckOut(name, price, tipex, index);
                       }));
  return panel;
}

void CharacterCustom::CheckOut(const std::string& name, const std::string& price, const std::string& tipex,
                               int dpIndex) {
  // An item the player already has sits in the cart with "owned" or "in use" in place of a number,
  // so there is nothing to pay.
  if (name.empty() || price == ItemShop::kOwned || price == ItemShop::kInUse) return;
  const Profile p = profile();
  const int value = purchase::priceOf(price);
  const purchase::Refusal refusal = purchase::check(p, value);
  if (refusal != purchase::Refusal::None) {
    // A refusal closes the panels but leaves the cart keys alone, so the next press of the cart
    // button offers the same items again.
    hideDetailAll();
    const std::string details = name + " " + price + " " + std::to_string(p.userInt(suffix::coinAmount));
    if (refusal == purchase::Refusal::NotEnoughCoins) {
      log("No enough coin to Buy " + details);
      noMoneyMan();
    } else {
      log(purchase::describe(refusal) + ": " + details);
    }
    return;
  }
  // From here the purchase goes through: the price is paid, the item key becomes 1, and the branch
  // below moves the name from the cart key to the worn key.
  purchase::pay(p, value);
  purchase::countTowardsShopaholic(world(), value);
  p.setUserInt(std::string(suffix::itemPrefix) + name, 1);
  // Only the cart slot paid for empties: the other item stays tried on and in the cart.
  if (tipex == kHatCart) {
    p.setUserString(suffix::hatUse, name);
    p.setUserString(suffix::inCart1, "");
    p.setUserString(suffix::inCart1Price, "");
  } else if (tipex == kBagCart) {
    p.setUserString(suffix::bagUse, name);
    p.setUserString(suffix::inCart2, "");
    p.setUserString(suffix::inCart2Price, "");
  }
  p.flush();
  purchase::saveAll(world());
  hideDetail(dpIndex);
}

void CharacterCustom::hideDetail(int index) {
  if (index < 0 || index >= static_cast<int>(dp.size())) return;
  shop_panels::close(dp[static_cast<std::size_t>(index)].get());
  // Later panels move down one: closing the hat at 0 brings the bag from 1 to 0.
  dp.erase(dp.begin() + index);
}

void CharacterCustom::hideDetailAll() {
  for (const Ref<GameObject>& panel : dp) shop_panels::close(panel.get());
  dp.clear();
}

void CharacterCustom::noMoneyMan() {
  if (GameObject* panel = shop_panels::openNoMoney(world(), DetailPanel)) nm = panel->ref();
}

}  // namespace tb
