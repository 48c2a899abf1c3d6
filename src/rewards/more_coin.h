#pragma once
// MoreCoin: the more-coins button, a rewarded video worth 500 coins, locked for 100 s once the
// video starts and 200 s after the reward. The lock is kept in the store ("_MoreCoin",
// "_adsLoaded"), so it survives scene changes and restarts.
#include <string>
#include <string_view>

#include "platform/core/component.h"
#include "rewards/rewarded_video.h"

namespace tb {

class MoreCoin : public Behaviour<MoreCoin> {
 public:
  static constexpr std::string_view kTypeName = "MoreCoin";
  static void reflect(Reflector<MoreCoin>& r);

  Ref<GameObject> rewardButton;
  Ref<GameObject> CountText;  // the lock countdown
  bool waitAds = false;
  float waitTimer = 200.0f;
  float wtim = 0.0f;
  int coinReward = 500;
  Ref<GameObject> DetailPanel;  // template of the congratulations panel
  std::string DetailPanelImage;
  Ref<GameObject> extracoinText;  // shown while the button is free
  Ref<GameObject> ImageBlock;     // shown while it is locked
  Ref<GameObject> dp;             // the open congratulations panel
  float time = 0.0f;
  int adsloaded = 0;

  void UserChoseToWatchAd();
  void getMoneyMan();
  void hideDetail();

  bool pendingAd() const { return waitingForVideo_; }

  void awake() override;
  void update() override;

 private:
  void setInteractable(bool interactable);
  void loadVideo();
  Routine videoWhenLoaded();

  RewardedVideo rewardedAd_;
  bool waitingForVideo_ = false;
};

// Counts the more-coins lock down in every scene, also where no button is shown. One instance
// lives across scene changes; a later one removes its own object.
class MoreCoinTimer : public Behaviour<MoreCoinTimer> {
 public:
  static constexpr std::string_view kTypeName = "MoreCoinTimer";
  static MoreCoinTimer* playerInstance(const World& world);

  void awake() override;
  void update() override;
  void onDestroy() override;
};

}  // namespace tb
