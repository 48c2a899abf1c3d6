// The ads of AdsScripts: the banner, the one interstitial of a launch with its pacing and the
// exit through it, and the free-coins video with its lock.
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/ads_service.h"
#include "rewards/ad_units.h"
#include "rewards/ads_scripts.h"
#include "rewards/coin_payout.h"
#include "run/ad_initiator.h"

namespace tb {

namespace {

constexpr int kMenuInterstitialPace = 3;

}  // namespace

std::string adUnit(const World& world, AdKind kind) {
  const AdUnitSettings* units = world.service<AdUnitSettings>();
  if (!units) return {};
  const AdsScripts* ads = AdsScripts::Instance(world);
  return units->of(kind).pick(ads ? ads->PublishedApp : units->publishedApp);
}

void AdsScripts::startAds() {
  loadStart = true;
  log("ADS START");
  if (AdsService* ads = world().service<AdsService>()) ads->initialize({});
  CreateAndLoadRewardedAd();
  RequestBanner();
  RequestInterstitial();
  wtim = waitTimer;
  showLockText(false);
}

void AdsScripts::RequestBanner() {
  if (AdsService* ads = world().service<AdsService>()) ads->requestBanner(adUnit(world(), AdKind::Banner));
}

void AdsScripts::destroyBanner() {
  if (AdsService* ads = world().service<AdsService>()) ads->destroyBanner();
}

void AdsScripts::RequestInterstitial() {
  AdsService* ads = world().service<AdsService>();
  if (!ads) {
    interstitial_.gone = true;
    return;
  }
  InterstitialEvents events;
  events.onClosed = [this] {
    interstitial_.ad.reset();
    interstitial_.gone = true;
    quitIfExiting();
  };
  events.onFailedToLoad = [this](const std::string& reason) {
    log("Interstitial failed to load: " + reason);
    interstitial_.gone = true;
    quitIfExiting();
  };
  interstitial_.gone = false;
  interstitial_.ad = ads->loadInterstitial(adUnit(world(), AdKind::Interstitial), std::move(events));
}

void AdsScripts::quitIfExiting() {
  if (exitGame) world().quit();
}

void AdsScripts::ShowInterstitialAd() {
  if (waitingForInterstitial_) return;
  waitingForInterstitial_ = true;
  startRoutine(interstitialWhenLoaded());
}

// Once the interstitial of this launch is gone the wait never ends: later requests show nothing.
Routine AdsScripts::interstitialWhenLoaded() {
  co_await waitUntil([this] { return interstitial_.ad && interstitial_.ad->isLoaded(); });
  interstitial_.ad->show();
  waitingForInterstitial_ = false;
}

void AdsScripts::showInterstitialAd() {
  if (interstitial_.ad && interstitial_.ad->isLoaded()) interstitial_.ad->show();
}

void AdsScripts::ExitGame() {
  exitGame = true;
  // With no interstitial left to close (none this launch, or the ads never started) there is
  // nothing to wait for.
  if (!loadStart || interstitial_.gone || !interstitial_.ad) {
    world().quit();
    return;
  }
  ShowInterstitialAd();
}

void AdsScripts::MainMenu() {
  int& restarts = AdInitiator::sceneCounter(world());
  ++restarts;
  if (restarts == kMenuInterstitialPace) {
    ShowInterstitialAd();
    restarts = 0;
  }
}

void AdsScripts::CreateAndLoadRewardedAd() {
  RewardedEvents events;
  events.onEarnedReward = [this] {
    payCoins(world(), coinReward);
    waitAds = true;
    wtim = waitTimer;
  };
  events.onClosed = [this] { CreateAndLoadRewardedAd(); };
  rewardedAd_.load(world(), std::move(events));
}

void AdsScripts::UserChoseToWatchAd() {
  if (isLocked() || !rewardedAd_.isLoaded()) return;
  if (!rewardedAd_.show()) return;
  waitAds = true;
  wtim = waitTimer * 0.5f;
  log("Videoshowad");
}

}  // namespace tb
