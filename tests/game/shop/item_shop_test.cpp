// Buying, wearing and taking off catalogue items from the customisation list.
#include "shop/item_shop.h"

#include <gtest/gtest.h>

#include <limits>

#include "../profile/profile_fixture.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "run/widgets.h"
#include "shop/item_propertise.h"

namespace tb::testing {
namespace {

class ItemShopTest : public ProfileFixture {
 protected:
  void SetUp() override {
    ProfileFixture::SetUp();
    // The user name prefixes the profile's keys, hence "Ann_coinAmount" and the other "Ann_" keys
    // in the tests. It is set before the stage opens so that the components find the right
    // profile.
    prefs().setString("username", "Ann");
  }

  // The stage with a canvas and the detail-panel template of the scene.
  void openShop() {
    openStage();
    world().createObject("Canvas");
    // The template's child names are the ones the shop and openPanel look up, such as
    // "Panel/UiTitle". Each opened detail panel becomes a child of "Canvas", so that object has to
    // exist as well.
    GameObject& tmpl = world().createTemplate("DetailPanel");
    GameObject& panel = world().createObject("Panel", &tmpl);
    for (const char* part : {"UiPrice", "UiTitle", "UiDescription", "backPrice", "CoinIcon"}) text(panel, part);
    world().createObject("Image", &panel).addComponent<Image>();
    // These parts are both a label and a button, which is why a test can read "Take off" from the
    // object it presses.
    for (const char* part : {"ButtonClose", "buyIcon", "backIcon"}) text(panel, part).addComponent<Button>();
    panelTemplate = Ref<GameObject>(&tmpl);
  }
  static GameObject& text(GameObject& parent, const char* name, const std::string& value = "") {
    GameObject& o = parent.world().createObject(name, &parent);
    o.addComponent<Text>().text = value;
    return o;
  }

  // A list entry as the list makes it: the item's properties, and the shop behaviour on "Image".
  ItemShop& entry(const std::string& name, TypeItem kind, int price, bool tryFirst = false) {
    GameObject& e = world().createObject(name);
    auto& props = e.addComponent<itemPropertise>();
    props.ItemName = name;
    props.Price = price;
    props.typeItem = kind;
    // The shop sits on this child and the item's properties on its parent, so the entry needs both
    // levels to work.
    GameObject& icon = world().createObject("Image", &e);
    GameObject& priceBack = world().createObject("PriceBack", &e);
    priceBack.addComponent<Image>();
    auto& shop = icon.addComponent<ItemShop>();
    shop.typeItem = kind;
    shop.TryFirst = tryFirst;
    shop.plyer = Ref<PlayerEquipment>(&equipment());  // the stage's bear carries no "Player" tag
    shop.DetailPanel = panelTemplate;
    shop.UIitemName = Ref<GameObject>(&text(e, "ItemName", name));
    shop.UIprice = Ref<GameObject>(&text(priceBack, "Price"));
    shop.BuyedIcon = Ref<GameObject>(&world().createObject("Buyed", &e));
    // The references are filled in before this first frame, so the shop starts with them set and
    // has read the profile when the entry is returned. Coins and owned items should therefore be
    // in the prefs before entry() is called.
    frames(1);
    return shop;
  }
  // Opens the entry's detail panel and presses its buy button.
  void buy(ItemShop& shop) {
    // The same button buys, uses or takes off, depending on the profile: for an owned hat, calling
    // this wears it without a charge.
    shop.showDetailPanel();
    // The button exists once the panel has been opened. A failure here leaves buy() but not the
    // test that called it.
    ASSERT_TRUE(shop.buyButton.get());
    shop.buyButton->getComponent<Button>()->invoke();
  }
  // Finds an open panel by its title and gives null when there is none. A destroyed panel can
  // still be among the canvas's children until the pending changes are applied, so it is skipped
  // and counts as closed.
  GameObject* openPanel(const std::string& title) {
    for (const auto& c : world().find("Canvas")->children())
      if (!c->isDestroyed()) {
        const auto* t = c->find("Panel/UiTitle");
        if (t && t->getComponent<Text>()->text == title) return c.get();
      }
    return nullptr;
  }
  int coins() { return prefs().getInt("Ann_coinAmount"); }
  // The presence of this key is taken as the sign that the record was saved. forgetSave() removes
  // it first, so that an earlier save cannot pass for a new one.
  bool saved() { return prefs().hasKey("Ann_datesave"); }
  void forgetSave() { prefs().deleteKey("Ann_datesave"); }

