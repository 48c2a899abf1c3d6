#pragma once
// BonusTime: the bonus chest. It opens every 300 seconds of play time (the countdown only runs
// while a chest is on screen and goes on from the stored value), pays a random amount that a
// rewarded video can double, and schedules two reminders each time it is claimed.
//
//   bonus_time.cpp            registration, creation, the once-a-second countdown
//   bonus_time_claim.cpp      the claim, its two-step reward panel and the double-up video
//   bonus_time_reminders.cpp  the two reminder notifications
#include <string>
#include <string_view>
#include <vector>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "rewards/rewarded_video.h"

namespace tb {

class Image;

class BonusTime : public Behaviour<BonusTime> {
 public:
  static constexpr std::string_view kTypeName = "BonusTime";
  static void reflect(Reflector<BonusTime>& r);

  static constexpr float kPeriod = 300.0f;  // seconds from a claim to the next open chest
  static constexpr int kWelcomeAmount = 500;

  Ref<GameObject> TimeText;  // countdown or "Claim"; its parent is the claim button
  std::string chestOpen = "chestOpen", chestClose = "chestClose";
  float time = 0.0f;
  std::string playerName;
  int claim = 0;
  Ref<Image> chestImage;
  Ref<GameObject> Blink, Blink2;
  float frequency = 1.0f;
  float frequencyCountdown = 0.0f;
  Ref<GameObject> claimButton;
  std::vector<Vec2> probabiityCurve;  // 0..99 -> reward multiplier (scene data)
  float randomNumber = 0.0f, finalRandomNumber = 0.0f;
  Ref<GameObject> mainCanvas;
  Ref<GameObject> panelReward;    // template: "Text Info", "Text Info2", "ButtonX2", "Button Close"
  Ref<GameObject> dailyRewardGo;  // the open reward panel
  int getCoin = 0;
  bool welcomBonus = false;
  Ref<GameObject> butonX2;

  void ClaimBonus();
  void UserChoseToWatchAd();
  void closePanel();
  void ScheduleCustom();
  void ScheduleCustom2();
  void CancelAll();
  void RandomNumber();
  void RandomNumberWithWeight();

  bool pendingAd() const { return waitingForVideo_; }

  void awake() override;
  void update() override;

 private:
  void showState();
  void setInfo(const std::string& text);
  GameObject* panelChild(const char* name) const;
  Routine revealPayout(float after);
  Routine videoWhenLoaded();

  RewardedVideo rewardedAd_;
  bool waitingForVideo_ = false;
};

}  // namespace tb
