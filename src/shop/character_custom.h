#pragma once
// CharacterCustom: the customisation screen's bear. It selects the equipment slot whose kind the
// list shows, keeps the slot icons and the two-slot try-on cart (hat, bag) in step with the
// profile, checks the cart out one panel per item, steps through the bear skins (a locked one
// shows its price and blocks the play buttons), and leads on with the mode buttons.
//
//   character_custom.cpp        creation, the frame and the slots
//   character_custom_cart.cpp   the cart: its panels, paying, the not-enough-coins panel
//   character_custom_skins.cpp  skin stepping and the lock display
//   character_custom_modes.cpp  single run, battle, training and back to the menu
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/render/material.h"
#include "shop/skin_changer.h"

namespace tb {

class Animator;
class MeshRenderer;
class PlayerEquipment;
class Profile;
class itemShopContainer;
class levelLoader;

class CharacterCustom : public Behaviour<CharacterCustom>, public SkinChanger {
 public:
  static constexpr std::string_view kTypeName = "CharacterCustom";
  static void reflect(Reflector<CharacterCustom>& r);

  static constexpr int kSlots = 4;  // hat, cloth, bag, shoes
  static constexpr int kHatSlot = 0, kBagSlot = 2;
  static constexpr float kSelectedSlotScale = 1.2f;
  static constexpr float kPlayDelay = 0.5f;  // the pressed play button falls this long
  static constexpr const char* kHatCart = "topi";
  static constexpr const char* kBagCart = "tas";
  static constexpr const char* kAlwaysOwnedSkin = "Polar";
  static constexpr const char* kCheckText = "Check your item before buy";

  // The cart and the slots.
  Ref<GameObject> buyIcon;                     // the cart button; its child "cart" shows the count
  Ref<GameObject> DetailPanel;                 // panel template
  std::vector<Ref<GameObject>> EquipmentSlot;  // children "Image" and "back"
  std::vector<std::string> EquipmentName;      // the slots' display names
  Ref<GameObject> EquipSlotName;
  int currentEqSlot = 0;
  Ref<PlayerEquipment> plyrEq;
  Ref<itemShopContainer> shopContainer;
  std::string usehat, useCloth, useBag, useShoes;  // what the slot icons show
  Ref<GameObject> nm;                              // the open not-enough-coins panel
  std::vector<Ref<GameObject>> dp;                 // the open cart panels
  int cartcount = 0, cart1 = 0, cart2 = 0;
  Ref<GameObject> RunButton;  // with a child "Battle"
  Ref<GameObject> BattleButton, TrainingButton;

  // The skins, index-aligned (the "_BearMaterial" order).
  Ref<Animator> _anim;
  std::vector<Material> material;
  std::vector<std::string> typeBear;
  std::vector<int> PriceBear;
  // What the lock's detail panel shows of each skin: description and picture (a sprite path).
  std::vector<std::string> skinDescription;
  std::vector<std::string> skinImage;
  int indexMat = 0;
  Ref<MeshRenderer> skinMesh;
  std::string playerName;
  Ref<GameObject> bearName;
  Ref<GameObject> LockEffect;
  Ref<GameObject> LockEffectUI;  // children "Price/Text", "Price/Shadow"; carries the SkinUnlock

  // Scene data: the scene's loader, for the way back.
  Ref<levelLoader> loader;

  void start() override;
  void update() override;

  void ChangeEqSlot(int step);
  void ChangeEqSlotDirect(int index);
  void unequip(int slot);

  // The cart button: one checkout panel per priced item in the cart.
  void buyItem();
  void CheckOut(const std::string& name, const std::string& price, const std::string& tipex, int dpIndex);
  void hideDetail(int index);
  void hideDetailAll();
  void noMoneyMan();

  void ChangeSkin(int step) override;
  void ChangeSkinDirect(int index);
  bool readUnlock(const std::string& skinName) const;

  void SingleGame();
  void BattleGame();
  void BotGame();
  void PlayGame(GameObject& sender);
  void MainMenu();
  // The mode buttons' presses: the mode, then the pressed button falls and the run scene loads.
  void playRun();
  void playBattle();
  void playTraining();

  // Whether cart slot 1 or 2 holds an item still to be paid for.
  bool cartFilled(int cartSlot) const;
  bool leaving() const { return leaving_; }

 private:
  Profile profile() const;
  void showSlot(int index);
  void followWornItem(int slot, std::string& shown);
  void fadeEmptySlots();
  void updateCart();
  GameObject* openCartPanel(const std::string& name, const std::string& price, const char* tipex);
  Routine applySkinNextFrame();
  void applySkin();
  void setPlayButtons(bool interactable);
  void setMode(int mode);

  bool leaving_ = false;  // a play button was pressed: the run scene is on its way
  bool isUnlocked(std::string skinName) { return readUnlock(skinName); }
};

}  // namespace tb
