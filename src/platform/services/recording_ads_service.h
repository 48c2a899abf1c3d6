#pragma once
// Ads for the headless runner and tests: nothing is fetched; loads complete at the next drain of
// the main-thread queue, with or without fill as set, and the ad on screen stays there until
// finish() ends it. Counts what was actually shown, by kind.
#include <array>
#include <memory>
#include <optional>

#include "platform/services/ads_service.h"
#include "platform/services/guarded_poster.h"

namespace tb {

class RecordingAdsService : public AdsService {
 public:
  explicit RecordingAdsService(MainThreadQueue& queue);
  ~RecordingAdsService() override;

  // Whether loads requested from now on succeed (on by default).
  void setFill(bool fill) { fill_ = fill; }
  bool fill() const { return fill_; }
  // Full-screen ads requested from now on finish loading `seconds` after the request, as read
  // on `clock` (the game's real time); 0 (the default) finishes them at the next drain.
  void setLoadDelay(double seconds, std::function<double()> clock);
  // Ends the full-screen ad on screen. A rewarded one reports the reward first when `earned`;
  // both then report closed. False when no ad is on screen.
  bool finish(bool earned);

  int shown(AdKind kind) const { return shown_[static_cast<int>(kind)]; }
  bool bannerVisible() const { return bannerLoaded_ && !bannerHidden_; }
  std::optional<AdKind> onScreen() const;
  bool initialized() const { return initialized_; }

  void initialize(std::function<void()> onInitialized) override;
  void requestBanner(std::string_view unitId) override;
  void showBanner() override;
  void hideBanner() override;
  void destroyBanner() override;
  std::unique_ptr<FullScreenAd> loadInterstitial(std::string_view unitId, InterstitialEvents events) override;
  std::unique_ptr<FullScreenAd> loadRewarded(std::string_view unitId, RewardedEvents events) override;

 private:
  // Shared with the ad's handle, which the game may destroy while the ad loads or shows.
  struct AdState {
    AdKind kind;
    RewardedEvents events;  // an interstitial leaves onEarnedReward empty
    bool loaded = false;
    bool handleAlive = true;
  };
  class Handle;
  std::unique_ptr<FullScreenAd> load(AdKind kind, RewardedEvents events);
  void completeLoad(std::shared_ptr<AdState> state, bool filled, double due);
  bool show(const std::shared_ptr<AdState>& ad);

  GuardedPoster poster_;
  bool fill_ = true;
  double loadDelay_ = 0.0;
  std::function<double()> clock_;
  bool initialized_ = false;
  std::array<int, 3> shown_{};
  std::shared_ptr<AdState> onScreen_;
  bool bannerLoaded_ = false;
  bool bannerHidden_ = false;
  int bannerRequest_ = 0;  // a load for an older request is ignored
};

}  // namespace tb
