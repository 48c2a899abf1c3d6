/*
 * Runs the button through three states: free, waiting for a video, and locked. A press loads a
 * video and starts videoWhenLoaded(), which shows it and sets the shorter lock; the reward
 * callback pays the coins, sets the full lock and opens the congratulations panel. update() counts
 * the lock down while waitAds is set and frees the button at zero. awake() picks up a stored lock,
 * so the stored time and flag must be kept in step with wtim and waitAds.
 */
#include "rewards/more_coin.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "rewards/coin_payout.h"
#include "rewards/countdown_text.h"
#include "run/widgets.h"

namespace tb {

void MoreCoin::reflect(Reflector<MoreCoin>& r) {
  r.field("waitAds", &MoreCoin::waitAds)
      .field("waitTimer", &MoreCoin::waitTimer)
      .field("wtim", &MoreCoin::wtim)
      .field("coinReward", &MoreCoin::coinReward)
      .field("DetailPanelImage", &MoreCoin::DetailPanelImage)
      .field("time", &MoreCoin::time)
      .field("adsloaded", &MoreCoin::adsloaded)
      .property("pendingAd", [](const MoreCoin& m) { return m.pendingAd(); });
  r.op("UserChoseToWatchAd", &MoreCoin::UserChoseToWatchAd)
      .op("getMoneyMan", &MoreCoin::getMoneyMan)
      .op("hideDetail", &MoreCoin::hideDetail);
}

void MoreCoin::awake() {
  const Profile p = Profile::current(world());
  time = wtim = p.getFloat(keys::moreCoin);
  adsloaded = p.getInt(keys::adsLoaded);
  // The flag, not the remaining time, decides whether update() runs the lock; a flag with no time
  // left is cleared on the first update.
  waitAds = adsloaded == 1;
  widgets::show(CountText, false);
}

void MoreCoin::setInteractable(bool interactable) {
  if (GameObject* b = rewardButton.get())
    if (Button* button = b->getComponent<Button>()) button->interactable = interactable;
}

void MoreCoin::update() {
  if (!waitAds) return;
  const Profile p = Profile::current(world());
  wtim -= Component::time().deltaTime;
  if (wtim > 0.0f) {
    // Stores the whole remaining time instead of subtracting from the stored one, so a frame that
    // MoreCoinTimer also counts is not taken off twice.
    p.setFloat(keys::moreCoin, wtim);
    setInteractable(false);
    widgets::setText(CountText, minutesSeconds(wtim));
    widgets::show(CountText, true);
    widgets::show(extracoinText, false);
    widgets::show(ImageBlock, true);
    return;
  }
  wtim = 0.0f;
  setInteractable(true);
  waitAds = false;
  widgets::show(CountText, false);
  widgets::show(extracoinText, true);
  widgets::show(ImageBlock, false);
  // Both stored values are cleared together; a flag left at 1 would make the next awake() start
  // locked.
  p.setFloat(keys::moreCoin, 0.0f);
  p.setInt(keys::adsLoaded, 0);
}

void MoreCoin::loadVideo() {
  RewardedEvents events;
  events.onEarnedReward = [this] {
    payCoins(world(), coinReward);
    // The full 200 s replaces what is left of the shorter lock set when the video was shown.
    wtim = waitTimer;
    const Profile p = Profile::current(world());
    p.setInt(keys::adsLoaded, 1);
    p.setFloat(keys::moreCoin, waitTimer);
    waitAds = true;
    getMoneyMan();
  };
  events.onClosed = [this] { rewardedAd_.load(world(), {}); };
  rewardedAd_.load(world(), std::move(events));
}

void MoreCoin::UserChoseToWatchAd() {
  loadVideo();
  // A repeated call has replaced the video by now but starts no second routine; the one already
  // waiting polls rewardedAd_ and so follows the new video.
  if (waitingForVideo_) return;
  waitingForVideo_ = true;
  setInteractable(false);
  widgets::setText(CountText, "wait ad");
  widgets::show(CountText, true);
  startRoutine(videoWhenLoaded());
}

// A video that cannot load frees the button again instead of leaving it waiting for ever.
Routine MoreCoin::videoWhenLoaded() {
  co_await waitUntil([this] { return rewardedAd_.isLoaded() || rewardedAd_.failed(); });
  waitingForVideo_ = false;
  if (rewardedAd_.failed() || !rewardedAd_.show()) {
    // The button stays disabled if a lock is still running.
    setInteractable(!waitAds);
    widgets::show(CountText, false);
    co_return;
  }
  Profile::current(world()).setInt(keys::adsLoaded, 1);
  waitAds = true;
  // Half of waitTimer, 100 s by default, applies even if the video is closed without a reward.
  // update() stores it on its next run.
  wtim = waitTimer * 0.5f;
  setInteractable(true);
  widgets::setText(CountText, "00:00");
  widgets::show(CountText, false);
}

void MoreCoin::getMoneyMan() {
  GameObject* canvas = world().find("Canvas");
  // Without a template or a canvas no panel opens, but the coins have already been paid.
  if (!DetailPanel || !canvas) return;
  // Removes a panel still open from an earlier reward, so dp refers to the only one.
  hideDetail();
  GameObject& panel = world().instantiate(*DetailPanel, canvas);
  panel.setActive(true);
  dp = panel.ref();
  widgets::setText(panel.find("Panel/UiPrice"), "");
  widgets::setText(panel.find("Panel/UiTitle"), "congratulations");
  widgets::setText(panel.find("Panel/UiDescription"),
                   "You get a bonus coin from watching advertisements. +" + std::to_string(coinReward));
  if (GameObject* image = panel.find("Panel/Image"))
    if (Image* i = image->getComponent<Image>()) i->sprite = DetailPanelImage;
  widgets::show(panel.find("Panel/CoinIcon"), false);
  widgets::setText(panel.find("Panel/ButtonBuy"), "");
  widgets::setText(panel.find("Panel/ButtonBack"), "");
  if (GameObject* close = panel.find("Panel/ButtonClose")) {
    close->setActive(true);
    if (Button* b = close->getComponent<Button>()) {
      b->onClick.removeAllListeners();
      b->onClick.addListener([this] { hideDetail(); });
    }
  }
  log("bonus COin");
}

void MoreCoin::hideDetail() {
  if (dp) world().destroy(*dp);
  dp = nullptr;
}

}  // namespace tb
