// The customisation screen as the player meets it: the cart of tried-on hats and bags and its
// checkout, the slots, the skins with their lock, and the mode buttons that lead to the run.
#include "shop/character_custom.h"

#include <gtest/gtest.h>

#include "game/game_fixture.h"
#include "platform/anim/animator.h"
#include "platform/render/mesh_renderer.h"
#include "platform/services/game_service_ids.h"
#include "platform/ui/button.h"
#include "platform/ui/text.h"
#include "profile/profile.h"
#include "run/widgets.h"
#include "scenes/art/art.h"
#include "scenes/scene_catalog.h"
#include "shop/item_shop.h"
#include "shop/item_shop_container.h"
#include "shop/player_equipment.h"
#include "shop/skin_unlock.h"

namespace tb::testing {
namespace {

// The tests act on the real custom scene mostly through its buttons, then read back both the
// stored preferences and the widgets, since a purchase has to change both. Helpers that press
// something also run one frame, so the effects can be checked straight away.
class CharacterCustomTest : public GameFixture {
 protected:
  void SetUp() override {
    GameFixture::SetUp();
    // Every per-player key in these tests carries this name as its prefix, as in "Ann_coinAmount",
    // so it has to be stored before a scene reads it.
    prefs().setString("username", "Ann");
  }
  void openCustom() {
    runtime().start(scenes::kCustomScene);
    frames(3);  // started, the skin applied a frame later, the list read
  }
  // The bear is looked up again on each call, so the result is right after a scene change, but a
  // reference kept from before the change must not be used. EXPECT is used because gtest's ASSERT
  // macros only work in functions returning void.
  CharacterCustom& custom() {
    GameObject* bear = world().findWithTag("Player");
    EXPECT_TRUE(bear);
    return *bear->getComponent<CharacterCustom>();
  }
  // The ItemShop sits on the entry's "Image" child, while the entry itself carries the Button;
  // tapEntry therefore goes back up to the parent to press it.
  ItemShop& entry(const std::string& name) {
    GameObject* e = world().find("Canvas/ShopPanel/Viewport/Content/" + name);
    EXPECT_TRUE(e) << name;
    return *e->find("Image")->getComponent<ItemShop>();
  }
  // A tap on an entry's card, as the player makes it.
  void tapEntry(const std::string& name) {
    GameObject& card = *entry(name).gameObject().parent();
    ASSERT_TRUE(card.getComponent<Button>()->invoke()) << name;
    frames(1);
  }
  // The result of invoke() is asserted, so a button that turns the press down fails here. A failed
  // ASSERT only leaves this helper; the calling test carries on.
  void press(const std::string& path) {
    ASSERT_TRUE(object(path).getComponent<Button>()->invoke()) << path;
    frames(1);
  }
  // An empty reference or an object without a Button counts as not interactable, so an
  // EXPECT_FALSE on this also passes when the button is missing.
  bool interactable(const Ref<GameObject>& button) {
    return button && button->getComponent<Button>() && button->getComponent<Button>()->interactable;
  }
  // The panels opened over the canvas, by title.
  std::vector<GameObject*> panels(const std::string& title) {
    std::vector<GameObject*> out;
    // Only direct children of the canvas are searched. A destroyed panel can still be in the child
    // list, so it is skipped; otherwise a panel just closed would be counted as open.
    for (const auto& c : world().find("Canvas")->children())
      if (!c->isDestroyed())
        if (GameObject* t = c->find("Panel/UiTitle"); t && t->getComponent<Text>()->text == title)
          out.push_back(c.get());
    return out;
  }
  // The press may close the panel, so tests look it up again by title afterwards instead of
  // reusing the pointer.
  void pressIn(GameObject* panel, const char* button) {
    ASSERT_TRUE(panel);
    ASSERT_TRUE(panel->find(button)->getComponent<Button>()->invoke()) << button;
    frames(1);
  }
  int coins() { return prefs().getInt("Ann_coinAmount"); }
  std::string skinShown() { return widgets::textOf(custom().bearName); }
  // This index is shared by ChangeSkinDirect, the stored "Ann_BearMaterial" and the
  // art::bearSkins() table. An unknown name gives the number of skins, one past the last valid
  // index.
  int skinIndex(const std::string& name) {
    const auto names = art::bearSkinNames();
    return static_cast<int>(std::find(names.begin(), names.end(), name) - names.begin());
  }
  void stepSkin(int step) {
    custom().ChangeSkin(step);
    frames(1);
  }
};

TEST_F(CharacterCustomTest, APricedHatAndBagTriedOnArePaidInTwoSeparatePanels) {
  prefs().setInt("Ann_coinAmount", 2000);
  openCustom();
  tapEntry("Cap");  // 300
  // Slots count from 0: hats, cloths, bags, shoes. Slot 2 brings up the bags, and the cap stays in
  // the cart while the kind changes.
  custom().ChangeEqSlotDirect(2);
  frames(1);
  tapEntry("Satchel");
  EXPECT_EQ(custom().cartcount, 2);
  EXPECT_TRUE(active("Canvas/ShopPanel/CartButton"));
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(world().find("Canvas/ShopPanel/CartButton/cart"))), "2");
  EXPECT_EQ(prefs().getString("Ann_hatUse"), "") << "tried on, not bought";

