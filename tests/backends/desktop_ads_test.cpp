/*
 * Steps a world at 60 frames a second to take interstitial and rewarded ads from loading to
 * closing. A load is reported while the world runs, so the tests step it before calling show. The
 * close button is looked up in the world and pressed directly, and the press is refused until the
 * ad has been up long enough. The callbacks only count into the fixture.
 */
#include <gtest/gtest.h>

#include "backends/ads/desktop_ads_service.h"
#include "platform/core/world.h"
#include "platform/ui/event_system.h"
#include "platform/ui/ui_actions.h"

namespace tb {
namespace {

struct DesktopAdsFixture : ::testing::Test {
  World world;
  // Built from the world, so it has to be declared after it.
  DesktopAdsService ads{world, {.closableAfter = 1.0f, .rewardAfter = 2.0f}};
  int loaded = 0, earned = 0, closed = 0;

  void SetUp() override { world.addSystem<EventSystem>(world); }
  void run(float seconds) {
    // The cast drops a part of a frame: 1.1 seconds gives 66 steps, just past the one-second wait.
    for (int i = 0; i < static_cast<int>(seconds * 60.0f); ++i) world.step(1 / 60.f);
  }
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
  // The ad stays on screen and can still be closed, but both counts keep the 1 from the first ad,
  // so dropping the handle silences the callbacks.
  second.reset();  // the component that asked went away
  ASSERT_TRUE(invokeButton(*closeButton()));
  EXPECT_EQ(earned, 1);
  EXPECT_EQ(closed, 1);
}

}  // namespace
}  // namespace tb
