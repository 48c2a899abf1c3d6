// The ad placements of AdsScripts: when the ads start, the free-coins video and its lock, the
// one interstitial of a launch, the exit through it, and the menu pacing.
#include "game/rewards/rewards_fixture.h"

namespace tb::testing {
namespace {

using AdPlacementsTest = RewardsFixture;

TEST_F(AdPlacementsTest, NothingIsRequestedBeforeThePlayerHasAName) {
  LogBook logs;
  // The fixture has already stored a name, so it is blanked before the scene opens and the ads
  // could start.
  prefs().setString(keys::username, "");
  open();
  frames(30);
  EXPECT_FALSE(services().ads.initialized());
  EXPECT_EQ(shown(AdKind::Banner), 0);
  EXPECT_FALSE(ads().loadStart);
  // Nothing is called here to start the ads: AdsScripts picks up the new name by itself within the
  // next frames.
  prefs().setString(keys::username, "Tester");
  frames(3);
  EXPECT_TRUE(services().ads.initialized());
  EXPECT_EQ(shown(AdKind::Banner), 1);
  EXPECT_EQ(logs.countContaining("ADS START"), 1);
}

// The lock has two lengths. The press alone starts one of about 100 s, read as 01:39 a frame
// later, and an earned reward raises it to 200 s.
TEST_F(AdPlacementsTest, FreeCoinsPayFiftyThenLockForTwoHundredSeconds) {
  open();
  const std::string button = "Canvas/FreeCoins/RewardButton";
  EXPECT_EQ(text("Canvas/FreeCoins/Price"), "+50");
  EXPECT_FALSE(active(button + "/Text"));
  ASSERT_TRUE(invokeButton(object(button)));
  EXPECT_EQ(shown(AdKind::Rewarded), 1);
  frames(1);
  EXPECT_TRUE(active(button + "/Text"));
  EXPECT_EQ(text(button + "/Text"), "01:39");

  // A second press while "mm:ss" shows does nothing, even past the disabled button.
  EXPECT_FALSE(invokeButton(object(button)));
  // Calls the handler directly, so the lock itself has to refuse and not just the disabled button.
  ads().UserChoseToWatchAd();
  EXPECT_EQ(shown(AdKind::Rewarded), 1);

  finishAd(true);
  frames(2);
  EXPECT_EQ(coins(), 50);
  EXPECT_NEAR(ads().wtim, 200.0f, 0.1f);
  // The text drops fractions, so with less than a second left it reads 00:00 while the lock still
  // holds; the next 1.5 s end it.
  seconds(199.0f);
  EXPECT_TRUE(active(button + "/Text"));
  EXPECT_EQ(text(button + "/Text"), "00:00");
  seconds(1.5f);
  EXPECT_FALSE(active(button + "/Text"));
  EXPECT_EQ(uiInteractable(object(button)), true);
  EXPECT_TRUE(invokeButton(object(button)));
  EXPECT_EQ(shown(AdKind::Rewarded), 2);
}

TEST_F(AdPlacementsTest, AClosedVideoWithoutRewardPaysNothingAndTheNextOneLoads) {
  open();
  ASSERT_TRUE(invokeButton(object("Canvas/FreeCoins/RewardButton")));
  finishAd(false);
  frames(2);
  EXPECT_EQ(coins(), 0);
  // Without a reward only the lock from the press applies, so 101 s is enough where a paid video
  // would need 200 s.
  seconds(101.0f);
  EXPECT_TRUE(invokeButton(object("Canvas/FreeCoins/RewardButton")));
  EXPECT_EQ(shown(AdKind::Rewarded), 2);
}

TEST_F(AdPlacementsTest, OneInterstitialPerLaunchThenExitQuitsAtOnce) {
  open();
  ads().ShowInterstitialAd();
  frames(1);
  EXPECT_EQ(shown(AdKind::Interstitial), 1);
  finishAd(false);
  // Both spellings of the method are tried, since either one could otherwise show a second
  // interstitial.
  ads().ShowInterstitialAd();
  ads().showInterstitialAd();
  frames(30);
  EXPECT_EQ(shown(AdKind::Interstitial), 1);
  EXPECT_FALSE(world().quitRequested());
  // No frame runs between this call and the check: with the interstitial already used up, the quit
  // request must come from the call itself.
  ads().ExitGame();
  EXPECT_TRUE(world().quitRequested()) << "nothing left to wait for";
}

TEST_F(AdPlacementsTest, ExitQuitsWhenTheInterstitialCloses) {
  open();
  ads().ExitGame();
  frames(1);
  EXPECT_EQ(shown(AdKind::Interstitial), 1);
  // The quit request waits while the interstitial is on screen and comes only once it is closed.
  EXPECT_FALSE(world().quitRequested());
  finishAd(false);
  EXPECT_TRUE(world().quitRequested());
}

TEST_F(AdPlacementsTest, ExitWhileTheInterstitialLoadsQuitsAtOnceWhenItsLoadFails) {
  services().ads.setFill(false);
  // The load takes one second of the world's own time. Ten frames are about 0.17 s, so the exit is
  // still waiting then, and the further second lets the load fail.
  services().ads.setLoadDelay(1.0, [this] { return world().time().realtimeSinceStartup; });
  open();
  ads().ExitGame();
  frames(10);
  EXPECT_FALSE(world().quitRequested()) << "still loading";
  seconds(1.0f);
  EXPECT_TRUE(world().quitRequested());
  EXPECT_EQ(shown(AdKind::Interstitial), 0);
}

TEST_F(AdPlacementsTest, TheMenuButtonShowsTheInterstitialEveryThirdTime) {
  open();
  ads().MainMenu();
  ads().MainMenu();
  frames(2);
  EXPECT_EQ(shown(AdKind::Interstitial), 0);
  // The counter climbs to 2 without an ad; the third press shows one and puts it back to 0.
  EXPECT_EQ(AdInitiator::sceneCounter(world()), 2);
  ads().MainMenu();
  frames(2);
  EXPECT_EQ(shown(AdKind::Interstitial), 1);
  EXPECT_EQ(AdInitiator::sceneCounter(world()), 0);
}

TEST_F(AdPlacementsTest, OneInstanceLivesOnAndTakesEachSceneFreeCoinsButton) {
  open();
  // The address is kept to prove that the same object survives two scene loads, though both scenes
  // build the ads objects again.
  AdsScripts* first = &ads();
  world().loadScene(kElsewhere);
  world().applyPending();
  frames(2);
  world().loadScene(kMenu);
  world().applyPending();
  frames(2);
  EXPECT_EQ(&ads(), first);
  EXPECT_EQ(world().findObjectsOfType<AdsScripts>(true).size(), 1u);
  // This button was built by the second load of the menu, so the surviving instance must have
  // taken it over from the first one.
  EXPECT_TRUE(invokeButton(object("Canvas/FreeCoins/RewardButton")));
  EXPECT_EQ(shown(AdKind::Rewarded), 1);
  EXPECT_EQ(shown(AdKind::Interstitial), 0);
  EXPECT_EQ(services().ads.shown(AdKind::Banner), 1) << "the ads start once per launch";
}

TEST_F(AdPlacementsTest, PublishedAppPicksTheGameOwnUnitsOrTheTestUnits) {
  AdUnitSettings units;
  units.rewarded = {"own-rewarded", "test-rewarded"};
  world().provide<AdUnitSettings>(&units);
  open();
  // The first name of the pair is the game's own unit, the second the test unit; PublishedApp
  // chooses between them at the time of the call.
  EXPECT_EQ(adUnit(world(), AdKind::Rewarded), "own-rewarded");
  ads().PublishedApp = false;
  EXPECT_EQ(adUnit(world(), AdKind::Rewarded), "test-rewarded");
}

}  // namespace
}  // namespace tb::testing
