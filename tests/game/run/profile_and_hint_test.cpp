// Per-user keys and the one-time hint panel.
#include "game/run/run_fixture.h"
#include "profile/profile.h"
#include "run/in_game_tutorial.h"

namespace tb::testing {
namespace {

// Name and suffix are joined without a separator, so stored data depends on this exact form.
TEST(ProfileTest, PerUserKeysFollowTheNameDirectly) {
  EXPECT_EQ(Profile::userKey("Bear4821", "_coinAmount"), "Bear4821_coinAmount");
  EXPECT_EQ(Profile::userKey("", "_coinAmount"), "_coinAmount");
}

// A profile keeps the name it was made with: ann still spends from Ann_Tape after the stored name
// has changed to Bob. Spending from a count of 0 returns false and does not even create the key.
TEST(ProfileTest, TwoUsersKeepSeparateCountsAndCountsNeverGoBelowZero) {
  auto store = PreferencesStore::inMemory();
  store.setString("username", "Ann");
  Profile ann = Profile::current(&store);
  ann.setUserInt("_Tape", 1);
  store.setString("username", "Bob");
  Profile bob = Profile::current(&store);
  EXPECT_EQ(bob.userInt("_Tape"), 0);
  EXPECT_FALSE(bob.useOne("_Tape"));
  EXPECT_EQ(bob.userInt("_Tape"), 0);
  EXPECT_TRUE(ann.useOne("_Tape"));
  EXPECT_EQ(store.getInt("Ann_Tape"), 0);
  EXPECT_FALSE(store.hasKey("Bob_Tape"));
}

// Only 647 fits between 2147483000 and the largest int, so adding 10000 stops at that limit
// instead of wrapping. An absent score reads as 0, which is why raising it to 0 reports no change.
TEST(ProfileTest, AddingSaturatesAndRaisingOnlyRaises) {
  auto store = PreferencesStore::inMemory();
  Profile p = Profile::current(&store);
  p.setUserInt("_coinAmount", 2147483000);
  EXPECT_EQ(p.addUserInt("_coinAmount", 10000), 2147483647);
  EXPECT_FALSE(p.raiseUserInt("_newScore", 0));
  EXPECT_TRUE(p.raiseUserInt("_newScore", 12));
  EXPECT_FALSE(p.raiseUserInt("_newScore", 11));
  EXPECT_EQ(p.userInt("_newScore"), 12);
}

// A null store is allowed: writes are dropped, reads give 0 and flush() reports failure.
TEST(ProfileTest, WithoutAStoreEverythingReadsAbsent) {
  Profile p(nullptr, "Ann");
  p.setUserInt("_coinAmount", 5);
  EXPECT_EQ(p.userInt("_coinAmount"), 0);
  EXPECT_FALSE(p.flush());
}

struct HintCase {
  int index;
  const char* key;  // nullptr: no key is set
};
void PrintTo(const HintCase& k, std::ostream* os) { *os << k.index; }
class HintCloseTest : public RunFixture, public ::testing::WithParamInterface<HintCase> {};

// The panel's index picks the key to store. It is set before the panel's first frame, and the
// store must be flushed by the time the panel is gone.
TEST_P(HintCloseTest, ClosingSetsItsFlagFlushesAndGoes) {
  openScene();
  GameObject& panel = world().instantiate(*bear().inGameTutorialPanel, &object("Canvas"));
  panel.getComponent<inGameTutorial>()->index = GetParam().index;
  frames(1);
  // Through the close control, as the player does it.
  ASSERT_TRUE(panel.getComponent<inGameTutorial>()->closeButton->invoke());
  frames(1);
  EXPECT_EQ(world().findByName("InGameTutorialPanel"), nullptr);
  EXPECT_FALSE(prefs().hasPendingChanges());
  // All three keys are checked each time, so a close that also set another hint's key would fail.
  for (const char* key : {"1stJump", "1stHitCross", "1stChase"})
    EXPECT_EQ(prefs().getInt(key), GetParam().key && std::string(key) == GetParam().key ? 1 : 0) << key;
}

// Indexes 7 and -1 match no key, yet the panel must still close.
INSTANTIATE_TEST_SUITE_P(Hint, HintCloseTest,
                         ::testing::Values(HintCase{1, "1stJump"}, HintCase{2, "1stHitCross"}, HintCase{3, "1stChase"},
                                           HintCase{7, nullptr}, HintCase{-1, nullptr}));

}  // namespace
}  // namespace tb::testing
