#include "backends/ads/desktop_ads_service.h"

#include <algorithm>
#include <cmath>
#include <functional>

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/text.h"

namespace tb {

namespace {
// A banner's 320x50 shape on the 720-wide reference canvas, a little narrower than a phone's so
// it sits between the run's two jump buttons and under the menus' bottom row of buttons.
constexpr Vec2 kBannerSize{370.0f, 76.0f};
}  // namespace

// loaded and shown turn true once and are never reset, so an ad can be shown a single time.
// handleAlive turns false when the caller drops the handle, which silences the events still to
// come.
struct DesktopAdsService::AdState {
  bool rewarded = false;
  RewardedEvents events;
  bool loaded = false;
  bool shown = false;
  bool handleAlive = true;
};

class DesktopAdsService::Handle : public FullScreenAd {
 public:
  Handle(DesktopAdsService& owner, std::shared_ptr<AdState> state)
      : state_(std::move(state)),
        show_(owner.poster_.guard([&owner](const std::shared_ptr<AdState>& ad) { return owner.show(ad); })) {}
  // An overlay already on screen stays until its button is pressed; dropping the handle only mutes
  // the events.
  ~Handle() override { state_->handleAlive = false; }
  bool isLoaded() const override { return state_->loaded && !state_->shown; }
  bool show() override { return show_(state_); }

 private:
  std::shared_ptr<AdState> state_;
  std::function<bool(const std::shared_ptr<AdState>&)> show_;  // false once the service is gone
};

// Counts the ad down on its overlay and opens the way out when it may be closed.
class DesktopAdOverlay : public Behaviour<DesktopAdOverlay> {
 public:
  static constexpr std::string_view kTypeName = "DesktopAdOverlay";
  float closableAfter = 3.0f;
  bool rewarded = false;
  Ref<Text> countdown;
  Ref<Button> close;

  void update() override {
    // Unscaled time keeps the countdown running while the game's own time is slowed or stopped.
    elapsed_ += time().unscaledDeltaTime;
    // Rounded up for display: with 3 seconds to wait and 0.4 elapsed, 2.6 are left and the text
    // says 3; with 0.9 left it says 1, so it never shows 0.
    const float left = closableAfter - elapsed_;
    if (left > 0.0f) {
      if (countdown)
        countdown->text = (rewarded ? "Reward in " : "Close in ") + std::to_string(static_cast<int>(std::ceil(left)));
      return;
    }
    if (countdown) countdown->text = rewarded ? "Reward earned!" : "";
    if (close) close->interactable = true;
  }
  bool done() const { return elapsed_ >= closableAfter; }

