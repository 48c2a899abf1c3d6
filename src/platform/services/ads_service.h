#pragma once
// The mobile ads client: a bottom banner, full-screen interstitials and rewarded videos.
// Every event reaches the game on the main thread, between frames. Destroying an ad handle
// drops its events, so a component that goes away is never called back.
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace tb {

enum class AdKind { Banner, Interstitial, Rewarded };

struct InterstitialEvents {
  std::function<void()> onLoaded;
  std::function<void(const std::string& reason)> onFailedToLoad;
  std::function<void()> onClosed;
};

struct RewardedEvents {
  std::function<void()> onLoaded;
  std::function<void(const std::string& reason)> onFailedToLoad;
  // The player watched far enough to be paid; comes before onClosed.
  std::function<void()> onEarnedReward;
  std::function<void()> onClosed;
};

// One loaded (or loading) full-screen ad. An ad is shown at most once; load a new one after it.
class FullScreenAd {
 public:
  virtual ~FullScreenAd() = default;
  virtual bool isLoaded() const = 0;
  // Puts the ad on screen. False, and nothing happens, when it is not loaded (or another
  // full-screen ad is already showing).
  virtual bool show() = 0;
};

class AdsService {
 public:
  virtual ~AdsService() = default;

  // Starts the ads client; `onInitialized` (may be empty) once it is ready.
  virtual void initialize(std::function<void()> onInitialized) = 0;

  // A standard-size banner at the bottom of the screen; replaces the current one and shows
  // itself as soon as it has loaded.
  virtual void requestBanner(std::string_view unitId) = 0;
  virtual void showBanner() = 0;
  virtual void hideBanner() = 0;
  virtual void destroyBanner() = 0;

  virtual std::unique_ptr<FullScreenAd> loadInterstitial(std::string_view unitId, InterstitialEvents events) = 0;
  virtual std::unique_ptr<FullScreenAd> loadRewarded(std::string_view unitId, RewardedEvents events) = 0;
};

}  // namespace tb
