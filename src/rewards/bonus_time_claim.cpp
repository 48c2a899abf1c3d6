// The chest's claim: the payout drawn from the scene's curve (or the welcome amount), the
// reward panel that first keeps the amount back and then shows it with the coins paid, and the
// video that pays it once more.
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "rewards/bonus_time.h"
#include "rewards/coin_payout.h"
#include "rewards/reward_curve.h"
#include "run/widgets.h"

namespace tb {

namespace {

void bindButton(GameObject* button, std::function<void()> onClick) {
  if (!button) return;
  if (Button* b = button->getComponent<Button>()) {
    b->onClick.removeAllListeners();
    b->onClick.addListener(std::move(onClick));
  }
  button->setActive(false);
}

}  // namespace

void BonusTime::RandomNumber() { randomNumber = static_cast<float>(random().range(0, 100)); }

void BonusTime::RandomNumberWithWeight() {
  RandomNumber();
  finalRandomNumber = static_cast<float>(roundHalfToEven(evaluateCurve(probabiityCurve, randomNumber)));
}

void BonusTime::ClaimBonus() {
  const Profile p = Profile::current(world());
  if (p.getInt(keys::bonusClaim) != 1) return;
  CancelAll();
  ScheduleCustom();
  ScheduleCustom2();
  p.setFloat(keys::bonusTime, kPeriod);
  p.setInt(keys::bonusClaim, 0);
  time = kPeriod;
  claim = 0;

  if (welcomBonus) {
    getCoin = kWelcomeAmount;
    welcomBonus = false;
  } else {
    RandomNumberWithWeight();
    getCoin = static_cast<int>(finalRandomNumber) * 100;
  }

  GameObject* parent = mainCanvas.get();
  if (!panelReward || !parent) {
    payCoins(world(), getCoin);  // no panel to show it in: the coins are paid all the same
    return;
  }
  if (dailyRewardGo) world().destroy(*dailyRewardGo);
  log("Parent x " + parent->name());
  GameObject& panel = world().instantiate(*panelReward, parent);
  panel.setActive(true);
  dailyRewardGo = panel.ref();
  setInfo("Got         Coins");
  butonX2 = panel.find("ButtonX2") ? panel.find("ButtonX2")->ref() : Ref<GameObject>();
  bindButton(butonX2.get(), [this] { UserChoseToWatchAd(); });
  bindButton(panel.find("Button Close"), [this] { closePanel(); });
  log("get coin " + std::to_string(getCoin));
  startRoutine(revealPayout(random().range(1.5f, 2.0f)));
}

GameObject* BonusTime::panelChild(const char* name) const {
  return dailyRewardGo ? dailyRewardGo->find(name) : nullptr;
}

void BonusTime::setInfo(const std::string& text) { widgets::setText(panelChild("Text Info"), text); }

Routine BonusTime::revealPayout(float after) {
  co_await waitSeconds(after);
  if (!dailyRewardGo) co_return;
  setInfo("Got " + std::to_string(getCoin) + " Coins");
  widgets::show(panelChild("Text Info2"), false);
  widgets::show(panelChild("Button Close"), true);
  widgets::show(butonX2, true);
  payCoins(world(), getCoin);
}

void BonusTime::closePanel() {
  if (dailyRewardGo) world().destroy(*dailyRewardGo);
  dailyRewardGo = nullptr;
}

void BonusTime::UserChoseToWatchAd() {
  RewardedEvents events;
  events.onEarnedReward = [this] {
    payCoins(world(), getCoin);
    log("Videoshowad");
    closePanel();
  };
  events.onClosed = [this] {
    rewardedAd_.load(world(), {});
    closePanel();
  };
  rewardedAd_.load(world(), std::move(events));
  if (waitingForVideo_) return;
  waitingForVideo_ = true;
  widgets::show(butonX2, false);
  setInfo("wait ad");
  startRoutine(videoWhenLoaded());
}

// A video that cannot load gives the panel back as it was, so the player can close it or try again.
Routine BonusTime::videoWhenLoaded() {
  co_await waitUntil([this] { return rewardedAd_.isLoaded() || rewardedAd_.failed(); });
  waitingForVideo_ = false;
  if (!rewardedAd_.failed()) rewardedAd_.show();
  widgets::show(butonX2, true);
  setInfo("Got " + std::to_string(getCoin) + " Coins");
}

}  // namespace tb