  Ref<GameObject> panelTemplate;
};

TEST_F(ItemShopTest, AConsumableAddsOneAndIsChargedEveryTimeButIsNeverOwned) {
  prefs().setInt("Ann_coinAmount", 1000);
  prefs().setInt("Ann_Tape", 2);
  openShop();
  ItemShop& tape = entry("Tape", TypeItem::Consumable, 100);
  for (int i = 0; i < 2; ++i) {
    forgetSave();
    buy(tape);
    EXPECT_TRUE(saved()) << "every purchase uploads the record";
  }
  // Two purchases raise the count from 2 to 4 and cost 2 * 100, leaving 800 of 1000 coins.
  EXPECT_EQ(prefs().getInt("Ann_Tape"), 4);
  EXPECT_EQ(coins(), 800);
  // Reading the profile again must still give the price, not "owned", although the count is above
  // zero: a consumable can be bought again.
  tape.readItem();
  EXPECT_EQ(tape.priceText(), "100");
}

TEST_F(ItemShopTest, ABoughtHatIsWornAndThePreviousHatStaysOwned) {
  prefs().setInt("Ann_coinAmount", 1000);
  // Owning and wearing are kept apart: the item's own key says it is owned, while "Ann_hatUse"
  // names the one hat that is worn.
  prefs().setInt("Ann_Cap", 1);
  prefs().setString("Ann_hatUse", "Cap");
  openShop();
  ItemShop& cap = entry("Cap", TypeItem::Hat, 300);
  ItemShop& beanie = entry("Beanie", TypeItem::Hat, 450);
  EXPECT_EQ(cap.priceText(), "in use");
  buy(beanie);
  EXPECT_EQ(prefs().getString("Ann_hatUse"), "Beanie");
  EXPECT_EQ(prefs().getInt("Ann_Beanie"), 1);
  // 1000 - 450. The cap's earlier price plays no part: nothing is refunded when it is replaced.
  EXPECT_EQ(coins(), 550);
  EXPECT_TRUE(bearObject().find(std::string(PlayerEquipment::kHeadBone) + "/Beanie"));
  frames(20);  // the list reads the profile again
  EXPECT_EQ(beanie.priceText(), "in use");
  EXPECT_EQ(cap.priceText(), "owned");
}

TEST_F(ItemShopTest, UsingAnOwnedItemIsFreeAndTakingItOffKeepsItOwned) {
  prefs().setInt("Ann_coinAmount", 10);
  prefs().setInt("Ann_Crown", 1);
  openShop();
  // The price of 3000 is far above the 10 coins at hand, so wearing the crown can work only if
  // ownership is checked before the price.
  ItemShop& crown = entry("Crown", TypeItem::Hat, 3000);
  EXPECT_EQ(crown.priceText(), "owned");
  buy(crown);  // "Use"
  EXPECT_EQ(prefs().getString("Ann_hatUse"), "Crown");
  EXPECT_EQ(coins(), 10);
  // The entry reads the profile again so that the panel opened next offers "Take off" instead of
  // "Use".
  crown.readItem();
  crown.showDetailPanel();
  EXPECT_EQ(widgets::textOf(crown.buyButton), "Take off");
  // Taking off clears "Ann_hatUse" and removes the crown from the head bone, but leaves the
  // ownership key at 1.
  crown.buyButton->getComponent<Button>()->invoke();
  EXPECT_EQ(prefs().getString("Ann_hatUse"), "");
  EXPECT_EQ(prefs().getInt("Ann_Crown"), 1) << "what was paid for stays owned";
  EXPECT_FALSE(bearObject().find(std::string(PlayerEquipment::kHeadBone) + "/Crown"));
}

TEST_F(ItemShopTest, WithoutEnoughCoinsNothingChangesAndTheNoMoneyPanelOpens) {
  // One coin short of the 450 asked, the closest amount that must still be refused.
  prefs().setInt("Ann_coinAmount", 449);
  openShop();
  ItemShop& beanie = entry("Beanie", TypeItem::Hat, 450);
  // Clears a save made while the shop was opening, so that saved() below speaks for the refused
  // purchase alone.
  forgetSave();
  buy(beanie);
  frames(1);
  EXPECT_EQ(coins(), 449);
  EXPECT_FALSE(prefs().hasKey("Ann_Beanie"));
  EXPECT_EQ(prefs().getString("Ann_hatUse"), "");
  EXPECT_FALSE(saved());
  // The refusal uses a panel with the same layout under another title, so the title is what tells
  // it from the beanie's own panel.
  GameObject* panel = openPanel("Not Enough Coin");
  ASSERT_TRUE(panel);
  EXPECT_EQ(panel->find("Panel/UiDescription")->getComponent<Text>()->text, "Collect More Coin by Running");
  EXPECT_FALSE(openPanel("Beanie")) << "the item's panel closed";
}

// Refused purchases write nothing: coins stay, no count or ownership changes.
TEST_F(ItemShopTest, APriceOrCountThatCannotBePaidBuysNothing) {
  struct Case {
    const char* item;
    int price;
    int count;
  };
  const Case cases[] = {
      {"Vitamin", -50, 0},                               // a negative price would add coins
      {"Potion", 100, std::numeric_limits<int>::max()},  // one more would wrap the count
  };
  // 500 coins would cover the potion's 100, so the full count alone must stop that purchase. The
  // vitamin must be stopped by its price, as -50 would turn 500 into 550.
  prefs().setInt("Ann_coinAmount", 500);
  openShop();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.item);
    const std::string key = std::string("Ann_") + c.item;
    prefs().setInt(key, c.count);
    buy(entry(c.item, TypeItem::Consumable, c.price));
    EXPECT_EQ(coins(), 500);
    EXPECT_EQ(prefs().getInt(key), c.count);
  }
}

