// The local player's coins in a battle: a stake is taken once and only with the coins for it,
// comes back once while its race has not started, and a race pays at most once.
#include "battle/room/stake_ledger.h"

#include <gtest/gtest.h>

#include "platform/prefs/preferences_store.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"

namespace tb {
namespace {

// Drives a StakeLedger against a profile that starts with 300 coins, checking both what each call
// returns and what the balance becomes. A stake goes through place, then either refund, which
// gives it back, or commit, after which only payOut brings coins in; nextRace makes the ledger
// ready for another round. The store is declared before the profile because the profile takes its
// address and members are built in that order.
struct StakeLedgerTest : ::testing::Test {
  PreferencesStore store = PreferencesStore::inMemory();
  Profile profile{&store, "ann"};
  StakeLedger ledger;
  int coins() const { return profile.userInt(suffix::coinAmount); }
  void SetUp() override { profile.setUserInt(suffix::coinAmount, 300); }
};

TEST_F(StakeLedgerTest, AStakeIsTakenOnceAndReturnedOnce) {
  EXPECT_FALSE(ledger.place(profile, 301)) << "not with 300 coins";
  EXPECT_EQ(coins(), 300);
  ASSERT_TRUE(ledger.place(profile, 300)) << "exactly enough";
  EXPECT_EQ(coins(), 0);
  EXPECT_FALSE(ledger.place(profile, 300)) << "a repeated ready takes nothing more";
  EXPECT_EQ(ledger.refund(profile), 300);
  EXPECT_EQ(ledger.refund(profile), 0) << "a repeated un-ready (or a late echo) returns nothing more";
  EXPECT_EQ(coins(), 300);
  ASSERT_TRUE(ledger.place(profile, 100)) << "ready again after taking it back";
  EXPECT_EQ(coins(), 200);
}

TEST_F(StakeLedgerTest, AStartedRaceKeepsTheStakeAndPaysOnce) {
  ASSERT_TRUE(ledger.place(profile, 100));
  ledger.commit();
  EXPECT_EQ(ledger.refund(profile), 0) << "the stake is in the pot";
  EXPECT_FALSE(ledger.place(profile, 100)) << "no second stake in a running race";
  // 300 coins less the stake of 100 leave 200, and the pay-out of 400 makes 600; the second call
  // adds nothing.
  EXPECT_EQ(ledger.payOut(profile, 400), 400);
  EXPECT_EQ(ledger.payOut(profile, 400), 0) << "the winner's pot and the leavers' pot are one pay-out";
  EXPECT_EQ(coins(), 600);

  EXPECT_EQ(ledger.nextRace(profile), 0) << "a rematch returns nothing of a race that ran";
  ASSERT_TRUE(ledger.place(profile, 100));
  // No commit came after this place, so the 100 is still refundable: 600 goes to 500 and back to
  // 600.
  EXPECT_EQ(ledger.nextRace(profile), 100) << "a restart before the race ran returns the stake";
  EXPECT_EQ(coins(), 600);
  // A pay-out of 0 must not use up the one pay-out of the race, or the 50 below would be lost.
  EXPECT_EQ(ledger.payOut(profile, 0), 0) << "nothing to pay is no pay-out";
  EXPECT_EQ(ledger.payOut(profile, 50), 50);
}

TEST_F(StakeLedgerTest, CoinsNeverGoBelowZero) {
  profile.setUserInt(suffix::coinAmount, -40);  // a profile damaged elsewhere
  EXPECT_FALSE(ledger.place(profile, 10));
  // The balance of -40 counts as 0 before adding, so the result is 30 and not -10.
  EXPECT_EQ(ledger.payOut(profile, 30), 30);
  EXPECT_EQ(coins(), 30) << "paid onto 0, not onto the negative balance";
  EXPECT_FALSE(ledger.place(profile, -5)) << "a negative stake would mint coins";
}

}  // namespace
}  // namespace tb