  press("Canvas/ShopPanel/CartButton");
  // Checkout opens one panel per cart item, each bought on its own, so buying the satchel must
  // leave the cap's panel open for the next press.
  ASSERT_EQ(panels("Cap").size(), 1u);
  ASSERT_EQ(panels("Satchel").size(), 1u);
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(panels("Cap")[0]->find("Panel/UiDescription"))),
            "Check your item before buy");
  // The cart keeps the price as text. It is read while the bag is still in the cart, because
  // std::stoi throws on text without a number.
  const int satchel = std::stoi(prefs().getString("Ann_inCart2_price"));

  pressIn(panels("Satchel")[0], "Panel/buyIcon");  // the top panel first
  EXPECT_EQ(coins(), 2000 - satchel);
  EXPECT_EQ(prefs().getInt("Ann_Satchel"), 1);
  EXPECT_EQ(prefs().getString("Ann_bagUse"), "Satchel");
  EXPECT_TRUE(panels("Satchel").empty());
  EXPECT_EQ(prefs().getString("Ann_inCart1"), "Cap") << "the hat still waits in the cart";
  EXPECT_EQ(custom().cartcount, 1);

  pressIn(panels("Cap")[0], "Panel/buyIcon");
  EXPECT_EQ(coins(), 2000 - satchel - 300);
  EXPECT_EQ(prefs().getInt("Ann_Cap"), 1);
  EXPECT_EQ(prefs().getString("Ann_hatUse"), "Cap");
  EXPECT_EQ(custom().cartcount, 0);
  EXPECT_FALSE(active("Canvas/ShopPanel/CartButton"));
  EXPECT_EQ(custom().dp.size(), 0u);
}

TEST_F(CharacterCustomTest, CheckingOutWithTooFewCoinsBuysNothingAndOpensTheNoMoneyPanel) {
  // One coin short of the cap's price of 300, the closest case that must still be refused.
  prefs().setInt("Ann_coinAmount", 299);
  openCustom();
  tapEntry("Cap");
  press("Canvas/ShopPanel/CartButton");
  pressIn(panels("Cap")[0], "Panel/buyIcon");
  EXPECT_EQ(coins(), 299);
  // hasKey is stricter than reading the number: even a stored 0 would show that the refused
  // purchase had touched the ownership key.
  EXPECT_FALSE(prefs().hasKey("Ann_Cap"));
  EXPECT_EQ(prefs().getString("Ann_hatUse"), "");
  EXPECT_TRUE(panels("Cap").empty()) << "the cart's panels close";
  ASSERT_EQ(panels("Not Enough Coin").size(), 1u);
  GameObject* noMoney = panels("Not Enough Coin")[0];
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(noMoney->find("Panel/UiDescription"))), "Collect More Coin by Running");
  // The no-money panel has the same parts as a purchase panel: its buy button only closes it, and
  // the back button is hidden.
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(noMoney->find("Panel/buyIcon"))), "CLOSE");
  EXPECT_FALSE(noMoney->find("Panel/backIcon")->activeSelf());
  pressIn(noMoney, "Panel/buyIcon");
  EXPECT_TRUE(panels("Not Enough Coin").empty());
  EXPECT_EQ(prefs().getString("Ann_inCart1"), "Cap") << "still in the cart to pay later";
}

