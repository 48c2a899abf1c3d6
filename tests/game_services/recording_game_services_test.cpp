/*
 * Exercises RecordingGameServices, which plays the game services in memory, with no server.
 * Answers travel through a MainThreadQueue, so a test makes its calls, drains the queue and only
 * then looks at the results. Sign-in state, conflicts and other players' scores are set directly
 * through methods such as setSignedIn, injectConflict and addRemoteScore.
 */
#include "platform/services/recording_game_services.h"

#include <optional>

#include "game_services/services_fixture.h"
#include "platform/services/game_service_ids.h"

namespace tb::test {
namespace {

class Recording : public ::testing::Test {
 protected:
  MainThreadQueue queue_;
  // Declared after queue_, so it is built on a live queue and destroyed before it.
  RecordingGameServices services_{queue_};
};

TEST_F(Recording, CountsEveryReportByIdentifierSignedInOrNot) {
  int answers = 0, successes = 0;
  // Adding the bool counts 1 for a success and 0 for a failure, while `answers` counts both.
  auto count = [&](bool ok) { ++answers, successes += ok; };
  // Sent while signed out: it is answered with false but still recorded. That is why four answers
  // hold three successes, and this achievement has two reports.
  services_.reportProgress(GameServiceIds::achievement_whale_encounter, 100, count);
  services_.setSignedIn(true);
  services_.reportProgress(GameServiceIds::achievement_whale_encounter, 100, count);
  services_.incrementAchievement(GameServiceIds::achievement_muscular_fingers, 1, count);
  services_.reportScore(512, GameServiceIds::leaderboard_farthest_runner, count);
  EXPECT_EQ(answers, 0) << "answers arrive through the queue, never inside the call";
  queue_.drain();
  EXPECT_EQ(answers, 4);
  EXPECT_EQ(successes, 3);
  EXPECT_EQ(services_.reports(GameServiceIds::achievement_whale_encounter), 2);
  EXPECT_EQ(services_.reports(GameServiceIds::achievement_muscular_fingers), 1);
  EXPECT_EQ(services_.reports(GameServiceIds::leaderboard_farthest_runner), 1);
  EXPECT_EQ(services_.reports(GameServiceIds::achievement_turtle_race), 0);
  // The log keeps the order of the calls and the sign-in state at each of them, so its first entry
  // is the signed-out report.
  EXPECT_FALSE(services_.reportLog().front().signedIn);
}

TEST_F(Recording, SignInSwitchDrivesAuthenticationAndTheNames) {
  std::optional<bool> answer;
  services_.authenticate([&](bool ok) { answer = ok; });
  queue_.drain();
  EXPECT_EQ(answer, false);
  EXPECT_EQ(services_.userName(), "");
  services_.setPlayer("p-1", "Bear77");
  services_.setSignedIn(true);
  services_.authenticate([&](bool ok) { answer = ok; });
  queue_.drain();
  EXPECT_EQ(answer, true);
  EXPECT_EQ(services_.userName(), "Bear77");
  services_.signOut();
  EXPECT_FALSE(services_.isAuthenticated());
}

TEST_F(Recording, SavedGamesBehaveLikeTheServersIncludingConflicts) {
  services_.setSignedIn(true);
  SavedGame game;
  services_.openSavedGame("tottleSave", nullptr, [&](ServiceStatus s, const SavedGame& g) {
    EXPECT_EQ(s, ServiceStatus::Success);
    game = g;
  });
  queue_.drain();
  // A null callback is allowed here. `game` keeps the handle from before this commit, and the
  // stale write at the end relies on that.
  services_.commitSavedGame(game, Bytes{'l', 'o', 'c', 'a', 'l'}, nullptr);
  queue_.drain();
  // Puts "cloud" beside the committed "local" as the unmerged side, as if another device had
  // written it.
  services_.injectConflict("tottleSave", Bytes{'c', 'l', 'o', 'u', 'd'});

  std::string seenOriginal, seenUnmerged;
  SavedGame opened;
  services_.openSavedGame(
      "tottleSave",
      [&](SavedGameResolver r, const SavedGame&, const Bytes& od, const SavedGame& u, const Bytes& ud) {
        seenOriginal.assign(od.begin(), od.end());
        seenUnmerged.assign(ud.begin(), ud.end());
        r.chooseMetadata(u);
      },
      [&](ServiceStatus s, const SavedGame& g) {
        EXPECT_EQ(s, ServiceStatus::Success);
        opened = g;
      });
  // The first drain runs the conflict callback. Its choice may queue the final answer behind it,
  // so a second drain lets the open finish.
  queue_.drain();
  queue_.drain();
  EXPECT_EQ(seenOriginal, "local");
  EXPECT_EQ(seenUnmerged, "cloud");
  std::string data;
  services_.readSavedGame(opened, [&](ServiceStatus, const Bytes& d) { data.assign(d.begin(), d.end()); });
  queue_.drain();
  EXPECT_EQ(data, "cloud");
  ServiceStatus stale = ServiceStatus::Success;
  services_.commitSavedGame(game, Bytes{'x'}, [&](ServiceStatus s, const SavedGame&) { stale = s; });
  queue_.drain();
  EXPECT_EQ(stale, ServiceStatus::Conflict) << "a write over an old version loses, as on the server";
}

TEST_F(Recording, SignedOutOperationsFailAndOpensNeverHang) {
  std::optional<ServiceStatus> opened;
  services_.openSavedGame("tottleSave", nullptr, [&](ServiceStatus s, const SavedGame&) { opened = s; });
  queue_.drain();
  EXPECT_EQ(opened, ServiceStatus::NotAuthenticated);

  services_.setSignedIn(true);
  services_.injectConflict("tottleSave", Bytes{'z'});
  opened.reset();
  // The empty callback lets its resolver go without a choice. The open must still answer, with
  // Conflict, and not leave `opened` empty.
  services_.openSavedGame(
      "tottleSave", [](SavedGameResolver, const SavedGame&, const Bytes&, const SavedGame&, const Bytes&) {},
      [&](ServiceStatus s, const SavedGame&) { opened = s; });
  queue_.drain();
  queue_.drain();
  EXPECT_EQ(opened, ServiceStatus::Conflict) << "a resolver dropped unanswered ends the open";
}

TEST_F(Recording, LeaderboardRanksTiesAndFindsTheOwnEntry) {
  services_.setSignedIn(true);
  services_.addRemoteScore(GameServiceIds::leaderboard_farthest_runner, "r1", "Remote One", 300);
  services_.addRemoteScore(GameServiceIds::leaderboard_farthest_runner, "r2", "Remote Two", 100);
  // Ties with Remote One at 300. Ranks count the better scores, so 300, 300 and 100 become 1, 1
  // and 3, with rank 2 skipped.
  services_.reportScore(300, GameServiceIds::leaderboard_farthest_runner, nullptr);
  std::optional<LeaderboardPage> page;
  services_.loadScores(GameServiceIds::leaderboard_farthest_runner, {},
                       [&](ServiceStatus, const LeaderboardPage& p) { page = p; });
  queue_.drain();
  ASSERT_TRUE(page);
  ASSERT_EQ(page->scores.size(), 3u);
  EXPECT_EQ(page->scores[1].rank, 1);
  EXPECT_EQ(page->scores[2].rank, 3);
  ASSERT_TRUE(page->playerScore);
  EXPECT_EQ(page->playerScore->rank, 1);
  std::vector<UserProfile> users;
  // Unknown ids are left out of the answer, not returned as empty profiles, so two ids give one
  // user.
  services_.loadUsers({"r2", "unknown"}, [&](ServiceStatus, const std::vector<UserProfile>& u) { users = u; });
  queue_.drain();
  ASSERT_EQ(users.size(), 1u);
  EXPECT_EQ(users[0].userName, "Remote Two");
}

TEST_F(Recording, ScreensAreCountedAndHandedToTheHandler) {
  int handled = 0;
  // Adds 1 for the leaderboard screen and 0 for any other, so two screens shown leave `handled` at
  // 1.
  services_.setScreenHandler([&](GameServicesScreen s) { handled += s == GameServicesScreen::Leaderboards; });
  services_.showLeaderboardsUI();
  services_.showAchievementsUI();
  EXPECT_EQ(handled, 1);
  EXPECT_EQ(services_.screensShown(GameServicesScreen::Achievements), 1);
}

TEST_F(Recording, CallbacksQueuedWhenItIsDestroyedAreDropped) {
  int calls = 0;
  {
    // Lives only in this inner scope, so its answer is still waiting in the longer-lived queue
    // when it is destroyed. The drain afterwards must not run that callback.
    RecordingGameServices shortLived(queue_);
    shortLived.authenticate([&](bool) { ++calls; });
  }
  queue_.drain();
  EXPECT_EQ(calls, 0);
}

}  // namespace
}  // namespace tb::test
