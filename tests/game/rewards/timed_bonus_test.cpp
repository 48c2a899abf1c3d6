// The bonus chest (countdown, claim, two-step reward panel, reminders, double-up) and the
// more-coins video with its lock across scenes and restarts.
#include <set>

#include "game/rewards/rewards_fixture.h"
#include "platform/ui/image.h"
#include "rewards/bonus_time.h"
#include "rewards/more_coin.h"
#include "rewards/reward_curve.h"
#include "scenes/rewards/rewards_tuning.h"

namespace tb::testing {
namespace {

// Plays through the timed coin rewards on the small menu: the bonus chest, the curve behind its
// amounts, and the more-coins video with its lock. Remaining times and claim or lock flags live in
// the preferences, so tests store them before open() builds the menu and read them back
// afterwards. A chest claim first resets the countdown and shows the panel, then pays about two
// seconds later, and only after that can the double-up video be asked for. Coins, panel texts,
// scheduled reminders and shown ads are the evidence.
class TimedBonusTest : public RewardsFixture {
 protected:
  const std::string claim = "Canvas/BonusChest/ClaimButton";
  const std::string panel = "Canvas/PanelReward";

  BonusTime& chest() { return *object("Canvas/BonusChest").getComponent<BonusTime>(); }
  // The claim flag alone makes the chest ready, whatever time is stored. The 1.1 s lets the chest
  // pass its first one-second update.
  void openWithChestReady() {
    prefs().setInt(keys::bonusClaim, 1);
    open();
    seconds(1.1f);
  }
  const RecordingNotificationService& reminders() { return services().notifications; }
};

TEST_F(TimedBonusTest, TheChestCountsDownOnlyWhileShownAndFromTheStoredTime) {
  prefs().setFloat(keys::bonusTime, 65.0f);
  open();
  seconds(1.1f);
  // Two opening frames and 1.1 s take about 1.13 s off 65, leaving 63.87. The text drops the
  // fraction, hence 63 s, or 01:03.
  EXPECT_EQ(text(claim + "/TimeText"), "01:03");
  world().loadScene(kElsewhere);
  world().applyPending();
  seconds(30.0f);
  EXPECT_NEAR(prefs().getFloat(keys::bonusTime), 63.9f, 0.2f) << "no chest, no countdown";
  open();
  // About 63.9 s were left, so 64.5 s carries the countdown past zero with roughly half a second
  // to spare.
  seconds(64.5f);
  EXPECT_EQ(text(claim + "/TimeText"), "Claim");
  EXPECT_EQ(prefs().getInt(keys::bonusClaim), 1);
  EXPECT_EQ(object("Canvas/BonusChest/chest").getComponent<Image>()->sprite, scenes::rewards::kChestOpenSprite);
}

// The chest shows its state as soon as the menu opens, not only after its first second.
TEST_F(TimedBonusTest, TheChestShowsItsStateFromTheFirstFrames) {
  struct Case {
    float stored;
    int claimed;
    const char* text;
    std::string_view sprite;
  };
  // The extra half second in 65.5 absorbs the two opening frames, so the text still reads 01:05;
  // from 65.0 it would already be 01:04. The last case has both 100 s left and the claim flag set,
  // and the flag wins.
  for (const Case& c : {Case{65.5f, 0, "01:05", scenes::rewards::kChestClosedSprite},
                        Case{0.0f, 0, "Claim", scenes::rewards::kChestOpenSprite},
                        Case{100.0f, 1, "Claim", scenes::rewards::kChestOpenSprite}}) {
    SCOPED_TRACE(c.text);
    prefs().setFloat(keys::bonusTime, c.stored);
    prefs().setInt(keys::bonusClaim, c.claimed);
    open();
    EXPECT_EQ(text(claim + "/TimeText"), c.text);
    EXPECT_EQ(object("Canvas/BonusChest/chest").getComponent<Image>()->sprite, c.sprite);
    // Leaves the menu before the next case stores its values, so no chest is still counting down
    // in the same preference.
    world().loadScene(kElsewhere);
    world().applyPending();
  }
}

TEST_F(TimedBonusTest, PressingAClosedChestDoesNothing) {
  prefs().setFloat(keys::bonusTime, 100.0f);
  open();
  seconds(1.1f);
  // The button itself accepts the press; it is the chest that declines to act on it.
  EXPECT_TRUE(invokeButton(object(claim)));
  // 2.5 s is longer than a claim needs to pay, so a late payment would show up here.
  frames(150);
  EXPECT_FALSE(active(panel));
  EXPECT_EQ(coins(), 0);
  EXPECT_EQ(reminders().scheduled().size(), 0u);
  // The countdown goes on from the stored 100 instead of jumping to the 300 that a claim sets.
  EXPECT_NEAR(prefs().getFloat(keys::bonusTime), 97.5f, 1.1f);
}

TEST_F(TimedBonusTest, AClaimShowsTheAmountAfterAPauseThenPaysItAndRestartsTheCountdown) {
  openWithChestReady();
  ASSERT_TRUE(invokeButton(object(claim)));
  ASSERT_TRUE(active(panel));
  EXPECT_EQ(text(panel + "/Text Info"), "Got         Coins");
  EXPECT_FALSE(active(panel + "/ButtonX2"));
  EXPECT_FALSE(active(panel + "/Button Close"));
  // The countdown restarts at the press, before any coins are paid, so the chest is already closed
  // during the pause.
  EXPECT_EQ(prefs().getFloat(keys::bonusTime), 300.0f);
  EXPECT_EQ(prefs().getInt(keys::bonusClaim), 0);
  // The payment is bracketed: nothing at 1.45 s after the press, everything by 2.05 s.
  seconds(1.45f);
  EXPECT_EQ(text(panel + "/Text Info"), "Got         Coins");
  EXPECT_EQ(coins(), 0);
  seconds(0.6f);
  const int paid = chest().getCoin;
  EXPECT_EQ(text(panel + "/Text Info"), "Got " + std::to_string(paid) + " Coins");
  EXPECT_EQ(coins(), paid);
  // The amount varies by draw, so it is taken from the chest and checked for range and step: 100,
  // 200 and so on up to 1000.
  EXPECT_TRUE(paid >= 100 && paid <= 1000 && paid % 100 == 0) << paid;
  EXPECT_TRUE(active(panel + "/ButtonX2"));
  EXPECT_FALSE(active(panel + "/Text Info2"));
  ASSERT_TRUE(invokeButton(object(panel + "/Button Close")));
  frames(1);
  EXPECT_FALSE(active(panel));
}

TEST_F(TimedBonusTest, TheWelcomeClaimPaysExactlyFiveHundred) {
  openWithChestReady();
  // Set after opening and before the press. The claim uses the flag up, so the one after it draws
  // its amount as usual.
  chest().welcomBonus = true;
  ASSERT_TRUE(invokeButton(object(claim)));
  seconds(2.1f);
  EXPECT_EQ(coins(), 500);
  EXPECT_FALSE(chest().welcomBonus);
}

TEST_F(TimedBonusTest, AClaimSchedulesTwoRemindersAndTheNextClaimReplacesThem) {
  openWithChestReady();
  ASSERT_TRUE(invokeButton(object(claim)));
  ASSERT_EQ(reminders().scheduled().size(), 2u);
  const LocalNotification first = reminders().scheduled()[0];
  const LocalNotification second = reminders().scheduled()[1];
  EXPECT_EQ(first.title, "Hey..Tester");
  EXPECT_EQ(first.text, "Your bear is missing you");
  EXPECT_EQ(second.title, "Hey..Tester");
  EXPECT_EQ(second.text, "Your bear want to see you");
  // Delays are whole hours, in seconds. The first is at most 23 h (82800) and the second at least
  // 30 h (108000), so they stay at least 7 h apart and in order.
  EXPECT_EQ(first.delaySeconds % 3600, 0);
  EXPECT_GE(first.delaySeconds, 1 * 3600);
  EXPECT_LE(first.delaySeconds, 23 * 3600);
  EXPECT_GE(second.delaySeconds, 30 * 3600);
  EXPECT_LE(second.delaySeconds, 47 * 3600);
  EXPECT_EQ(first.ticker, "Ticker");
  EXPECT_EQ(first.largeIcon, "app_icon");

  seconds(2.1f);
  // Makes the chest ready at once instead of waiting out the 300 s countdown.
  prefs().setInt(keys::bonusClaim, 1);
  ASSERT_TRUE(invokeButton(object(claim)));
  EXPECT_EQ(reminders().countContaining("missing you"), 1) << "cancel-all came first";
  EXPECT_EQ(reminders().countContaining("want to see you"), 1);
}

TEST_F(TimedBonusTest, TheDoubleUpVideoPaysTheAmountAgain) {
  openWithChestReady();
  ASSERT_TRUE(invokeButton(object(claim)));
  seconds(2.1f);
  const int paid = chest().getCoin;
  ASSERT_TRUE(invokeButton(object(panel + "/ButtonX2")));
  EXPECT_EQ(text(panel + "/Text Info"), "wait ad");
  EXPECT_FALSE(active(panel + "/ButtonX2"));
  frames(2);
  EXPECT_EQ(shown(AdKind::Rewarded), 1);
  finishAd(true);
  frames(1);
  // The claim had already paid once and the video adds the same amount: a draw of 300 ends at 600.
  EXPECT_EQ(coins(), 2 * paid);
  EXPECT_FALSE(active(panel));
}

TEST_F(TimedBonusTest, ADoubleUpVideoThatCannotLoadGivesThePanelBack) {
  openWithChestReady();
  ASSERT_TRUE(invokeButton(object(claim)));
  seconds(2.1f);
  // Turned off only after the claim has paid, so the failure falls on the double-up video alone.
  services().ads.setFill(false);
  ASSERT_TRUE(invokeButton(object(panel + "/ButtonX2")));
  frames(3);
  EXPECT_TRUE(active(panel + "/ButtonX2"));
  EXPECT_EQ(text(panel + "/Text Info"), "Got " + std::to_string(chest().getCoin) + " Coins");
  EXPECT_FALSE(chest().pendingAd());
}

TEST(ChestCurveTest, EveryDrawPaysBetweenOneHundredAndOneThousandCoins) {
  std::set<int> amounts;
  // The curve is rounded to a whole number before the multiplication, so amounts are full
  // hundreds: 1 gives 100 and 10 gives 1000. The set is sorted, which puts the extremes at its two
  // ends.
  for (int draw = 0; draw < 100; ++draw)
    amounts.insert(roundHalfToEven(evaluateCurve(scenes::rewards::kChestCurve, static_cast<float>(draw))) * 100);
  EXPECT_EQ(*amounts.begin(), 100);
  EXPECT_EQ(*amounts.rbegin(), 1000);
  // Ties go to the even neighbour, so 2.5 goes down to 2 while 3.5 goes up to 4.
  EXPECT_EQ(roundHalfToEven(2.5f), 2);
  EXPECT_EQ(roundHalfToEven(3.5f), 4);
}

class MoreCoinTest : public RewardsFixture {
 protected:
  const std::string button = "Canvas/MoreCoin/RewardButton";
  // Looked up anew on each call, because a scene change or restart builds another object and a
  // kept reference would be stale.
  MoreCoin& more() { return *object("Canvas/MoreCoin").getComponent<MoreCoin>(); }
};

TEST_F(MoreCoinTest, TheRewardPaysFiveHundredAndTheLockSurvivesASceneChangeAndARestart) {
  open();
  EXPECT_FALSE(active(button + "/CountText"));
  ASSERT_TRUE(invokeButton(object(button)));
  EXPECT_EQ(text(button + "/CountText"), "wait ad");
  EXPECT_EQ(uiInteractable(object(button)), false);
  frames(2);
  EXPECT_EQ(shown(AdKind::Rewarded), 1);
  finishAd(true);
  EXPECT_EQ(coins(), 500);
  EXPECT_EQ(text("Canvas/DetailPanel/Panel/UiTitle"), "congratulations");
  EXPECT_EQ(text("Canvas/DetailPanel/Panel/UiDescription"), "You get a bonus coin from watching advertisements. +500");
  ASSERT_TRUE(invokeButton(object("Canvas/DetailPanel/Panel/ButtonClose")));
  frames(2);
  EXPECT_FALSE(active("Canvas/DetailPanel"));
  // The lock starts at 200 s. The few frames since the reward leave just under that, shown as 199
  // s, or 03:19.
  EXPECT_EQ(text(button + "/CountText"), "03:19");
  EXPECT_EQ(prefs().getInt(keys::adsLoaded), 1);

  world().loadScene(kElsewhere);
  world().applyPending();
  seconds(50.0f);
  // Unlike the chest's countdown, this one runs without its button: 200 less the 50 s spent here.
  EXPECT_NEAR(prefs().getFloat(keys::moreCoin), 150.0f, 0.5f) << "the timer counts in every scene";
  open();
  EXPECT_EQ(uiInteractable(object(button)), false);
  EXPECT_NEAR(more().wtim, 150.0f, 0.5f);

  restartGame();
  EXPECT_TRUE(more().waitAds);
  EXPECT_NEAR(more().wtim, 150.0f, 0.5f);
  // A locked button refuses the press outright, where the closed chest accepts it and does
  // nothing.
  EXPECT_FALSE(invokeButton(object(button)));
  seconds(150.5f);
  EXPECT_EQ(uiInteractable(object(button)), true);
  EXPECT_TRUE(active(button + "/ExtraCoin"));
  EXPECT_EQ(prefs().getInt(keys::adsLoaded), 0);
  // The end of the lock frees the button but pays nothing more.
  EXPECT_EQ(coins(), 500);
}

TEST_F(MoreCoinTest, AVideoThatCannotLoadFreesTheButtonAgain) {
  // Set before the menu opens, so the first loads fail as well.
  services().ads.setFill(false);
  open();
  ASSERT_TRUE(invokeButton(object(button)));
  frames(3);
  EXPECT_EQ(uiInteractable(object(button)), true);
  EXPECT_FALSE(active(button + "/CountText"));
  EXPECT_FALSE(more().pendingAd());
  EXPECT_EQ(coins(), 0);
}

}  // namespace
}  // namespace tb::testing