TEST_F(CharacterCustomTest, TheCartIsEmptyOnEveryVisit) {
  prefs().setInt("Ann_coinAmount", 2000);
  openCustom();
  tapEntry("Cap");
  ASSERT_EQ(custom().cartcount, 1);
  world().loadScene(scenes::kMainMenuScene);
  frames(2);
  // Checked before the return, this shows that leaving does not clear the cart; it is the next
  // opening of the custom scene that does.
  EXPECT_EQ(prefs().getString("Ann_inCart1"), "Cap") << "the keys outlive the visit";
  world().loadScene(scenes::kCustomScene);
  frames(3);
  for (const char* key : {"Ann_inCart1", "Ann_inCart1_price", "Ann_inCart2", "Ann_inCart2_price"})
    EXPECT_EQ(prefs().getString(key), "") << key;
  EXPECT_EQ(custom().cartcount, 0);
  EXPECT_FALSE(active("Canvas/ShopPanel/CartButton"));
}

TEST_F(CharacterCustomTest, SlotsSelectTheirKindAndTakeTheWornItemOffWithoutSellingIt) {
  // Owning and wearing are separate keys: "Ann_Crown" says the crown is owned, "Ann_hatUse" says
  // it is on. Both are set before the scene opens so that it starts with the crown worn.
  prefs().setInt("Ann_Crown", 1);
  prefs().setString("Ann_hatUse", "Crown");
  openCustom();
  CharacterCustom& c = custom();
  auto* list = c.shopContainer.get();
  // The list numbers its kinds from 1 and the slots count from 0, so the active kind is the slot
  // plus 1.
  EXPECT_EQ(list->TipeItemActive, 1);
  EXPECT_EQ(widgets::textOf(c.EquipSlotName), "Hats");
  EXPECT_FLOAT_EQ(c.EquipmentSlot[0]->transform().localScale().x, 1.2f);
  // The "back" child is the empty-slot picture: hidden while an item is worn, shown again once the
  // hat is taken off below.
  EXPECT_FALSE(c.EquipmentSlot[0]->find("back")->activeSelf()) << "the crown's icon shows";

  // Steps wrap at both ends. From slot 0 the walk goes -1 to 3, -1 to 2, +1 to 3, +1 to 0 and +1
  // to 1. It ends on cloths, so the first press on the hat slot below only selects it.
  const struct {
    int step, slot;
    const char* name;
  } steps[] = {{-1, 3, "Shoes"}, {-1, 2, "Bags"}, {1, 3, "Shoes"}, {1, 0, "Hats"}, {1, 1, "Cloths"}};
  for (const auto& s : steps) {
    c.ChangeEqSlot(s.step);
    EXPECT_EQ(c.currentEqSlot, s.slot);
    EXPECT_EQ(list->TipeItemActive, s.slot + 1);
    EXPECT_EQ(widgets::textOf(c.EquipSlotName), s.name);
  }
  press("Canvas/SlotHAT");  // selects the hat slot
  EXPECT_EQ(prefs().getString("Ann_hatUse"), "Crown");
  press("Canvas/SlotHAT");  // on the selected slot: takes the hat off
  EXPECT_EQ(prefs().getString("Ann_hatUse"), "");
  EXPECT_EQ(prefs().getInt("Ann_Crown"), 1) << "still owned";
  EXPECT_TRUE(c.EquipmentSlot[0]->find("back")->activeSelf());
  EXPECT_FALSE(world().findWithTag("Player")->find(std::string(PlayerEquipment::kHeadBone) + "/Crown"));
}