// Opening a panel records its item as the one in the cart, and buying checks the pressed panel
// against that record. Without the check, a panel left open underneath could charge for an item
// the player is no longer looking at.
TEST_F(ItemShopTest, APanelForAnotherItemThanTheLastOpenedBuysNothing) {
  prefs().setInt("Ann_coinAmount", 1000);
  openShop();
  ItemShop& cap = entry("Cap", TypeItem::Hat, 300);
  ItemShop& beanie = entry("Beanie", TypeItem::Hat, 450);
  cap.showDetailPanel();
  beanie.showDetailPanel();  // "_inCart" is now the beanie
  // 1000 coins would pay for the cap at 300, so a shortage of money cannot be the reason that
  // nothing is bought.
  cap.buyButton->getComponent<Button>()->invoke();
  EXPECT_EQ(coins(), 1000);
  EXPECT_FALSE(prefs().hasKey("Ann_Cap"));
}

TEST_F(ItemShopTest, TappingATriedOnHatAgainTakesItOffAndEmptiesCartSlotOne) {
  openShop();
  // The last argument sets TryFirst, so tapping puts the hat on the bear without buying it.
  ItemShop& cap = entry("Cap", TypeItem::Hat, 300, true);
  cap.tryEquip();
  // The first tap notes the item and its price, kept as text, in slot one. "Ann_hatUse" stays
  // empty, so the hat on the bear is not part of the saved outfit.
  EXPECT_EQ(prefs().getString("Ann_inCart1"), "Cap");
  EXPECT_EQ(prefs().getString("Ann_inCart1_price"), "300");
  EXPECT_EQ(prefs().getString("Ann_hatUse"), "") << "a priced hat is only tried on";
  EXPECT_TRUE(bearObject().find(std::string(PlayerEquipment::kHeadBone) + "/Cap"));
  // The second tap undoes the first: both slot values become empty strings and the hat object
  // leaves the head bone.
  cap.tryEquip();
  EXPECT_EQ(prefs().getString("Ann_inCart1"), "");
  EXPECT_EQ(prefs().getString("Ann_inCart1_price"), "");
  EXPECT_FALSE(bearObject().find(std::string(PlayerEquipment::kHeadBone) + "/Cap"));
}

TEST_F(ItemShopTest, ShopaholicCountsThePricesPaidWhileSignedIn) {
  prefs().setInt("PlayGameLogged", 1);
  signIn("Ann");
  openShop();
  frames(4);
  // The purchases below count towards the achievement only while signed in, so the test stops here
  // if the sign-in did not finish within the frames above.
  ASSERT_TRUE(glue().isSignedIn());
  prefs().setInt("Ann_coinAmount", 5000);
  prefs().setInt("Ann_Crown", 1);
  buy(entry("Tape", TypeItem::Consumable, 100));
  buy(entry("Beanie", TypeItem::Hat, 450));
  buy(entry("Crown", TypeItem::Hat, 3000));  // owned: worn for free
  // One step per coin paid: 100 + 450 = 550. The owned crown adds nothing, though its price is
  // 3000, and the balance agrees: 5000 - 550 = 4450.
  EXPECT_EQ(games().incrementSteps(GameServiceIds::achievement_shopaholic), 550);
  EXPECT_EQ(coins(), 4450);
}

}  // namespace
}  // namespace tb::testing
