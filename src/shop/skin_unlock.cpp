/*
 * Sells a locked skin for coins. A click on the lock opens a panel filled from the skin fields,
 * and its buy button leads to buyItem, which takes name and price from the ValDetail copies made
 * at opening. Nothing is written until the purchase passes its checks; then the skin is marked
 * owned, paid for, saved and put on the bear. The dp reference links opening to closing, so a lock
 * has at most one detail panel open.
 */
#include "shop/skin_unlock.h"

#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/widgets.h"
#include "shop/character_custom.h"
#include "shop/shop_panels.h"
#include "shop/shop_purchase.h"

namespace tb {

void SkinUnlock::reflect(Reflector<SkinUnlock>& r) {
  r.reference("DetailPanel", &SkinUnlock::DetailPanel)
      .reference("SoundUnlock", &SkinUnlock::SoundUnlock)
      .reference("audioSource", &SkinUnlock::audioSource)
      .reference("RunButton", &SkinUnlock::RunButton)
      .reference("BattleButton", &SkinUnlock::BattleButton)
      .field("playerName", &SkinUnlock::playerName)
      .field("SkinName", &SkinUnlock::SkinName)
      .field("SkinPrice", &SkinUnlock::SkinPrice)
      .field("SkinsSpite", &SkinUnlock::SkinsSpite)
      .field("SkinIndex", &SkinUnlock::SkinIndex)
      .field("SkinDescription", &SkinUnlock::SkinDescription)
      .field("ValDetailPrice", &SkinUnlock::ValDetailPrice)
      .field("ValDetailName", &SkinUnlock::ValDetailName)
      .field("ValDetailDesc", &SkinUnlock::ValDetailDesc)
      .op("showDetailPanel", &SkinUnlock::showDetailPanel)
      .op("buyItem", &SkinUnlock::buyItem)
      .op("hideDetail", &SkinUnlock::hideDetail)
      .op("noMoneyMan", &SkinUnlock::noMoneyMan);
}

void SkinUnlock::awake() {
  playerName = Profile::current(world()).userName();
  if (auto* button = getComponent<Button>()) button->onClick.addListener(boundTo(*this, &SkinUnlock::showDetailPanel));
}

void SkinUnlock::showDetailPanel() {
  // Without this a second click would overwrite dp, and the earlier panel could no longer be
  // closed through it.
  hideDetail();
  GameObject* panel = shop_panels::open(world(), DetailPanel);
  if (!panel) return;
  dp = panel->ref();
  // buyItem parses this text back into a number, so a negative SkinPrice ends as -1 and is
  // refused.
  ValDetailPrice = std::to_string(SkinPrice);
  ValDetailName = SkinName;
  ValDetailDesc = SkinDescription;
  shop_panels::fill(*panel, {ValDetailPrice, ValDetailName, ValDetailDesc, SkinsSpite});
  GameObject* buy = panel->find("Panel/buyIcon");
  shop_panels::setLabel(buy, kUnlockLabel);
  shop_panels::onClick(buy, boundTo(*this, &SkinUnlock::buyItem));
  shop_panels::onClick(panel->find("Panel/ButtonClose"), boundTo(*this, &SkinUnlock::hideDetail));
  shop_panels::onClick(panel->find("Panel/backIcon"), boundTo(*this, &SkinUnlock::hideDetail));
}

void SkinUnlock::buyItem() {
  const Profile p = Profile::current(world());
  const int price = purchase::priceOf(ValDetailPrice);
  const purchase::Refusal refusal = purchase::check(p, price);
  // An empty name is refused as well, since the ownership key is the prefix plus the name and
  // would belong to no skin.
  if (refusal != purchase::Refusal::None || ValDetailName.empty()) {
    hideDetail();
    if (refusal == purchase::Refusal::NotEnoughCoins)
      noMoneyMan();
    else
      log(purchase::describe(refusal) + ": skin " + ValDetailName);
    return;
  }
  // Ownership and the reduced coins are both set before saveAll, so the save record is rebuilt
  // after both changes.
  p.setUserInt(std::string(suffix::skinPrefix) + ValDetailName, 1);
  purchase::pay(p, price);  // skins do not count towards the shopaholic achievement
  purchase::saveAll(world());
  p.flush();
  // Without a tagged bear or its CharacterCustom only the wearing is skipped; the purchase stands
  // and the buttons below are still enabled.
  if (GameObject* bear = world().findWithTag("Player"))
    if (auto* custom = bear->getComponent<CharacterCustom>()) custom->ChangeSkinDirect(SkinIndex);
  if (AudioSource* source = audioSource.get(); source && SoundUnlock) source->playOneShot(SoundUnlock, kUnlockVolume);
  widgets::setInteractable(RunButton, true);
  widgets::setInteractable(BattleButton, true);
  hideDetail();
}

// Also runs with nothing open, as on the first click, when dp holds no panel.
void SkinUnlock::hideDetail() {
  shop_panels::close(dp.get());
  dp.reset();
}

// dp does not track this panel, so hideDetail leaves it open.
void SkinUnlock::noMoneyMan() { shop_panels::openNoMoney(world(), DetailPanel); }

}  // namespace tb
