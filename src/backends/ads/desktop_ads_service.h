#pragma once
// Ads on the desktop, where no ad network serves: "house ads" drawn by the game's own
// interface. The banner is a strip at the bottom edge of the screen; interstitials can be closed
// after a few seconds; a rewarded video pays once it has run its length. Like a network's, a
// request can find no ad to fill it (one in `fillRate` fill): the banner then stays away and a
// full-screen ad reports that it failed to load.
#include <memory>
#include <random>
#include <string>

#include "platform/core/object_ref.h"
#include "platform/services/ads_service.h"
#include "platform/services/guarded_poster.h"

namespace tb {

class World;
class GameObject;

class DesktopAdsService : public AdsService {
 public:
  struct Timing {
    float closableAfter = 3.0f;  // real seconds before an interstitial's close button works
    float rewardAfter = 5.0f;    // real seconds a rewarded video runs before it pays
    float fillRate = 1.0f;       // the share of requests an ad fills, 0 to 1
    unsigned seed = 0;           // of the fill draws; 0: from the system
  };

  static constexpr const char* kBannerName = "HouseBanner";

  explicit DesktopAdsService(World& world);
  DesktopAdsService(World& world, Timing timing);
  ~DesktopAdsService() override;

  void initialize(std::function<void()> onInitialized) override;
  void requestBanner(std::string_view unitId) override;
  void showBanner() override;
  void hideBanner() override;
  void destroyBanner() override;
  std::unique_ptr<FullScreenAd> loadInterstitial(std::string_view unitId, InterstitialEvents events) override;
  std::unique_ptr<FullScreenAd> loadRewarded(std::string_view unitId, RewardedEvents events) override;

  bool showing() const { return static_cast<bool>(overlay_); }
  bool bannerShown() const;

 private:
  struct AdState;
  class Handle;

  std::unique_ptr<FullScreenAd> load(bool rewarded, RewardedEvents events);
  bool show(const std::shared_ptr<AdState>& ad);
  void close(const std::shared_ptr<AdState>& ad, bool earned);
  bool fills();
  void buildBanner();

  World& world_;
  Timing timing_;
  Ref<GameObject> overlay_;
  Ref<GameObject> banner_;
  bool bannerHidden_ = false;  // hidden by the game: a banner that loads stays out of sight
  std::mt19937 fillDraws_;
  GuardedPoster poster_;
};

}  // namespace tb