 private:
  float elapsed_ = 0.0f;
};

DesktopAdsService::DesktopAdsService(World& world) : DesktopAdsService(world, Timing{}) {}
DesktopAdsService::DesktopAdsService(World& world, Timing timing)
    : world_(world),
      timing_(timing),
      fillDraws_(timing.seed != 0 ? timing.seed : std::random_device{}()),
      poster_(world.mainThread()) {
  timing_.fillRate = std::clamp(timing_.fillRate, 0.0f, 1.0f);
}

DesktopAdsService::~DesktopAdsService() {
  if (overlay_) world_.destroy(*overlay_);
  if (banner_) world_.destroy(*banner_);
}

bool DesktopAdsService::fills() {
  if (timing_.fillRate >= 1.0f) return true;
  return std::uniform_real_distribution<float>(0.0f, 1.0f)(fillDraws_) < timing_.fillRate;
}

void DesktopAdsService::initialize(std::function<void()> onInitialized) {
  if (!onInitialized) return;
  // Posted rather than called here, so initialize returns before the callback runs.
  poster_.post(std::move(onInitialized));
}

void DesktopAdsService::requestBanner(std::string_view) {
  destroyBanner();
  if (!fills()) return;  // no banner this time: the bottom of the screen stays the game's
  // Like a network's banner, it arrives a moment later and shows itself.
  poster_.post([this] {
    if (!banner_) buildBanner();
  });
}

bool DesktopAdsService::bannerShown() const { return banner_ && banner_->activeInHierarchy(); }

void DesktopAdsService::showBanner() {
  bannerHidden_ = false;
  if (banner_) banner_->setActive(true);
}

void DesktopAdsService::hideBanner() {
  bannerHidden_ = true;
  if (banner_) banner_->setActive(false);
}

void DesktopAdsService::destroyBanner() {
  if (banner_) world_.destroy(*banner_);
  banner_.reset();
}

// A strip at the bottom centre of the screen, over every scene's interface and under the
// full-screen ads. A house ad has nowhere to send the player, so taps go through it to the game
// (the run's tap areas reach the bottom edge).
void DesktopAdsService::buildBanner() {
  auto& root = world_.createObject(kBannerName);
  world_.dontDestroyOnLoad(root);
  auto& canvas = root.addComponent<Canvas>();
  canvas.sortOrder = 990;
  canvas.expand = true;  // the whole window, so the strip sits on its bottom edge
  root.addComponent<RectTransform>();

  auto& strip = world_.createObject("Strip", &root);
  auto& rect = strip.addComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = rect.pivot = {0.5f, 0.0f};
  rect.sizeDelta = {kBannerSize.x, kBannerSize.y};
  auto& back = strip.addComponent<Image>();
  back.color = {0.98f, 0.94f, 0.82f, 1.0f};
  back.raycastTarget = false;
  auto& line = world_.createObject("Text", &strip);
  line.addComponent<RectTransform>().stretchToParent();
  auto& text = line.addComponent<Text>();
  text.text = "AD   New hats in the shop every week!";
  text.fontSize = 24;
  text.color = {0.25f, 0.18f, 0.1f, 1.0f};
  text.alignment = TextAnchor::MiddleCenter;
  text.raycastTarget = false;
  banner_ = root.ref();
  if (bannerHidden_) root.setActive(false);
}

// Both kinds share one load and close path. An interstitial leaves onEarnedReward empty, and close
// skips empty callbacks.
std::unique_ptr<FullScreenAd> DesktopAdsService::loadInterstitial(std::string_view, InterstitialEvents events) {
  RewardedEvents e;
  e.onLoaded = std::move(events.onLoaded);
  e.onFailedToLoad = std::move(events.onFailedToLoad);
  e.onClosed = std::move(events.onClosed);
  return load(false, std::move(e));
}

std::unique_ptr<FullScreenAd> DesktopAdsService::loadRewarded(std::string_view, RewardedEvents events) {
  return load(true, std::move(events));
}

std::unique_ptr<FullScreenAd> DesktopAdsService::load(bool rewarded, RewardedEvents events) {
  auto state = std::make_shared<AdState>();
  state->rewarded = rewarded;
  state->events = std::move(events);
  // A house ad answers at the next frame, like a network would: loaded, or no ad to fill it.
  poster_.post([state, filled = fills()] {
    if (!state->handleAlive) return;
    if (!filled) {
      if (state->events.onFailedToLoad) state->events.onFailedToLoad("no fill");
      return;
    }
    state->loaded = true;
    if (state->events.onLoaded) state->events.onLoaded();
  });
  return std::make_unique<Handle>(*this, state);
}

bool DesktopAdsService::show(const std::shared_ptr<AdState>& ad) {
  if (!ad->loaded || ad->shown || overlay_) return false;
  ad->shown = true;

  auto& root = world_.createObject("HouseAd");
  // A scene change must not take the overlay away: close would never run and onClosed would never
  // arrive.
  world_.dontDestroyOnLoad(root);
  auto& canvas = root.addComponent<Canvas>();
  canvas.sortOrder = 1000;
  root.addComponent<RectTransform>();

  auto& backdrop = world_.createObject("Backdrop", &root);
  backdrop.addComponent<RectTransform>().stretchToParent();
  backdrop.addComponent<Image>().color = {0.08f, 0.10f, 0.18f, 0.97f};  // swallows every tap

  auto text = [&](const char* name, const std::string& s, Vec2 at, int size) -> Text& {
    auto& o = world_.createObject(name, &root);
    auto& r = o.addComponent<RectTransform>();
    r.anchoredPosition = at;
    r.sizeDelta = {640.0f, 120.0f};
    auto& t = o.addComponent<Text>();
    t.text = s;
    t.fontSize = size;
    t.alignment = TextAnchor::MiddleCenter;
    t.raycastTarget = false;
    return t;
  };
  text("Title", "Tottle Bear", {0.0f, 220.0f}, 72);
  text("Pitch", "New hats in the shop every week.\nRun farther, look sharper!", {0.0f, 60.0f}, 34);
  Text& countdown = text("Countdown", "", {0.0f, -120.0f}, 30);

  auto& closeObject = world_.createObject("Close", &root);
  auto& closeRect = closeObject.addComponent<RectTransform>();
  closeRect.anchoredPosition = {0.0f, -300.0f};
  closeRect.sizeDelta = {260.0f, 90.0f};
  closeObject.addComponent<Image>().color = {0.98f, 0.72f, 0.20f, 1.0f};
  auto& closeButton = closeObject.addComponent<Button>();
  // Stays disabled until the overlay's update has counted down.
  closeButton.interactable = false;
  auto& caption = world_.createObject("Text", &closeObject);
  caption.addComponent<RectTransform>().stretchToParent();
  auto& captionText = caption.addComponent<Text>();
  captionText.text = "CLOSE";
  captionText.fontSize = 36;
  captionText.alignment = TextAnchor::MiddleCenter;
  // The caption covers the whole button, so it must let taps through to it.
  captionText.raycastTarget = false;

  auto& overlay = root.addComponent<DesktopAdOverlay>();
  overlay.rewarded = ad->rewarded;
  // With the default timing a rewarded ad runs 5 seconds and an interstitial 3.
  overlay.closableAfter = ad->rewarded ? timing_.rewardAfter : timing_.closableAfter;
  overlay.countdown = Ref<Text>(&countdown);
  overlay.close = Ref<Button>(&closeButton);
  // The listener holds the ad's state itself but only a weak view of the overlay, hence the test
  // before use. The reward is decided at the click, from the same threshold that enabled the
  // button.
  closeButton.onClick.addListener(poster_.guard([this, ad, view = Ref<DesktopAdOverlay>(&overlay)] {
    if (view) close(ad, view->rewarded && view->done());
  }));
  overlay_ = root.ref();
  return true;
}

void DesktopAdsService::close(const std::shared_ptr<AdState>& ad, bool earned) {
  // The slot is emptied before any event goes out, so a callback may show another ad at once.
  if (overlay_) world_.destroy(*overlay_);
  overlay_.reset();
  if (!ad->handleAlive) return;
  if (earned && ad->events.onEarnedReward) ad->events.onEarnedReward();
  // handleAlive is read again because the reward callback may have dropped the handle.
  if (ad->handleAlive && ad->events.onClosed) ad->events.onClosed();
}

}  // namespace tb