// The bear shows what the player wears; bag and cloth share the chest, and the bag has it.
TEST_F(CharacterCustomTest, TheBearWearsItsClothUnlessABagHoldsTheChest) {
  const struct {
    const char* bag;
    bool clothShown;
  } cases[] = {{"", true}, {"Satchel", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.bag);
    prefs().setString("Ann_clothUse", "Scarf");
    prefs().setString("Ann_bagUse", c.bag);
    openCustom();
    const std::string chest = std::string(PlayerEquipment::kChestBone) + "/";
    GameObject& bear = *world().findWithTag("Player");
    EXPECT_EQ(bear.find(chest + "Scarf") != nullptr, c.clothShown);
    // The bag's object may carry either spelling, so both are accepted. Exactly one of cloth and
    // bag may be on the chest in each case.
    EXPECT_EQ(bear.find(chest + "satchel") != nullptr || bear.find(chest + "Satchel") != nullptr, !c.clothShown);
    // The slot follows what is stored as worn, not what is visible on the bear, so it shows the
    // scarf even while the bag covers the chest.
    EXPECT_FALSE(custom().EquipmentSlot[1]->find("back")->activeSelf()) << "the cloth slot shows the scarf";
  }
}

// Taking the cloth off with its slot leaves the worn bag on the chest they share, and the reverse.
TEST_F(CharacterCustomTest, TakingOffOneChestItemKeepsTheOther) {
  // With both worn, the bag holds the chest. Taking off the cloth must therefore leave the bag
  // there, and taking off the bag must bring the hidden scarf back.
  const struct {
    int slot;
    const char* off;
    const char* kept;
  } cases[] = {{1, "Scarf", "Satchel"}, {2, "Satchel", "Scarf"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.off);
    // Both items are stored again on every pass, because the pass before took one of them off.
    prefs().setString("Ann_clothUse", "Scarf");
    prefs().setString("Ann_bagUse", "Satchel");
    openCustom();
    custom().ChangeEqSlotDirect(c.slot);
    custom().unequip(c.slot);
    frames(1);
    const std::string chest = std::string(PlayerEquipment::kChestBone) + "/";
    GameObject& bear = *world().findWithTag("Player");
    EXPECT_FALSE(bear.find(chest + c.off));
    EXPECT_TRUE(bear.find(chest + c.kept));
  }
}

TEST_F(CharacterCustomTest, ANewPlayerOwnsPolarOnlyAndLockedSkinsBlockThePlayButtons) {
  openCustom();
  CharacterCustom& c = custom();
  EXPECT_EQ(prefs().getInt("Ann_skin_Polar"), 1);
  EXPECT_EQ(skinShown(), "Polar");
  EXPECT_FALSE(active("Canvas/LockEffectUI"));
  // The loop starts at 1 because Polar is skin 0. Each pass steps once, so i stays the index of
  // the skin on show and also picks its price from PriceBear.
  for (int i = 1; i < static_cast<int>(c.typeBear.size()); ++i) {
    stepSkin(1);
    SCOPED_TRACE(skinShown());
    EXPECT_TRUE(active("Canvas/LockEffectUI"));
    EXPECT_TRUE(c.LockEffect->activeSelf());
    EXPECT_EQ(widgets::textOf(Ref<GameObject>(c.LockEffectUI->find("Price/Text"))),
              std::to_string(c.PriceBear[static_cast<std::size_t>(i)]));
    for (const Ref<GameObject>* b : {&c.RunButton, &c.BattleButton, &c.TrainingButton}) EXPECT_FALSE(interactable(*b));
    // A locked skin also stops the animators of the run button and of the battle button nested in
    // it, besides making the buttons refuse presses.
    EXPECT_FALSE(c.RunButton->getComponent<Animator>()->enabled());
    EXPECT_FALSE(c.RunButton->find("Battle")->getComponent<Animator>()->enabled());
    // Browsing never writes this key for a locked skin, so it stays at 0, Polar's index, through
    // the whole loop.
    EXPECT_EQ(prefs().getInt("Ann_BearMaterial"), 0) << "the last owned skin is kept";
  }
  stepSkin(1);  // past the last: back to the first
  EXPECT_EQ(skinShown(), "Polar");
  EXPECT_FALSE(active("Canvas/LockEffectUI"));
  for (const Ref<GameObject>* b : {&c.RunButton, &c.BattleButton, &c.TrainingButton}) EXPECT_TRUE(interactable(*b));
  stepSkin(-1);  // below the first: the last
  EXPECT_EQ(skinShown(), c.typeBear.back());
}

