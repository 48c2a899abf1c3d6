/*
 * Keeps one ads object per world and runs its timers. awake settles which instance is registered;
 * update then waits for a player name, starts the ads once and counts down wtim while waitAds is
 * set. updateLock turns wtim into the state of the free-coins button, and the visibility of that
 * button's label is what isLocked reads back. The label is therefore part of the state, not just
 * display.
 */
#include "rewards/ads_scripts.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "profile/profile.h"
#include "rewards/ad_units.h"
#include "rewards/countdown_text.h"
#include "run/widgets.h"

namespace tb {

namespace {

// The instance that lives on, one per world.
struct AdsInstance {
  Ref<AdsScripts> registered;
};

}  // namespace

void AdsScripts::reflect(Reflector<AdsScripts>& r) {
  r.field("PublishedApp", &AdsScripts::PublishedApp)
      .field("coinReward", &AdsScripts::coinReward)
      .field("NoMoney", &AdsScripts::NoMoney)
      .field("exitGame", &AdsScripts::exitGame)
      .field("loadStart", &AdsScripts::loadStart)
      .field("waitAds", &AdsScripts::waitAds)
      .field("waitTimer", &AdsScripts::waitTimer)
      .field("wtim", &AdsScripts::wtim)
      .field("playername", &AdsScripts::playername)
      .property("pendingAd", [](const AdsScripts& a) { return a.pendingAd(); });
  r.op("RequestBanner", &AdsScripts::RequestBanner)
      .op("destroyBanner", &AdsScripts::destroyBanner)
      .op("RequestInterstitial", &AdsScripts::RequestInterstitial)
      .op("ShowInterstitialAd", &AdsScripts::ShowInterstitialAd)
      .op("showInterstitialAd", &AdsScripts::showInterstitialAd)
      .op("CreateAndLoadRewardedAd", &AdsScripts::CreateAndLoadRewardedAd)
      .op("UserChoseToWatchAd", &AdsScripts::UserChoseToWatchAd)
      .op("ExitGame", &AdsScripts::ExitGame)
      .op("MainMenu", &AdsScripts::MainMenu)
      .op("ClosePanel", &AdsScripts::ClosePanel)
      .op("GameOver", &AdsScripts::GameOver);
}

AdsScripts* AdsScripts::Instance(const World& world) {
  // A registered instance that is already being destroyed is passed over in favour of a search.
  if (const AdsInstance* slot = world.findLocal<AdsInstance>())
    if (AdsScripts* first = slot->registered.get(); first && !first->isDestroyed()) return first;
  return world.findObjectOfType<AdsScripts>(true);
}

void AdsScripts::awake() {
  Ref<AdsScripts>& registered = world().local<AdsInstance>().registered;
  AdsScripts* first = registered.get();
  if (first && first != this && !first->isDestroyed()) {
    // This scene's controls now belong to the instance that lives on.
    if (rewardButton) first->rewardButton = rewardButton;
    if (MessagePanel) first->MessagePanel = MessagePanel;
    world().destroy(gameObject());
    return;
  }
  registered = Ref<AdsScripts>(this);
  // The provided settings override the value the field had before.
  if (const AdUnitSettings* units = world().service<AdUnitSettings>()) PublishedApp = units->publishedApp;
  if (!gameObject().parent()) world().dontDestroyOnLoad(gameObject());
}

void AdsScripts::onDestroy() {
  Ref<AdsScripts>& registered = world().local<AdsInstance>().registered;
  // A duplicate removed in awake also ends up here; the test keeps it from clearing the
  // registration of the first instance.
  if (registered.get() == this) registered = nullptr;
}

void AdsScripts::update() {
  playername = Profile::current(world()).userName();
  // This return also pauses the lock and message countdowns.
  if (playername.empty()) return;  // no ads before the player has a name
  if (!loadStart) startAds();
  // Has to run before updateLock: a new lock starts with wtim equal to waitTimer, which updateLock
  // treats as not counting yet.
  if (waitAds) wtim -= time().deltaTime;
  updateLock();
  // The panel is hidden once, in the frame that crosses zero; after that NoMoney is no longer
  // positive and this block is skipped.
  if (NoMoney > 0.0f) {
    NoMoney -= time().deltaTime;
    if (NoMoney <= 0.0f) widgets::show(MessagePanel, false);
  }
}

void AdsScripts::updateLock() {
  GameObject* button = rewardButton.get();
  if (wtim <= 0.0f) {
    wtim = 0.0f;
    // Without a button waitAds stays set, so the unlocking is completed once a scene supplies one.
    if (!button) return;
    if (Button* b = button->getComponent<Button>()) b->interactable = true;
    waitAds = false;
    showLockText(false);
  } else if (button && wtim != waitTimer) {
    if (Button* b = button->getComponent<Button>()) b->interactable = false;
    showLockText(true, minutesSeconds(wtim));
  }
}

void AdsScripts::showLockText(bool visible, const std::string& text) {
  GameObject* label = rewardButton ? rewardButton->find("Text") : nullptr;
  if (!label) return;
  if (visible) widgets::setText(label, text);
  label->setActive(visible);
}

// With no button or no label this reports unlocked. A label hidden through one of its parents
// counts as unlocked too.
bool AdsScripts::isLocked() const {
  GameObject* label = rewardButton ? rewardButton->find("Text") : nullptr;
  return label && label->activeInHierarchy();
}

// Hides the object that holds MessagePanel, not the panel itself.
void AdsScripts::ClosePanel() {
  if (GameObject* panel = MessagePanel.get())
    if (GameObject* parent = panel->parent()) parent->setActive(false);
}

}  // namespace tb
