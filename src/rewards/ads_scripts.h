#pragma once
// AdsScripts: the game's ad placements. It owns the bottom banner, the one interstitial of a
// launch and the free-coins rewarded video, and offers the operations the run controller, the
// menus and the shop call. One instance lives across scene changes: a later one hands its
// scene's free-coins button and message panel to the first and removes its own object.
//
//   ads_scripts.cpp         registration, the single instance, the per-frame lock countdown
//   ads_scripts_ads.cpp     banner, interstitial and its pacing, the free-coins video
#include <memory>
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "rewards/rewarded_video.h"

namespace tb {

class FullScreenAd;

class AdsScripts : public Behaviour<AdsScripts> {
 public:
  static constexpr std::string_view kTypeName = "AdsScripts";
  static void reflect(Reflector<AdsScripts>& r);

  // The registered instance of this world, else the first one found (null when none).
  static AdsScripts* Instance(const World& world);

  bool PublishedApp = true;  // the game's own ad units; false: the ads service's test units
  int coinReward = 50;       // coins paid by the free-coins video
  Ref<GameObject> MessagePanel;
  float NoMoney = 0.0f;  // seconds until MessagePanel hides; 0: no countdown
  bool exitGame = false;
  bool loadStart = false;
  Ref<GameObject> rewardButton;  // the free-coins button; its child "Text" shows the lock
  bool waitAds = false;
  float waitTimer = 200.0f;
  float wtim = 200.0f;
  std::string playername;

  void RequestBanner();
  void destroyBanner();
  void RequestInterstitial();
  void ShowInterstitialAd();  // waits for the interstitial and shows it
  void showInterstitialAd();  // shows it now when it is loaded
  void CreateAndLoadRewardedAd();
  void UserChoseToWatchAd();
  void ExitGame();
  void MainMenu();
  void ClosePanel();
  void GameOver() {}

  bool pendingAd() const { return waitingForInterstitial_; }

  void awake() override;
  void update() override;
  void onDestroy() override;

 private:
  // What a copy does not carry over: the interstitial handle and its state.
  struct Interstitial {
    Interstitial() = default;
    Interstitial(const Interstitial&) {}
    Interstitial& operator=(const Interstitial&) = delete;
    std::unique_ptr<FullScreenAd> ad;
    bool gone = false;  // closed or failed to load: none is shown again in this launch
  };

  void startAds();
  void updateLock();
  void showLockText(bool visible, const std::string& text = {});
  bool isLocked() const;
  Routine interstitialWhenLoaded();
  void quitIfExiting();

  Interstitial interstitial_;
  RewardedVideo rewardedAd_;
  bool waitingForInterstitial_ = false;
};

}  // namespace tb