TEST_F(CharacterCustomTest, LeavingOnALockedSkinKeepsTheLastOwnedOne) {
  prefs().setInt("Ann_skin_Honey", 1);
  prefs().setInt("Ann_BearMaterial", skinIndex("Honey"));
  openCustom();
  EXPECT_EQ(skinShown(), "Honey") << "the stored skin is shown";
  stepSkin(1);
  // The test only means something if the skin next to Honey is locked, so that is asserted before
  // leaving.
  ASSERT_TRUE(active("Canvas/LockEffectUI"));
  // The scene is loaded directly because the mode buttons are disabled while a locked skin is
  // shown.
  world().loadScene(scenes::kRunScene);
  frames(2);
  EXPECT_EQ(prefs().getInt("Ann_BearMaterial"), skinIndex("Honey"));
}

TEST_F(CharacterCustomTest, UnlockingASkinWithExactlyItsPriceWearsItAndLeavesNoCoins) {
  const int brown = skinIndex("Brown");
  // The price comes from the skin table, so the test stays at the exact limit, coins equal to
  // price, if the table changes.
  const int price = art::bearSkins()[static_cast<std::size_t>(brown)].price;
  prefs().setInt("Ann_coinAmount", price);
  openCustom();
  custom().ChangeSkinDirect(brown);
  frames(1);
  // The lock display is itself the button that opens the unlock panel.
  press("Canvas/LockEffectUI");
  ASSERT_EQ(panels("Brown").size(), 1u);
  GameObject* panel = panels("Brown")[0];
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(panel->find("Panel/buyIcon"))), "unlock");
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(panel->find("Panel/UiPrice"))), std::to_string(price));
  EXPECT_EQ(widgets::textOf(Ref<GameObject>(panel->find("Panel/UiDescription"))),
            art::bearSkins()[static_cast<std::size_t>(brown)].description);
  pressIn(panel, "Panel/buyIcon");
  frames(1);
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(prefs().getInt("Ann_skin_Brown"), 1);
  EXPECT_EQ(prefs().getInt("Ann_BearMaterial"), brown);
  EXPECT_FALSE(active("Canvas/LockEffectUI"));
  EXPECT_TRUE(panels("Brown").empty());
  for (const Ref<GameObject>* b : {&custom().RunButton, &custom().BattleButton, &custom().TrainingButton})
    EXPECT_TRUE(interactable(*b));
  EXPECT_EQ(services().gameServices.incrementSteps(GameServiceIds::achievement_shopaholic), 0) << "skins do not count";
}

TEST_F(CharacterCustomTest, ASkinTheCoinsDoNotCoverStaysLocked) {
  prefs().setInt("Ann_coinAmount", 10);
  openCustom();
  custom().ChangeSkinDirect(skinIndex("Robot"));
  frames(1);
  press("Canvas/LockEffectUI");
  pressIn(panels("Robot")[0], "Panel/buyIcon");
  EXPECT_EQ(coins(), 10);
  EXPECT_FALSE(prefs().hasKey("Ann_skin_Robot"));
  EXPECT_TRUE(active("Canvas/LockEffectUI"));
  // Skins and cart items share the same refusal panel.
  EXPECT_EQ(panels("Not Enough Coin").size(), 1u);
}

