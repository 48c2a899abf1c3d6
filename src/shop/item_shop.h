#pragma once
// ItemShop: the behaviour of one entry of the customisation list. A tap tries the item on
// (TryFirst: hats and bags go into the two-slot cart) or opens the detail panel, where it is
// bought, worn or taken off. The entry's price text says what the player has: the price,
// "owned" or "in use"; it is read again every 0.2 s while the entry is shown.
#include <string>

#include "platform/core/component.h"
#include "shop/shop_panels.h"
#include "shop/type_item.h"

namespace tb {

class AdsScripts;
class PlayerEquipment;
class Profile;

class ItemShop : public Behaviour<ItemShop> {
 public:
  static constexpr std::string_view kTypeName = "ItemShop";
  static void reflect(Reflector<ItemShop>& r);

  static constexpr float kRefreshSeconds = 0.2f;
  static constexpr const char* kOwned = "owned";
  static constexpr const char* kInUse = "in use";
  static constexpr const char* kBuyLabel = "Buy";  // the detail panel's buy button, for a priced item

  Ref<PlayerEquipment> plyer;
  Ref<GameObject> UIiconImage;
  Ref<GameObject> UIitemName;  // its text is the catalogue name
  Ref<GameObject> UIprice;
  std::string ItemDescription;
  Ref<GameObject> DetailPanel;       // template of the panel opened over the canvas
  Ref<GameObject> FixedDetailPanel;  // the panel shown in place by showDetail (scene)
  Ref<GameObject> CointAmmount;
  Ref<GameObject> BuyedIcon;
  std::string ValDetailPrice, ValDetailName, ValDetailDesc;
  Ref<AdsScripts> ads;
  Ref<GameObject> buyButton, backButton;
  TypeItem typeItem = TypeItem::Consumable;
  Ref<GameObject> dp;
  std::string Playername;
  float waitTimer = kRefreshSeconds;
  int initPrice = 0;
  bool TryFirst = true;

  void start() override;
  void update() override;

  void tryEquip();
  void showDetailPanel();
  void showDetail();
  void hideDetail();
  void buyItem();
  // Takes the item off and out of its worn key; what was paid for stays owned.
  void Unequip(const std::string& eqName);
  void readItem();
  void noMoneyMan();
  void adscoin();

  std::string itemName() const;
  std::string priceText() const;

 private:
  Profile profile() const;
  void wear(const std::string& name);
  // Fills ValDetail* from the entry and makes it the item a detail panel buys.
  shop_panels::Detail rememberDetail();
  void tryInCart(std::string_view nameKey, std::string_view priceKey, std::string_view useKey);
};

}  // namespace tb
