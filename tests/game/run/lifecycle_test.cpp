// The life of a run: start, countdown, first run, scoring at the fall, the menus, the enemy and
// the hidden coin sequence.
#include "game/run/run_fixture.h"
#include "platform/core/log.h"
#include "platform/services/game_service_ids.h"
#include "run/in_game_tutorial.h"
#include "run/widgets.h"

namespace tb::testing {
namespace {

// Tests here work on the single run through the public calls of the controller and step time by
// frames, so each expectation holds only for the frame count before it. Values that the controller
// reads at scene start have to be stored before openScene() or startRun().
class LifecycleTest : public RunFixture {};

struct CoinCase {
  int stored;
  int expected;
};
// GoogleTest finds this overload by argument lookup and prints the stored amount for a failing
// case instead of raw bytes.
void PrintTo(const CoinCase& k, std::ostream* os) { *os << k.stored; }
class CoinClampTest : public RunFixture, public ::testing::WithParamInterface<CoinCase> {};

// The cap is written back to the store as well as to the controller and its label, so all three
// must agree after the first frame. A stored 10000001 becomes 10000000 in each place.
TEST_P(CoinClampTest, StoredCoinsAreCappedAtRunStart) {
  prefs().setInt("_coinAmount", GetParam().stored);
  openScene();
  EXPECT_EQ(prefs().getInt("_coinAmount"), GetParam().expected);
  EXPECT_EQ(bear().coinAmount, GetParam().expected);
  EXPECT_EQ(widgets::textOf(bear().cointext), std::to_string(GetParam().expected));
}

// The first two cases sit on either side of the cap, the third is the largest int, and 1500 shows
// that an ordinary amount is left alone.
INSTANTIATE_TEST_SUITE_P(Run, CoinClampTest,
                         ::testing::Values(CoinCase{10000001, 10000000}, CoinCase{10000000, 10000000},
                                           CoinCase{2147483647, 10000000}, CoinCase{1500, 1500}));

// Opening the scene alone counts a run: 4 becomes 5 before any fall. The two sound settings are
// not stored by this test and read 1 afterwards.
TEST_F(LifecycleTest, SceneStartSetsSoundsCountsTheRunAndShowsTheStartPoint) {
  prefs().setInt("_DieCount", 4);
  prefs().setInt("_VibrationSetting", 1);
  openScene();
  EXPECT_EQ(prefs().getInt("_DieCount"), 5);
  EXPECT_EQ(prefs().getInt("_SoundStepSetting"), 1);
  EXPECT_EQ(prefs().getInt("_SoundCoinSetting"), 1);
  EXPECT_TRUE(bear().vibration);
  EXPECT_TRUE(active("Canvas/StartPointPanel"));
  EXPECT_FALSE(active("Canvas/pausePanel"));
  // The spawn distance is random, so only its range can be checked, with both ends allowed.
  EXPECT_GE(bear().spawnEnemyRndm, bear().EnemySpawnMinMax.x);
  EXPECT_LE(bear().spawnEnemyRndm, bear().EnemySpawnMinMax.y);
  seconds(1.1f);
  EXPECT_TRUE(bear().isCompleteloading);
}

TEST_F(LifecycleTest, CountdownHoldsTheBearThenStartsTheRun) {
  prefs().setInt("_VibrationSetting", 1);
  openScene();
  bear().StartRunning(20.0f);
  EXPECT_FLOAT_EQ(bear().transform().position().z, 20.0f);
  EXPECT_TRUE(bear().dovibrateOnce);
  EXPECT_TRUE(active("Canvas/CountStart"));
  EXPECT_FALSE(active("Canvas/StartPointPanel"));
  frames(2);
  EXPECT_TRUE(active("Canvas/pausePanel"));
  // Speed given during the countdown must not move the bear, which is still at 20 m three seconds
  // later.
  bear().speedContainer = 30.0f;
  seconds(3.0f);
  EXPECT_GT(bear().startcount, 0.0f);
  EXPECT_FLOAT_EQ(bear().transform().position().z, 20.0f);
  // Counted just before the end so that the difference isolates the one vibration fired when the
  // countdown reaches zero. Two frames, 3.0 s and 0.6 s make about 3.63 s, past the 3.5 s
  // countdown.
  const int vibrations = services().vibration.count();
  seconds(0.6f);
  EXPECT_EQ(bear().startcount, 0.0f);
  EXPECT_FALSE(bear().dovibrateOnce);
  EXPECT_EQ(services().vibration.count(), vibrations + 1);
  EXPECT_GT(bear().TimeStart, 3.4f);
}

// With the first-run key at 0, StartRunning() lends one tape, marks the loan in keys::firstTape
// and opens hint 0. The countdown stays at its full 3.5 for as long as the hint is open, here 5 s.
TEST_F(LifecycleTest, FirstRunLendsATapeAndTheHintHoldsTheCountdown) {
  prefs().setInt(keys::firstRun, 0);
  openScene();
  bear().StartRunning(0.0f);
  EXPECT_EQ(prefs().getInt("_Tape"), 1);
  EXPECT_EQ(prefs().getInt(keys::firstTape), 1);
  EXPECT_TRUE(bear().AntiSlip);
  GameObject* hint = world().findByName("InGameTutorialPanel", false);
  ASSERT_NE(hint, nullptr);
  EXPECT_EQ(hint->getComponent<inGameTutorial>()->index, 0);
  EXPECT_NE(widgets::textOf(hint->find("Image/Text")->ref()).find("free TAPE"), std::string::npos);
  EXPECT_FALSE(hint->find("Image/ImageH")->activeSelf());
  seconds(5.0f);
  EXPECT_FLOAT_EQ(bear().startcount, 3.5f);

  // Closing the hint releases the countdown and stores the first run as done; 3.6 s is then enough
  // to run it out.
  hint->getComponent<inGameTutorial>()->DestroySelf();
  frames(1);
  EXPECT_EQ(prefs().getInt(keys::firstRun), 1);
  seconds(3.6f);
  EXPECT_EQ(bear().startcount, 0.0f);
}

// The hint has to be closed first, or the countdown would never end. At 499 m the tape is still
// there; at 505 m the count drops from 1 to 0, the loan mark is cleared and the slip protection
// goes with it.
TEST_F(LifecycleTest, TheFreeTapeIsTakenBackAt500mOnlyIfStillOnLoan) {
  prefs().setInt(keys::firstRun, 0);
  openScene();
  bear().StartRunning(0.0f);
  world().findByName("InGameTutorialPanel", false)->getComponent<inGameTutorial>()->DestroySelf();
  seconds(3.7f);
  moveTo(499.0f);
  frames(2);
  EXPECT_EQ(prefs().getInt("_Tape"), 1);
  moveTo(505.0f);
  frames(2);
  EXPECT_EQ(prefs().getInt("_Tape"), 0);
  EXPECT_EQ(prefs().getInt(keys::firstTape), 0);
  EXPECT_FALSE(bear().AntiSlip);
}

// Passing the same 500 m with the loan mark at 0 takes nothing, so the mark and not the tape count
// decides.
TEST_F(LifecycleTest, BoughtTapesStayAfterTheFreeOneIsTakenBack) {
  prefs().setInt("_Tape", 2);
  prefs().setInt(keys::firstTape, 0);
  startRun();
  moveTo(505.0f);
  frames(2);
  EXPECT_EQ(prefs().getInt("_Tape"), 2);
}

class FallTest : public RunFixture {
 protected:
  // slipTime is set after moveTo() because moveTo() runs a frame of its own. The fall therefore
  // starts on the first frame the test runs afterwards, which keeps the frame counts in these
  // tests exact.
  void fallAt(float metres) {
    startRun();
    moveTo(metres);
    bear().slipTime = 1;
  }
};

// The best score is the distance rounded up, 123.4 to 124, while the position is stored unrounded.
// The leaderboard report is checked two frames after the score.
TEST_F(FallTest, FallStoresBestDistanceAndPositionAndReportsWhenSignedIn) {
  services().gameServices.setSignedIn(true);
  fallAt(123.4f);
  frames(1);
  EXPECT_EQ(prefs().getInt("_newScore"), 124);
  EXPECT_FLOAT_EQ(prefs().getFloat("_DieZ"), 123.4f);
  EXPECT_FLOAT_EQ(prefs().getFloat("_DieY"), TouchControl::kGroundHeight);
  frames(2);
  EXPECT_EQ(services().gameServices.reports(GameServiceIds::leaderboard_farthest_runner), 1);
  EXPECT_TRUE(bear().anim->getBool("Die"));
  EXPECT_FALSE(active("Canvas/stepText"));
}

TEST_F(FallTest, ABetterEarlierBestStays) {
  prefs().setInt("_newScore", 900);
  fallAt(123.4f);
  frames(90);
  EXPECT_EQ(prefs().getInt("_newScore"), 900);
  EXPECT_EQ(services().gameServices.reports(GameServiceIds::leaderboard_farthest_runner), 0);  // signed out
}

// exeDie counts the frames of the fall, so frame 84 is the last without the menu and frame 85
// opens it. The position is read before the first of them and must not change.
TEST_F(FallTest, SequenceHoldsTheBearAndEndsInThePauseAt85Frames) {
  fallAt(200.0f);
  const Vec3 at = bear().transform().position();
  frames(84);
  EXPECT_FALSE(active("Canvas/BackScorePanel"));
  EXPECT_EQ(bear().transform().position(), at);
  EXPECT_EQ(services().vibration.count(), 0);  // the vibration setting is off
  frames(1);
  EXPECT_EQ(bear().exeDie, 85);
  EXPECT_TRUE(active("Canvas/BackScorePanel"));
  EXPECT_TRUE(bear().isPaused);
  EXPECT_FALSE(active("Canvas/BackScorePanel/ContinueButton"));  // fallen: no continuing
  EXPECT_TRUE(active("Canvas/RestartPanel"));
  EXPECT_EQ(widgets::textOf(bear().scoreShare), "200 m");
  EXPECT_EQ(widgets::textOf(bear().scoreShareLabel), " reached");
  bear().UnPaused();
  EXPECT_TRUE(bear().isPaused);  // a fallen bear cannot resume
}

// Each case falls at 300 m, so the distance since the last revive is 300 minus lastReviveAt.
struct ReviveCase {
  const char* name;
  float lastReviveAt;
  float reviveCount;
  bool offered;
};
void PrintTo(const ReviveCase& k, std::ostream* os) { *os << k.name; }
class ReviveOfferTest : public FallTest, public ::testing::WithParamInterface<ReviveCase> {};

// The template has to be assigned before the fall, since the offer is looked up by the template's
// name under the score panel. The 86 frames go one past the frame that opens that panel.
TEST_P(ReviveOfferTest, OfferedOnlyAfter50mAndFewerThanTwoRevives) {
  startRun();
  bear().reviveDIePrevab = world().createTemplate("ReviveOffer").ref();
  moveTo(300.0f);
  bear().lastReviveAt = GetParam().lastReviveAt;
  bear().reviveCount = GetParam().reviveCount;
  bear().slipTime = 1;
  frames(86);
  EXPECT_EQ(world().find("Canvas/BackScorePanel/panel/ReviveOffer") != nullptr, GetParam().offered);
}

// A revive at 200 m leaves 100 m and is offered again; one at 250 m leaves exactly 50 m, which is
// not enough. Two revives rule out the offer whatever the distance.
INSTANTIATE_TEST_SUITE_P(Fall, ReviveOfferTest,
                         ::testing::Values(ReviveCase{"Fresh", 0.0f, 0.0f, true},
                                           ReviveCase{"OneReviveFarBack", 200.0f, 1.0f, true},
                                           ReviveCase{"TwoRevives", 0.0f, 2.0f, false},
                                           ReviveCase{"Only50mSinceRevive", 250.0f, 1.0f, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// The counter is set before the scene opens and survives the loading. At 2 the fall shows the ad,
// reports the achievement and sets the counter back to 0, all within 20 frames and so well before
// the menu at frame 85.
TEST_F(FallTest, SecondRestartFallShowsTheInterstitialAndResetsTheCounter) {
  services().gameServices.setSignedIn(true);
  prefs().setString(keys::username, "Tester");  // no ads before the player has a name
  AdInitiator::sceneCounter(world()) = 2;
  fallAt(100.0f);
  frames(20);
  EXPECT_EQ(AdInitiator::sceneCounter(world()), 0);
  EXPECT_EQ(services().ads.shown(AdKind::Interstitial), 1);
  EXPECT_EQ(services().gameServices.reports(GameServiceIds::achievement_is_it_too_hard), 1);
}

// A counter of 1 is neither used nor reset by a fall; 90 frames cover the whole sequence.
TEST_F(FallTest, NoInterstitialOnOtherFalls) {
  AdInitiator::sceneCounter(world()) = 1;
  fallAt(100.0f);
  frames(90);
  EXPECT_EQ(services().ads.shown(AdKind::Interstitial), 0);
  EXPECT_EQ(AdInitiator::sceneCounter(world()), 1);
}

// The boost is switched on after moveTo(), so a single frame sees both it and the slip. The slip
// is wiped and the fall sequence never starts counting.
TEST_F(FallTest, BoostForgivesASlipWithoutATape) {
  startRun();
  moveTo(200.0f);
  bear().Supersonic = true;
  bear().slipTime = 1;
  frames(1);
  EXPECT_EQ(bear().slipTime, 0);
  EXPECT_EQ(bear().exeDie, 0);
}

// The second position, 550 m, is plainly inside the range; the total must still be one report
// after both stops.
TEST_F(LifecycleTest, DistanceAchievementsOncePerRunEvenAtTheEdgeOfTheirRange) {
  services().gameServices.setSignedIn(true);
  startRun();
  moveTo(599.5f);  // shows as 600
  frames(3);
  moveTo(550.0f);
  frames(3);
  EXPECT_TRUE(bear().ac1);
  EXPECT_EQ(services().gameServices.reports(GameServiceIds::achievement_500_m_not_bad), 1);
  moveTo(1101.0f);
  frames(3);
  EXPECT_FALSE(bear().ac2);
}

// moveTo() already runs the spawn frame, so 348 more leave the enemy waiting and the chase begins
// within the next two. The label matches the enemy's own run distance, 100 - 11.2 = 88.8 rounded
// up, and not the gap to the bear. Being caught arrives as a slip.
TEST_F(LifecycleTest, EnemyIsAnnouncedThenChasesAndCatchesAStandingBear) {
  startRun();
  TouchControl& c = bear();
  c.spawnEnemyRndm = 100.0f;
  moveTo(100.0f);
  EXPECT_TRUE(c.overideCamShootEnemy);
  EXPECT_TRUE(active("Enemy/AttentionBuble"));
  EXPECT_NEAR(c.enemy->transform().position().z, c.transform().position().z - 11.2f, 1e-3f);
  EXPECT_TRUE(c.isEnemyNear);
  frames(348);
  EXPECT_FALSE(c.enemyChase);
  frames(2);
  EXPECT_TRUE(c.enemyChase);
  EXPECT_EQ(c.timeShootEnemy, 500);
  frames(2);
  EXPECT_TRUE(active("Enemy/EnemyBehindText"));
  EXPECT_EQ(widgets::textOf(c.EnemyBehindText), "89m");
  // At 0.1 m a frame the enemy closes the 9 m to the catch line in about 92 frames.
  frames(95);
  EXPECT_GE(c.slipTime, 1);
}

// Pausing before a run remembers the start point, so that resuming brings its panel back. No
// pending changes means the pause has already flushed the store.
TEST_F(LifecycleTest, PauseSavesAndResumeReopensTheStartPoint) {
  openScene();
  bear().PauseGame();
  EXPECT_TRUE(bear().isPaused);
  EXPECT_TRUE(bear().inStartpoint);
  EXPECT_FALSE(active("Canvas/StartPointPanel"));
  EXPECT_TRUE(active("Canvas/MainMenuPanel"));
  EXPECT_FALSE(active("Canvas/ExitPanel"));
  EXPECT_TRUE(active("Canvas/BackScorePanel/ContinueButton"));
  EXPECT_FALSE(prefs().hasPendingChanges());
  bear().UnPaused();
  EXPECT_FALSE(bear().isPaused);
  EXPECT_TRUE(active("Canvas/StartPointPanel"));
  EXPECT_FALSE(active("Canvas/BackScorePanel"));
}

TEST_F(LifecycleTest, PauseLogsItsLine) {
  LogBook book;
  openScene();
  bear().PauseGame();
  EXPECT_EQ(book.countContaining("PAUSE CLICK"), 1);
}

// Unlike a pause at the start point, continuing a started run must not reopen that panel, and the
// animator has to be back at full speed.
TEST_F(LifecycleTest, ContinueClosesTheMenus) {
  startRun();
  bear().PauseGame();
  bear().ContinueGame();
  EXPECT_TRUE(active("Canvas/pausePanel"));
  EXPECT_FALSE(active("Canvas/RestartPanel"));
  EXPECT_FALSE(active("Canvas/StartPointPanel"));  // the run had started
  EXPECT_FLOAT_EQ(bear().anim->speed, 1.0f);
}

TEST_F(LifecycleTest, RestartReloadsTheSceneAndCountsForTheAds) {
  startRun();
  moveTo(120.0f);
  // Kept only to compare addresses. The reload replaces the controller, so this pointer must not
  // be read afterwards and bear() has to be called again.
  const TouchControl* before = &bear();
  bear().RestartGame();
  frames(2);
  EXPECT_EQ(AdInitiator::sceneCounter(world()), 1);
  EXPECT_NE(&bear(), before);
  EXPECT_FLOAT_EQ(bear().distance, 0.0f);
  EXPECT_TRUE(active("Canvas/StartPointPanel"));
}

// The delay is bracketed: no quit request after 1.4 s, one after 1.6 s.
TEST_F(LifecycleTest, ExitQuitsOneAndAHalfSecondsLater) {
  openScene();
  bear().ExitGame();
  seconds(1.4f);
  EXPECT_FALSE(world().quitRequested());
  seconds(0.2f);
  EXPECT_TRUE(world().quitRequested());
}

// Twenty presses of the first button arm the second, and ten of the second then add 10000 coins, 5
// to 10005, and zero the counter. The best score survives those twenty presses but is erased
// within forty in a row.
TEST_F(LifecycleTest, HiddenSequenceGrantsCoinsAndTheFirstButtonAloneErasesTheBest) {
  prefs().setInt("_coinAmount", 5);
  prefs().setInt("_newScore", 77);
  openScene();
  TouchControl& c = bear();
  for (int i = 0; i < 19; ++i) c.addCoinyoo();
  c.addCoinyoo2();  // below 20: ignored
  EXPECT_EQ(c.tocyoo, 19);
  c.addCoinyoo();
  for (int i = 0; i < 10; ++i) c.addCoinyoo2();
  EXPECT_EQ(prefs().getInt("_coinAmount"), 10005);
  EXPECT_EQ(c.tocyoo, 0);
  EXPECT_EQ(widgets::textOf(c.cointext), "10005");
  EXPECT_EQ(prefs().getInt("_newScore"), 77);
  for (int i = 0; i < 40; ++i) c.addCoinyoo();
  EXPECT_EQ(prefs().getInt("_newScore"), 0);
}

// The touch is only queued here and takes effect in the next frame, where it resets the counter
// and shows the left finger icon.
TEST_F(LifecycleTest, ATouchDuringPlayClearsTheHiddenCounter) {
  startRun();
  bear().tocyoo = 25;
  world().input().queueTouchDown(1, {100.0f, 600.0f});
  frames(1);
  EXPECT_EQ(bear().tocyoo, 0);
  EXPECT_TRUE(active("Canvas/FingerLeftIcon"));
}

TEST_F(LifecycleTest, ServiceScreensNeedSignIn) {
  LogBook book;
  // Marks the leaderboard hint as dismissed, so that ShowLeaderboards() goes on to the sign-in
  // check instead of opening the hint.
  prefs().setInt("_showTutLead", 1);
  openScene();
  bear().ShowLeaderboards();
  bear().ShowAchievements();
  EXPECT_EQ(book.countContaining("Cannot show leaderboard: not authenticated"), 1);
  EXPECT_EQ(book.countContaining("Cannot show Achievements, not logged in"), 1);
  services().gameServices.setSignedIn(true);
  bear().ShowLeaderboards();
  bear().ShowAchievements();
  frames(1);
  EXPECT_EQ(services().gameServices.screensShown(GameServicesScreen::Leaderboards), 1);
  EXPECT_EQ(services().gameServices.screensShown(GameServicesScreen::Achievements), 1);
}

// The hint comes first and gives way to the leaderboard panel by itself within 3.1 s. Only
// DontShowTutLead() stores the flag that skips it.
TEST_F(LifecycleTest, LeaderboardHintShowsOnceUntilDismissed) {
  openScene();
  bear().ShowLeaderboards();
  EXPECT_TRUE(active("Canvas/leadTutPanel"));
  EXPECT_FALSE(active("Canvas/leaderPanel"));
  seconds(3.1f);
  EXPECT_FALSE(active("Canvas/leadTutPanel"));
  EXPECT_TRUE(active("Canvas/leaderPanel"));
  bear().DontShowTutLead();
  EXPECT_EQ(prefs().getInt("_showTutLead"), 1);
}

// The purchase is imitated by writing the store while the shop is open. CloseShop() has to read
// the counts again, or the running controller would keep its old state.
TEST_F(LifecycleTest, ShopClosingAppliesWhatWasBought) {
  startRun();
  bear().OpenShop();
  EXPECT_TRUE(active("Canvas/ShopCanvas"));
  prefs().setInt("_Vitamin", 3);
  bear().CloseShop();
  EXPECT_FALSE(active("Canvas/ShopCanvas"));
  EXPECT_TRUE(bear().Vitamin);
  EXPECT_EQ(widgets::textOf(bear().VitaminCount), "3");
}

}  // namespace
}  // namespace tb::testing