// Signed in, as the game starts: what the cart sells counts towards the shopaholic achievement
// and uploads the record; a skin uploads it too but does not count.
TEST_F(CharacterCustomTest, SignedInPurchasesUploadTheRecordAndOnlyEquipmentCounts) {
  prefs().setInt(keys::tutor, 3);
  prefs().setInt(keys::playGameLogged, 1);
  services().gameServices.setPlayer("local-player", "Ann");
  services().gameServices.setSignedIn(true);
  runtime().start(scenes::kStartScene);
  seconds(3.0f);
  ASSERT_EQ(prefs().getString("username"), "Ann");
  // Written after the start scene has run, so whatever sign-in does to the coins cannot change the
  // sums below.
  prefs().setInt("Ann_coinAmount", 2000);
  world().loadScene(scenes::kCustomScene);
  frames(3);
  tapEntry("Cap");
  frames(2);
  // Taken after the scene has opened and the cap was tried on, so that uploads from those steps
  // are not credited to the purchases.
  const int before = services().gameServices.commits("tottleSave");
  press("Canvas/ShopPanel/CartButton");
  pressIn(panels("Cap")[0], "Panel/buyIcon");
  custom().ChangeSkinDirect(skinIndex("Brown"));
  frames(1);
  press("Canvas/LockEffectUI");
  pressIn(panels("Brown")[0], "Panel/buyIcon");
  frames(2);
  EXPECT_EQ(prefs().getInt("Ann_Cap"), 1);
  EXPECT_EQ(prefs().getInt("Ann_skin_Brown"), 1);
  // The achievement advances by coins spent on equipment: 300 for the cap and nothing for the
  // skin.
  EXPECT_EQ(services().gameServices.incrementSteps(GameServiceIds::achievement_shopaholic), 300);
  // Two purchases need at least two uploads; extra ones are allowed, hence the lower bound.
  EXPECT_GE(services().gameServices.commits("tottleSave"), before + 2) << "each purchase uploads the record";
}

// Each mode button writes its mode and, once the pressed button has fallen away, loads the run.
TEST_F(CharacterCustomTest, EachModeButtonLeadsToTheRunSceneInItsMode) {
  const struct {
    const char* button;
    int mode;
  } cases[] = {{"Canvas/RunButton", 0}, {"Canvas/RunButton/Battle", 1}, {"Canvas/TrainingButton", 2}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.button);
    // No mode uses 7, so even the plain run's write of 0 can be told from a button that wrote
    // nothing.
    prefs().setInt(keys::exeBattle, 7);
    openCustom();
    press(c.button);
    EXPECT_EQ(prefs().getInt(keys::exeBattle), c.mode);
    EXPECT_FALSE(interactable(Ref<GameObject>(world().find(c.button)))) << "pressed once";
    // Another button pressed while the first falls changes nothing.
    custom().playRun();
    custom().playBattle();
    custom().playTraining();
    // The calls above go straight to the methods, past the disabled button, so the methods
    // themselves must ignore them. The last would write 2, which makes the passes with modes 0 and
    // 1 the telling ones.
    EXPECT_EQ(prefs().getInt(keys::exeBattle), c.mode);
    // With the frame run by press, about 0.32 s have passed here and about 0.72 s after the second
    // wait, so the scene change must fall between the two.
    seconds(0.3f);
    EXPECT_EQ(world().activeScene().name, "Custom");
    seconds(0.4f);
    EXPECT_EQ(world().activeScene().name, "Run");
    EXPECT_EQ(prefs().getInt(keys::exeBattle), c.mode);
  }
}

TEST_F(CharacterCustomTest, TheBackButtonGoesToTheMainMenu) {
  openCustom();
  press("Canvas/BackButton");
  // Only the arrival is checked here, with ample time, not the moment of the change.
  seconds(2.0f);
  EXPECT_EQ(world().activeScene().name, "MainMenu");
}

}  // namespace
}  // namespace tb::testing
