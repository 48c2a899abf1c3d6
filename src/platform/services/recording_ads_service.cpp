/*
 * Plays out ad loads and shows in memory. A full-screen load creates one AdState shared by the
 * returned handle and a queued completion; show() puts that state in onScreen_, and finish()
 * passes it to a queued task that reports the reward and the close. Banners take a separate path,
 * where a request number tells a current load from a stale one. Queued work goes through poster_,
 * so it is dropped once the service is gone.
 */
#include "platform/services/recording_ads_service.h"

#include <functional>
#include <utility>

namespace tb {

// The game's end of a full-screen ad. Destroying it removes nothing from the queue: it clears
// handleAlive, and the queued tasks check that flag before calling the game.
class RecordingAdsService::Handle : public FullScreenAd {
 public:
  Handle(std::shared_ptr<AdState> state, RecordingAdsService& service)
      : state_(std::move(state)),
        show_(service.poster_.guard([&service](const std::shared_ptr<AdState>& ad) { return service.show(ad); })) {}
  ~Handle() override { state_->handleAlive = false; }
  bool isLoaded() const override { return state_->loaded; }
  bool show() override { return show_(state_); }

 private:
  std::shared_ptr<AdState> state_;
  std::function<bool(const std::shared_ptr<AdState>&)> show_;  // false once the service is gone
};

RecordingAdsService::RecordingAdsService(MainThreadQueue& queue) : poster_(queue) {}
RecordingAdsService::~RecordingAdsService() = default;

void RecordingAdsService::initialize(std::function<void()> onInitialized) {
  initialized_ = true;
  if (onInitialized) poster_.post(std::move(onInitialized));
}

void RecordingAdsService::requestBanner(std::string_view) {
  // Two requests before a drain get numbers 1 and 2; the first task then finds 2 and returns, so
  // one banner is counted.
  const int request = ++bannerRequest_;
  bannerLoaded_ = false;
  bannerHidden_ = false;
  if (!fill_) return;
  poster_.post([this, request] {
    if (request != bannerRequest_) return;  // destroyed or replaced meanwhile
    bannerLoaded_ = true;
    if (!bannerHidden_) ++shown_[static_cast<int>(AdKind::Banner)];
  });
}

void RecordingAdsService::showBanner() {
  // A banner already visible returns here, so repeated calls do not count it twice. One hidden
  // while loading is counted here once it has loaded.
  if (!bannerHidden_) return;
  bannerHidden_ = false;
  if (bannerLoaded_) ++shown_[static_cast<int>(AdKind::Banner)];
}

void RecordingAdsService::hideBanner() {
  if (bannerRequest_ > 0) bannerHidden_ = true;
}

void RecordingAdsService::destroyBanner() {
  // Moving the number on makes a load still in the queue stale.
  ++bannerRequest_;
  bannerLoaded_ = false;
  bannerHidden_ = false;
}

std::unique_ptr<FullScreenAd> RecordingAdsService::loadInterstitial(std::string_view, InterstitialEvents events) {
  RewardedEvents asRewarded;
  asRewarded.onLoaded = std::move(events.onLoaded);
  asRewarded.onFailedToLoad = std::move(events.onFailedToLoad);
  asRewarded.onClosed = std::move(events.onClosed);
  return load(AdKind::Interstitial, std::move(asRewarded));
}

std::unique_ptr<FullScreenAd> RecordingAdsService::loadRewarded(std::string_view, RewardedEvents events) {
  return load(AdKind::Rewarded, std::move(events));
}

std::unique_ptr<FullScreenAd> RecordingAdsService::load(AdKind kind, RewardedEvents events) {
  auto state = std::make_shared<AdState>(AdState{kind, std::move(events)});
  // The due time and the fill are fixed at the request: a delay of 2 at clock 10 gives 12, and a
  // later setFill() does not alter this load.
  const double due = loadDelay_ > 0.0 && clock_ ? clock_() + loadDelay_ : 0.0;
  completeLoad(state, fill_, due);
  return std::make_unique<Handle>(std::move(state), *this);
}

void RecordingAdsService::setLoadDelay(double seconds, std::function<double()> clock) {
  loadDelay_ = seconds;
  clock_ = std::move(clock);
}

// Looks again at every drain until the load is due.
void RecordingAdsService::completeLoad(std::shared_ptr<AdState> state, bool filled, double due) {
  poster_.post([this, state = std::move(state), filled, due]() mutable {
    if (!state->handleAlive) return;
    if (due > 0.0 && clock_ && clock_() < due) {
      completeLoad(std::move(state), filled, due);
      return;
    }
    // Set before the callback, so onLoaded may call show() straight away.
    state->loaded = filled;
    if (filled && state->events.onLoaded) state->events.onLoaded();
    if (!filled && state->events.onFailedToLoad) state->events.onFailedToLoad("no fill");
  });
}

bool RecordingAdsService::show(const std::shared_ptr<AdState>& ad) {
  if (!ad->loaded || onScreen_) return false;
  ad->loaded = false;  // each ad shows once
  onScreen_ = ad;
  ++shown_[static_cast<int>(ad->kind)];
  return true;
}

bool RecordingAdsService::finish(bool earned) {
  if (!onScreen_) return false;
  // The screen is freed before the callbacks run, so onClosed may show the next ad.
  poster_.post([ad = std::move(onScreen_), earned] {
    // Either callback may destroy the handle (a new ad replacing it); `ad` keeps the state.
    if (earned && ad->handleAlive && ad->events.onEarnedReward) ad->events.onEarnedReward();
    if (ad->handleAlive && ad->events.onClosed) ad->events.onClosed();
  });
  onScreen_.reset();
  return true;
}

std::optional<AdKind> RecordingAdsService::onScreen() const {
  if (!onScreen_) return std::nullopt;
  return onScreen_->kind;
}

}  // namespace tb
