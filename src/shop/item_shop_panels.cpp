// The detail panel of a list entry: opened over the canvas from the template, or shown in place.
#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/widgets.h"
#include "shop/item_propertise.h"
#include "shop/item_shop.h"
#include "shop/shop_panels.h"

namespace tb {

namespace {

// The icon path lives on the parent's item properties; without them it is empty.
std::string iconOf(const ItemShop& shop) {
  const GameObject* parent = shop.gameObject().parent();
  const auto* props = parent ? parent->getComponent<itemPropertise>() : nullptr;
  return props ? props->Image : std::string();
}

}  // namespace

// Copies the entry's texts as they are now, for buyItem to work from later. It has to run before
// the buy button is labelled, since the label depends on ValDetailPrice.
shop_panels::Detail ItemShop::rememberDetail() {
  ValDetailPrice = priceText();
  ValDetailName = itemName();
  ValDetailDesc = ItemDescription;
  Profile::current(world()).setUserString(suffix::inCart, ValDetailName);  // the one a buy may buy
  return {ValDetailPrice, ValDetailName, ValDetailDesc, iconOf(*this)};
}

void ItemShop::showDetailPanel() {
  GameObject* panel = shop_panels::open(world(), DetailPanel);
  if (!panel) return;
  // hideDetail finds the panel through dp, so it is set before the buttons are wired.
  dp = Ref<GameObject>(panel);
  shop_panels::fill(*panel, rememberDetail());
  buyButton = Ref<GameObject>(panel->find("Panel/buyIcon"));
  backButton = Ref<GameObject>(panel->find("Panel/backIcon"));
  shop_panels::setLabel(backButton.get(), "[Back]");
  // The two states exclude each other; at a plain price neither line applies and the label stays
  // as it was.
  if (ValDetailPrice == kOwned) shop_panels::setLabel(buyButton.get(), "Use");
  if (ValDetailPrice == kInUse) shop_panels::setLabel(buyButton.get(), "Take off");
  shop_panels::onClick(panel->find("Panel/ButtonClose"), boundTo(*this, &ItemShop::hideDetail));
  shop_panels::onClick(backButton.get(), boundTo(*this, &ItemShop::hideDetail));
  shop_panels::onClick(buyButton.get(), boundTo(*this, &ItemShop::buyItem));
}

void ItemShop::showDetail() {
  GameObject* panel = FixedDetailPanel.get();
  if (!panel) return;
  dp = FixedDetailPanel;
  shop_panels::fill(*panel, rememberDetail(), "");
  widgets::show(panel->find("ButtonClose"), false);
  buyButton = Ref<GameObject>(panel->find("buyIcon"));
  backButton = Ref<GameObject>(panel->find("backIcon"));
  shop_panels::setLabel(backButton.get(), "[Back]");
  // The panel serves every entry in turn, so a priced entry puts the buy label back.
  if (ValDetailPrice == kOwned)
    shop_panels::setLabel(buyButton.get(), "Use");
  else if (ValDetailPrice == kInUse)
    shop_panels::setLabel(buyButton.get(), "Unequip");
  else
    shop_panels::setLabel(buyButton.get(), kBuyLabel);
  // Its buttons answer the entry that showed it last.
  for (GameObject* button : {buyButton.get(), backButton.get()})
    if (Button* b = button ? button->getComponent<Button>() : nullptr) b->onClick.removeAllListeners();
  shop_panels::onClick(buyButton.get(), boundTo(*this, &ItemShop::buyItem));
  shop_panels::onClick(backButton.get(), boundTo(*this, &ItemShop::hideDetail));
  widgets::show(FixedDetailPanel, true);
}

void ItemShop::hideDetail() {
  GameObject* panel = dp.get();
  if (!panel) return;
  if (panel == FixedDetailPanel.get())
    widgets::show(FixedDetailPanel, false);  // the fixed panel stays for the next entry
  else
    shop_panels::close(panel);
  dp = Ref<GameObject>();
}

void ItemShop::noMoneyMan() { shop_panels::openNoMoney(world(), DetailPanel); }

}  // namespace tb
