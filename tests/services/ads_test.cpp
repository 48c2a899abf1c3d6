/*
 * Tests the recording ad service through a main-thread queue that the tests drain by hand.
 * Loading, showing and finishing an ad are direct calls, but their events reach the handlers at a
 * later drain, so the checks before and after each drain pin down when something happens. The
 * finish call plays the part of the viewer: true for watching to the end, false for skipping.
 * Later tests cover handles, banners and a service that go away while events are still waiting.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "platform/services/recording_ads_service.h"

namespace tb::test {
namespace {

// Collects the events of one ad in the order they arrive.
struct EventLog {
  std::vector<std::string> seen;
  // The handlers are given by position: loaded, failed, earned, closed. They capture this log, so
  // it must outlive their delivery.
  RewardedEvents rewarded() {
    return {[this] { seen.push_back("loaded"); }, [this](const std::string&) { seen.push_back("failed"); },
            [this] { seen.push_back("earned"); }, [this] { seen.push_back("closed"); }};
  }
  InterstitialEvents interstitial() {
    return {[this] { seen.push_back("loaded"); }, [this](const std::string&) { seen.push_back("failed"); },
            [this] { seen.push_back("closed"); }};
  }
};

using Seen = std::vector<std::string>;

class RecordingAds : public ::testing::Test {
 protected:
  // The queue comes first because the service is built from it, and members are constructed in the
  // order they are declared.
  MainThreadQueue queue;
  RecordingAdsService ads{queue};
  EventLog log;
};

TEST_F(RecordingAds, ARewardedVideoLoadsShowsAndReportsOnlyAfterItIsFinished) {
  auto video = ads.loadRewarded("unit", log.rewarded());
  EXPECT_FALSE(video->isLoaded()) << "loading takes until the next drain";
  // A show before loading finishes is refused and leaves no trace; the count of 1 further down
  // confirms that it wasn't recorded.
  EXPECT_FALSE(video->show());
  queue.drain();
  ASSERT_TRUE(video->isLoaded());

  ASSERT_TRUE(video->show());
  EXPECT_EQ(ads.shown(AdKind::Rewarded), 1);
  EXPECT_EQ(ads.onScreen(), AdKind::Rewarded);
  queue.drain();
  EXPECT_EQ(log.seen, (Seen{"loaded"})) << "no reward while the video is still on screen";

  ASSERT_TRUE(ads.finish(true));
  EXPECT_EQ(log.seen, (Seen{"loaded"})) << "events come on the main thread, at the drain";
  queue.drain();
  // The reward comes before the close, so a closed handler can already know whether the video
  // paid.
  EXPECT_EQ(log.seen, (Seen{"loaded", "earned", "closed"}));
  EXPECT_FALSE(ads.finish(true)) << "nothing is on screen any more";

  EXPECT_FALSE(video->isLoaded());
  EXPECT_FALSE(video->show()) << "an ad shows once";
  EXPECT_EQ(ads.shown(AdKind::Rewarded), 1);
}

TEST_F(RecordingAds, ASkippedVideoClosesWithoutPaying) {
  auto video = ads.loadRewarded("unit", log.rewarded());
  queue.drain();
  ASSERT_TRUE(video->show());
  ads.finish(false);
  queue.drain();
  EXPECT_EQ(log.seen, (Seen{"loaded", "closed"}));
}

TEST_F(RecordingAds, WithoutFillNothingLoadsNothingShowsAndTheFailureIsReported) {
  ads.setFill(false);
  auto interstitial = ads.loadInterstitial("unit", log.interstitial());
  auto video = ads.loadRewarded("unit", log.rewarded());
  ads.requestBanner("unit");
  queue.drain();
  // Both full-screen ads write to the same log, hence two failures. The banner has no handlers
  // here, so its failure shows up just in the visibility and the counts.
  EXPECT_EQ(log.seen, (Seen{"failed", "failed"}));
  EXPECT_FALSE(interstitial->show());
  EXPECT_FALSE(video->show());
  EXPECT_FALSE(ads.finish(true));
  EXPECT_FALSE(ads.bannerVisible());
  for (AdKind kind : {AdKind::Banner, AdKind::Interstitial, AdKind::Rewarded}) EXPECT_EQ(ads.shown(kind), 0);

  ads.setFill(true);
  EXPECT_FALSE(video->isLoaded()) << "a failed load stays failed; the game loads again";
}

// Two loaded ads compete for the screen. The refused one must keep its loaded state and be able to
// show once the first has closed.
TEST_F(RecordingAds, OnlyOneFullScreenAdIsOnScreenAtATime) {
  auto interstitial = ads.loadInterstitial("unit", log.interstitial());
  auto video = ads.loadRewarded("unit", log.rewarded());
  queue.drain();
  ASSERT_TRUE(interstitial->show());
  EXPECT_FALSE(video->show());
  EXPECT_TRUE(video->isLoaded()) << "the refused ad stays ready";
  ads.finish(true);
  queue.drain();
  // The two loads come first, then the close. There is no "earned" although finish was told true,
  // because the interstitial has no such event.
  EXPECT_EQ(log.seen, (Seen{"loaded", "loaded", "closed"})) << "an interstitial pays nothing";
  EXPECT_TRUE(video->show());
}

// Destroys the handle at two moments: after finish, with the closing events still queued, and
// before the load has been delivered. The log must stay at the one "loaded" from the first video.
TEST_F(RecordingAds, ADestroyedAdIsNeverCalledBack) {
  auto video = ads.loadRewarded("unit", log.rewarded());
  queue.drain();
  ASSERT_TRUE(video->show());
  ads.finish(true);
  video.reset();  // the component went away before the events were delivered
  queue.drain();
  EXPECT_EQ(log.seen, (Seen{"loaded"}));

  auto pending = ads.loadRewarded("unit", log.rewarded());
  pending.reset();
  queue.drain();
  EXPECT_EQ(log.seen, (Seen{"loaded"}));
}

// The game loads the next video from the closed event, replacing the handle being called back.
TEST_F(RecordingAds, AClosedHandlerMayReplaceItsOwnAd) {
  std::unique_ptr<FullScreenAd> video;
  int closes = 0;
  RewardedEvents events;
  events.onClosed = [&] {
    ++closes;
    // Assigning here destroys the ad whose handler is running. The new ad gets no handlers, so
    // closes can't go past 1 through it.
    video = ads.loadRewarded("unit", {});
  };
  video = ads.loadRewarded("unit", events);
  queue.drain();
  ASSERT_TRUE(video->show());
  ads.finish(false);
  queue.drain();
  EXPECT_EQ(closes, 1);
  // The replacement's load was requested in the middle of the previous drain, so one more drain
  // lets it finish.
  queue.drain();
  EXPECT_TRUE(video->isLoaded());
}

TEST_F(RecordingAds, TheBannerCountsEachTimeItAppears) {
  ads.requestBanner("unit");
  EXPECT_FALSE(ads.bannerVisible());
  queue.drain();
  EXPECT_TRUE(ads.bannerVisible());
  EXPECT_EQ(ads.shown(AdKind::Banner), 1);
  ads.hideBanner();
  ads.showBanner();
  // The banner is already visible, so this second call adds nothing: one appearance after loading
  // plus one after the hide makes 2.
  ads.showBanner();
  EXPECT_EQ(ads.shown(AdKind::Banner), 2);

  // Destroyed while the next one loads: it never appears.
  ads.requestBanner("unit");
  // The banner is removed before its load is delivered, so the drain must not bring it back and
  // the count stays at 2.
  ads.destroyBanner();
  queue.drain();
  EXPECT_FALSE(ads.bannerVisible());
  EXPECT_EQ(ads.shown(AdKind::Banner), 2);

  // Hidden while loading: it loads but stays hidden until shown.
  ads.requestBanner("unit");
  ads.hideBanner();
  queue.drain();
  EXPECT_EQ(ads.shown(AdKind::Banner), 2);
  // The load finished while hidden and left the count at 2; this is the moment the banner appears,
  // which makes 3.
  ads.showBanner();
  EXPECT_EQ(ads.shown(AdKind::Banner), 3);
}

// The queue and the handle outlive the service, which ends with the inner block while an
// initialize callback and a load are still queued. Draining afterwards must reach neither handler.
TEST(RecordingAdsLifetime, EventsStillQueuedWhenTheServiceGoesAreDropped) {
  MainThreadQueue queue;
  bool called = false;
  std::unique_ptr<FullScreenAd> video;
  {
    RecordingAdsService ads(queue);
    ads.initialize([&] { called = true; });
    video = ads.loadRewarded("unit", {[&] { called = true; }, {}, {}, {}});
  }
  queue.drain();
  EXPECT_FALSE(called);
  EXPECT_FALSE(video->show()) << "a handle outliving the service shows nothing";
}

}  // namespace
}  // namespace tb::test
