// The cloud glue: the guest name, sign-in, the choosing rules between the local and the cloud
// record, conflicts, malformed records, overlapping opens and the leaderboard read.
#include <gtest/gtest.h>

#include <regex>

#include "platform/core/log.h"
#include "profile_fixture.h"

namespace tb::testing {
namespace {

// Runs the cloud glue against a fake games service, checking which record wins, where it is stored
// and what is uploaded. A test first sets the preferences, the cloud record and the sign-in, then
// opens the stage, because the glue acts as soon as it is created; frames then let the answers
// arrive. The outcome is read from CloudVariables::Highscore, the tottleSave preference, the cloud
// content and the commit count. Despite its name, Highscore holds the whole record as text, not a
// number.
constexpr const char* kOld = "2024-01-01 10:00:00";
// A month later than kOld, so comparing the two dates decides which record is newer.
constexpr const char* kNew = "2024-02-01 10:00:00";

class PlayGamesScriptTest : public ProfileFixture {
 protected:
  // A returning player who asked for sign-in: the glue signs in as soon as it is created.
  void startSignedIn(const std::string& local, int isFirstTime) {
    // These preferences and the sign-in have to be in place before openStage: the glue reads them
    // when it starts, and a later change would miss the first read.
    prefs().setInt("PlayGameLogged", 1);
    prefs().setInt("IsFirstTime", isFirstTime);
    prefs().setString("tottleSave", local);
    signIn("Tester");
    openStage();
    // The sign-in answer comes a frame after the request and the read follows it, so checks made
    // right after openStage would be too early.
    frames(4);
  }
};

TEST_F(PlayGamesScriptTest, AFirstStartWithoutSignInMakesAGuestName) {
  openStage();
  const std::string name = prefs().getString("username");
  // The number runs from 1 to 9999 with no leading zero: Bear7 and Bear9999 match, Bear0 and
  // Bear07 do not.
  EXPECT_TRUE(std::regex_match(name, std::regex("Bear([1-9][0-9]{0,3})"))) << name;
  EXPECT_EQ(prefs().getString("temp_username"), name);
  EXPECT_FALSE(prefs().hasKey("tottleSave")) << "no record until a sign-in or a first build";
  EXPECT_EQ(CloudVariables::Highscore, "0");
  EXPECT_EQ(world().service<CloudSave>(), &glue()) << "the glue is the world's record keeper";
}

TEST_F(PlayGamesScriptTest, ASecondInstanceRemovesItselfAndTheFirstSurvivesSceneChanges) {
  openStage();
  PlayGamesScript* first = &glue();
  runtime().start(kStageScene);  // the start scene again: it makes another glue
  frames(1);
  EXPECT_EQ(&glue(), first);
  EXPECT_EQ(world().findObjectsOfType<PlayGamesScript>(true).size(), 1u);
}

TEST_F(PlayGamesScriptTest, EachChoosingRuleOfACloudRead) {
  struct Case {
    const char* what;
    int isFirstTime;
    std::string local, cloud;
    bool localWins;
  };
  // The local record wins only when this is not the first read, its date is later and its score is
  // higher. In the second row kNew beats kOld and 900 beats 1, so it is uploaded; with equal dates
  // 900 against 1 is not enough and the cloud wins.
  const Case cases[] = {
      {"first read takes the cloud whatever it holds", 1, record(kNew, "Tester", 900, 5), record(kOld, "Tester", 1, 7),
       false},
      {"newer local with a higher score is uploaded", 0, record(kNew, "Tester", 900, 5), record(kOld, "Tester", 1, 7),
       true},
      {"newer local with a lower score", 0, record(kNew, "Tester", 1, 5), record(kOld, "Tester", 900, 7), false},
      {"older local with a higher score", 0, record(kOld, "Tester", 900, 5), record(kNew, "Tester", 1, 7), false},
      {"equal dates", 0, record(kOld, "Tester", 900, 5), record(kOld, "Tester", 1, 7), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // The test framework has already called SetUp once, so each case tears that game down and
    // starts on a fresh folder. Otherwise preferences and commits of the case before would leak
    // into this one. The last game is left for the framework's own TearDown.
    TearDown();
    SetUp();
    setCloud(c.cloud);
    startSignedIn(c.local, c.isFirstTime);
    EXPECT_TRUE(glue().useCloud);
    EXPECT_TRUE(glue().isCloudDataLoaded);
    EXPECT_EQ(CloudVariables::Highscore, c.localWins ? c.local : c.cloud);
    EXPECT_EQ(cloud(), c.localWins ? c.local : c.cloud) << "only a winning local record is uploaded";
    EXPECT_EQ(games().commits(kSave), c.localWins ? 1 : 0);
    if (c.isFirstTime == 1) {
      EXPECT_EQ(prefs().getString("tottleSave"), c.cloud);
      EXPECT_EQ(glue().rawData, c.cloud);
      EXPECT_EQ(prefs().getInt("IsFirstTime"), 0);
    }
  }
}

TEST_F(PlayGamesScriptTest, AnEmptyCloudReadKeepsTheLocalRecord) {
  setCloud("");
  const std::string local = record(kNew, "Tester", 5, 5);
  startSignedIn(local, 1);
  // The read counts as done although it brought no record, so useCloud and isCloudDataLoaded stay
  // false. IsFirstTime stays 1, which lets the next cloud record win whatever it holds.
  EXPECT_TRUE(glue().isFirstLoadCloud);
  EXPECT_FALSE(glue().useCloud);
  EXPECT_FALSE(glue().isCloudDataLoaded);
  EXPECT_EQ(CloudVariables::Highscore, local);
  EXPECT_EQ(prefs().getInt("IsFirstTime"), 1) << "still waiting for a first cloud record";
}

TEST_F(PlayGamesScriptTest, AMalformedCloudRecordIsAppliedNowhere) {
  const std::string local = record(kNew, "Tester", 5, 5);
  // One fault in each: too few fields, a day that February does not have, a field that is no plain
  // number, and a word where a number belongs.
  const std::string malformed[] = {
      "2024-01-01 10:00:00#Tester#5#",
      record("2024-02-30 10:00:00", "Tester", 5, 5),
      record(kOld, "Tester", 5, 5, "$12#"),
      "2024-01-01 10:00:00#Tester#5#0#lots#0#0#0#0#0#0#0#0#0#0#0#0#0#0#",
  };
  for (const std::string& bad : malformed) {
    SCOPED_TRACE(bad);
    TearDown();
    SetUp();
    setCloud(bad);
    // Made before the sign-in so that it sees the message of this read, and anew for each case so
    // that the count is 1 each time.
    LogBook book;
    startSignedIn(local, 1);
    EXPECT_EQ(CloudVariables::Highscore, local);
    EXPECT_EQ(prefs().getString("tottleSave"), local);
    EXPECT_EQ(prefs().getInt("IsFirstTime"), 1);
    EXPECT_FALSE(glue().useCloud);
    EXPECT_EQ(book.countContaining("Cloud save record not applied"), 1);
  }
}

TEST_F(PlayGamesScriptTest, AConflictKeepsTheStoredVersionUnlessTheOtherIsLater) {
  // The stored record is dated kOld in both cases. An unmerged one of the same date loses the tie;
  // one dated kNew replaces it.
  const std::pair<const char*, bool> cases[] = {{kOld, false}, {kNew, true}};
  for (const auto& [unmergedDate, unmergedWins] : cases) {
    SCOPED_TRACE(unmergedDate);
    TearDown();
    SetUp();
    const std::string stored = record(kOld, "Tester", 10, 1), unmerged = record(unmergedDate, "Tester", 20, 2);
    setCloud(stored);
    games().injectConflict(kSave, Bytes(unmerged.begin(), unmerged.end()));
    // With IsFirstTime at 1 the read takes the cloud record whatever it holds, so Highscore shows
    // which side won the conflict.
    startSignedIn(record(kOld, "Tester", 0, 0), 1);
    EXPECT_EQ(cloud(), unmergedWins ? unmerged : stored);
    EXPECT_EQ(CloudVariables::Highscore, unmergedWins ? unmerged : stored) << "the read goes on with the winner";
  }
}

TEST_F(PlayGamesScriptTest, AWriteStartedWhileTheFirstReadIsOpenEachEndInItsOwnSteps) {
  setCloud("");
  prefs().setInt("PlayGameLogged", 1);
  signIn("Tester");
  openStage();  // the authentication answer comes next frame, and the read opens
  frames(1);
  profile().setUserInt("_coinAmount", 42);
  // Read and write overlap here. Each must finish its own steps, so the open read may not be taken
  // for a write, nor the write be dropped for it.
  glue().SaveDataAll();  // a purchase uploads before the read has answered
  EXPECT_TRUE(glue().isSaving);
  frames(4);
  EXPECT_TRUE(glue().isFirstLoadCloud) << "the read still read";
  EXPECT_EQ(games().commits(kSave), 1) << "the write still wrote";
  // The 42 set above is in the uploaded text, so the write carried the current profile and not the
  // empty record the read found.
  EXPECT_NE(cloud().find("#Tester#0#0#42#"), std::string::npos) << cloud();
}

TEST_F(PlayGamesScriptTest, ANameBeyondAsciiComesBackFromTheCloudIntact) {
  setCloud("");
  prefs().setInt("PlayGameLogged", 1);
  // The ë takes more than one byte in UTF-8, so a conversion that handles single ASCII characters
  // would break the name on its way to the cloud.
  signIn("Zoë");
  openStage();
  frames(4);
  glue().SaveDataAll();
  frames(3);
  EXPECT_NE(cloud().find("#Zoë#"), std::string::npos) << cloud();
}

TEST_F(PlayGamesScriptTest, ARefusedSignInStopsTheWaitOnlyWhenThePlayerClosedTheScreen) {
  for (const bool declined : {true, false}) {
    SCOPED_TRACE(declined ? "closed the sign-in screen" : "no server");
    TearDown();
    SetUp();
    prefs().setInt("PlayGameLogged", 1);
    games().setDeclinesSignIn(declined);
    runtime().start(kStageScene);    // the glue asks to sign in; the answer comes next frame
    prefs().setInt("WaitLogin", 1);  // as the menu's sign-in button leaves it
    frames(2);
    EXPECT_FALSE(glue().isOnGoogle);
    // Closing the screen is the player's answer and ends the wait; with no server nobody has
    // answered, so WaitLogin stays 1.
    EXPECT_EQ(prefs().getInt("WaitLogin"), declined ? 0 : 1);
    EXPECT_EQ(prefs().getInt("PlayGameLogged"), 0) << "a local load clears the request";
  }
}

TEST_F(PlayGamesScriptTest, TheLeaderboardReadStoresScoreAndRankOrKeepsThemWhenItFails) {
  for (const bool fails : {false, true}) {
    SCOPED_TRACE(fails ? "read fails" : "read works");
    TearDown();
    SetUp();
    // Another player's better entry is there to show that the signed-in player's own row is
    // stored, not the first one.
    games().setEntry(GameServiceIds::leaderboard_farthest_runner, "Someone", 5000, 1);
    games().setEntry(GameServiceIds::leaderboard_farthest_runner, "Tester", 1234, 7);
    games().setScoresFail(fails);
    // Starting values unlike the leaderboard's 1234 and 7, so a kept value can be told from a
    // freshly read one.
    prefs().setInt("Tester_MultiScore", 3);
    prefs().setInt("Tester_GlobalRank", 99);
    setCloud("");
    startSignedIn(record(kNew, "Tester", 0, 0), 1);
    // A failed score read also leaves isOnGoogle false, even though the sign-in itself was
    // accepted.
    EXPECT_EQ(glue().isOnGoogle, !fails);
    EXPECT_EQ(prefs().getInt("Tester_MultiScore"), fails ? 3 : 1234);
    EXPECT_EQ(prefs().getInt("Tester_GlobalRank"), fails ? 99 : 7);
    EXPECT_EQ(glue().cloudScore, fails ? 0 : 1234);
  }
}

}  // namespace
}  // namespace tb::testing
