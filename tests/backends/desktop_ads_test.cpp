#include <gtest/gtest.h>

#include "backends/ads/desktop_ads_service.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/ui_actions.h"

namespace tb {
namespace {

struct DesktopAdsFixture : ::testing::Test {
  // The service is built on the world, so the world is declared first and destroyed last.
  World world;
  DesktopAdsService ads{world, {.closableAfter = 1.0f, .rewardAfter = 2.0f}};
  int loaded = 0, earned = 0, closed = 0;

  void SetUp() override { world.addSystem<EventSystem>(world); }
  void run(float seconds) {
    // The frame count is cut down to a whole number, so a run can end just short: 2.1 seconds may
    // give 125 frames, about 2.08 seconds, which is still past the reward time.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) world.step(1 / 60.f);
  }
  // Looked up anew on each call, because the button exists only while an ad is up; null otherwise.
  GameObject* closeButton() { return world.find("HouseAd/Close"); }
  RewardedEvents events() {
    RewardedEvents e;
    e.onLoaded = [this] { ++loaded; };
    e.onEarnedReward = [this] { ++earned; };
    e.onClosed = [this] { ++closed; };
    return e;
  }
};

TEST_F(DesktopAdsFixture, InterstitialClosesOnlyAfterItsTime) {
  InterstitialEvents e;
  e.onLoaded = [this] { ++loaded; };
  e.onClosed = [this] { ++closed; };
  auto ad = ads.loadInterstitial("unit", e);
  EXPECT_FALSE(ad->show()) << "not loaded yet";
  run(0.1f);
  ASSERT_EQ(loaded, 1);
  ASSERT_TRUE(ad->show());
  EXPECT_FALSE(ad->show()) << "an ad shows once";
  ASSERT_NE(closeButton(), nullptr);
  EXPECT_FALSE(invokeButton(*closeButton())) << "the close button waits";
  run(1.1f);
  EXPECT_TRUE(invokeButton(*closeButton()));
  EXPECT_EQ(closed, 1);
  // onClosed has already fired inside the button press, but the ad's objects need further frames
  // to leave the world.
  run(0.1f);
  EXPECT_EQ(world.find("HouseAd"), nullptr);
}

TEST_F(DesktopAdsFixture, RewardedPaysOnlyWhenWatchedAndNotAfterItsHandleIsGone) {
  auto ad = ads.loadRewarded("unit", events());
  run(0.1f);
  ASSERT_TRUE(ad->show());
  run(2.1f);
  ASSERT_TRUE(invokeButton(*closeButton()));
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(closed, 1);

  auto second = ads.loadRewarded("unit", events());
  run(0.1f);
  ASSERT_TRUE(second->show());
  run(2.1f);
  second.reset();  // the component that asked went away
  // The ad stays on screen without its handle and can still be closed, but its callbacks are cut
  // off, so both counters keep the values from the first ad.
  ASSERT_TRUE(invokeButton(*closeButton()));
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(closed, 1);
}

TEST_F(DesktopAdsFixture, TheBannerIsAStripOnTheBottomEdgeThatTheGameCanHideAndRemove) {
  world.input().setScreenSize(540, 960);
  ads.requestBanner("unit");
  EXPECT_FALSE(ads.bannerShown()) << "it arrives a moment later, as a network's would";
  run(0.1f);
  ASSERT_TRUE(ads.bannerShown());
  GameObject* strip = world.find("HouseBanner/Strip");
  ASSERT_NE(strip, nullptr);
  // Screen y grows upward from the bottom edge, and the centre of a 540 wide screen is x 270.
  const Rect r = strip->getComponent<RectTransform>()->screenRect();
  EXPECT_NEAR(r.y, 0.0f, 0.5f) << "on the bottom edge";
  EXPECT_NEAR(r.center().x, 270.0f, 0.5f) << "centred";
  EXPECT_GT(r.width, 250.0f) << "wide enough to read at a glance";
  EXPECT_LT(r.height, 70.0f) << "a strip, not a panel";
  EXPECT_FALSE(strip->getComponent<Image>()->raycastTarget) << "taps reach the game under it";

  ads.hideBanner();
  EXPECT_FALSE(ads.bannerShown());
  ads.showBanner();
  EXPECT_TRUE(ads.bannerShown());
  ads.requestBanner("unit");  // replaces the one there
  run(0.1f);
  int banners = 0;
  // bannerShown() could not tell one banner from two stacked ones, so the objects are counted by
  // name.
  world.forEachObject([&](GameObject& o) { banners += o.name() == DesktopAdsService::kBannerName ? 1 : 0; });
  EXPECT_EQ(banners, 1);
  ads.destroyBanner();
  run(0.1f);
  EXPECT_FALSE(ads.bannerShown());
  EXPECT_EQ(world.find("HouseBanner"), nullptr);

  // Hidden by the game before it arrived, it arrives hidden.
  ads.hideBanner();
  ads.requestBanner("unit");
  run(0.1f);
  // The banner is there but not visible, which tells a remembered hide apart from a request that
  // never arrived.
  EXPECT_NE(world.find("HouseBanner"), nullptr);
  EXPECT_FALSE(ads.bannerShown());
}

TEST(DesktopAdsFill, ARequestNoAdFillsFailsToLoadAndShowsNothing) {
  struct Case {
    float fillRate;
    int filled;  // of 200 requests of each kind
    int slack;
  };
  // Rates outside 0 to 1 act like the nearest end: -3 fills nothing and 7 fills everything. At
  // 0.25, 50 of 200 are expected, and independent draws would stray by about 6, so a slack of 20
  // is wide. The fixed seed makes the draws repeatable.
  const Case cases[] = {{1.0f, 200, 0}, {0.0f, 0, 0}, {0.25f, 50, 20}, {-3.0f, 0, 0}, {7.0f, 200, 0}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fillRate);
    World world;
    DesktopAdsService ads{world, {.fillRate = c.fillRate, .seed = 17}};
    int loaded = 0, failed = 0, banners = 0;
    // The handles are kept because dropping one silences its callbacks. They are declared after
    // the counters those callbacks write to, so they are destroyed first.
    std::vector<std::unique_ptr<FullScreenAd>> handles;
    for (int i = 0; i < 200; ++i) {
      RewardedEvents e;
      e.onLoaded = [&] { ++loaded; };
      e.onFailedToLoad = [&](const std::string& reason) {
        EXPECT_EQ(reason, "no fill");
        ++failed;
      };
      handles.push_back(ads.loadRewarded("unit", e));
      ads.requestBanner("unit");
      // One frame is enough for a request to be answered, or the totals below would fall short of
      // 200.
      world.step(1 / 60.f);
      banners += ads.bannerShown() ? 1 : 0;
    }
    EXPECT_NEAR(loaded, c.filled, c.slack);
    EXPECT_EQ(loaded + failed, 200) << "every request answers";
    EXPECT_NEAR(banners, c.filled, c.slack + 20);
    for (auto& h : handles) {
      if (!h->isLoaded()) {
        EXPECT_FALSE(h->show()) << "an unfilled ad never shows";
      }
    }
  }
}

}  // namespace
}  // namespace tb
