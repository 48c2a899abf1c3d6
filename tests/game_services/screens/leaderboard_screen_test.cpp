/*
 * Drives the leaderboard overlay over a recording service and checks the texts a player would
 * read. Each test seeds scores on one board, opens the overlay through the service's own
 * leaderboard call, then reads the rows, the status line and the own-rank line. The fixture signs
 * the player in first, so a score sent with reportScore counts as Bruno's. Seeding comes before
 * open(), which returns once the loading text is gone.
 */
#include "game_services/screens/screens_fixture.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/recording_game_services.h"

namespace tb::test {
namespace {

const char* const kBoard = GameServiceIds::leaderboard_farthest_runner;

class LeaderboardScreen : public ::testing::Test {
 protected:
  LeaderboardScreen() {
    services.setSignedIn(true);
    services.setPlayer("me", "Bruno");
  }

  // Any status other than the loading text ends the wait, be it empty (rows are shown) or a
  // message. A failed ASSERT leaves only this helper, so the test body still runs on.
  void open() {
    services.showLeaderboardsUI();
    ASSERT_TRUE(ui.until([&] { return ui.text("Panel/Status") != "Loading..."; }));
  }

  // Order matters: the services take the world's queue and the screens take both, so they are
  // built after it and destroyed before it.
  ScreenDriver ui;
  RecordingGameServices services{ui.world.mainThread()};
  GameServicesScreens screens{ui.world, services};
};

TEST_F(LeaderboardScreen, ShowsRanksNamesAndMetresWithThePlayersOwnRank) {
  services.addRemoteScore(kBoard, "a", "Alice", 900);
  services.addRemoteScore(kBoard, "b", "Bob", 1200);
  services.addRemoteScore(kBoard, "c", "Cara", 900);
  services.reportScore(700, kBoard, nullptr);
  open();

  ASSERT_TRUE(ui.isOpen());
  EXPECT_EQ(screens.screen(), GameServicesScreens::Screen::Leaderboard);
  EXPECT_GE(ui.world.find(GameServicesScreens::kRootName)->getComponent<Canvas>()->sortOrder,
            GameServicesScreens::kSortOrder);
  EXPECT_EQ(ui.text("Panel/Title"), "Leaderboard");
  ASSERT_EQ(ui.rowCount(), 4);
  struct Row {
    std::string rank, name, metres;
  };
  // Equal scores share a rank and the next rank skips: both 900 m runs are 2, so 700 m is 4.
  const Row expected[] = {
      {"1", "Bob", "1200 m"}, {"2", "Alice", "900 m"}, {"2", "Cara", "900 m"}, {"4", "Bruno", "700 m"}};
  for (int i = 0; i < 4; ++i) {
    SCOPED_TRACE(i + 1);
    EXPECT_EQ(ui.rowText(i + 1, "Rank"), expected[i].rank);
    EXPECT_EQ(ui.rowText(i + 1, "Name"), expected[i].name);
    EXPECT_EQ(ui.rowText(i + 1, "Metres"), expected[i].metres);
  }
  EXPECT_EQ(ui.text("Panel/OwnRank"), "Your rank: 4  \u2022  700 m");
  EXPECT_EQ(ui.text("Panel/Status"), "");
}

TEST_F(LeaderboardScreen, ShowsTheTop25AndTheOwnRankBelowThem) {
  // Scores fall from 5000 to 4710 in steps of 10, so the player's 10 m comes 31st.
  for (int i = 0; i < 30; ++i)
    services.addRemoteScore(kBoard, "p" + std::to_string(i), "Runner " + std::to_string(i), 5000 - i * 10);
  services.reportScore(10, kBoard, nullptr);
  open();

  EXPECT_EQ(ui.rowCount(), GameServicesScreens::kLeaderboardRows);
  // Rows count from 1 but the names from 0, so row 25 holds Runner 24.
  EXPECT_EQ(ui.rowText(25, "Name"), "Runner 24");
  EXPECT_EQ(ui.text("Panel/OwnRank"), "Your rank: 31  \u2022  10 m");
}

// Scores a replayed run reached carry a check mark, explained under the list.
TEST_F(LeaderboardScreen, ScoresOfReplayedRunsAreMarked) {
  services.addRemoteScore(kBoard, "b", "Bob", 1200);
  services.markVerified(kBoard, "b");
  services.addRemoteScore(kBoard, "a", "Alice", 900);
  services.reportScore(700, kBoard, nullptr);
  open();
  ASSERT_EQ(ui.rowCount(), 3);
  EXPECT_EQ(ui.rowText(1, "Metres"), "1200 m \u2713");
  EXPECT_EQ(ui.rowText(2, "Metres"), "900 m");
  // The legend shows because a listed score is marked, even though the player's own 700 m is not.
  EXPECT_EQ(ui.text("Panel/OwnRank"), "Your rank: 3  \u2022  700 m   (\u2713 run replayed by the server)");
}

TEST_F(LeaderboardScreen, AnEmptyBoardAndAPlayerWithoutARunSaySo) {
  open();
  EXPECT_EQ(ui.rowCount(), 0);
  EXPECT_EQ(ui.text("Panel/Status"), "No runs on the board yet.");
  EXPECT_EQ(ui.text("Panel/OwnRank"), "Your rank: no run posted yet");
}

TEST_F(LeaderboardScreen, ASignedOutPlayerSeesWhyAndCanClose) {
  services.addRemoteScore(kBoard, "a", "Alice", 900);
  // Undoes the fixture's sign-in. Alice's score is on the board, so the missing rows come from
  // being signed out.
  services.setSignedIn(false);
  open();
  EXPECT_EQ(ui.rowCount(), 0);
  EXPECT_EQ(ui.text("Panel/Status"), "Sign in to see this.");

  ASSERT_TRUE(ui.press("Panel/Close"));
  EXPECT_FALSE(ui.isOpen());
  // The overlay counts as closed right after the press; its object and the current screen are
  // checked after a frame has run.
  ui.frames();
  EXPECT_EQ(ui.world.findByName(GameServicesScreens::kRootName), nullptr);
  EXPECT_FALSE(screens.screen().has_value());
}

TEST_F(LeaderboardScreen, CloseByARealTapRemovesTheOverlay) {
  open();
  ui.tap("Panel/Close");
  ui.frames();
  EXPECT_FALSE(ui.isOpen());
  EXPECT_EQ(ui.world.findByName(GameServicesScreens::kRootName), nullptr);
}

}  // namespace
}  // namespace tb::test
