#pragma once
// Ads on the desktop, where no ad network serves: a full-screen "house ad" drawn by the game's
// own interface. Interstitials can be closed after a few seconds; a rewarded video pays once it
// has run its length. The banner is accepted and counted but takes no room on screen.
#include <memory>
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
  };

  explicit DesktopAdsService(World& world);
  DesktopAdsService(World& world, Timing timing);
  ~DesktopAdsService() override;

  void initialize(std::function<void()> onInitialized) override;
  void requestBanner(std::string_view unitId) override;
  void showBanner() override {}
  void hideBanner() override {}
  void destroyBanner() override {}
  std::unique_ptr<FullScreenAd> loadInterstitial(std::string_view unitId, InterstitialEvents events) override;
  std::unique_ptr<FullScreenAd> loadRewarded(std::string_view unitId, RewardedEvents events) override;

  bool showing() const { return static_cast<bool>(overlay_); }

 private:
  struct AdState;
  class Handle;

  std::unique_ptr<FullScreenAd> load(bool rewarded, RewardedEvents events);
  bool show(const std::shared_ptr<AdState>& ad);
  void close(const std::shared_ptr<AdState>& ad, bool earned);

  World& world_;
  Timing timing_;
  Ref<GameObject> overlay_;
  GuardedPoster poster_;
};

}  // namespace tb
