/*
 * Checks when the overlay comes and goes: across a scene change, when one screen follows another,
 * and when the screens are closed or destroyed with requests still out. RecordingGameServices is
 * built on the world's main-thread queue, and the tests use the gap before the next frames to
 * close or destroy the screens ahead of the answers.
 */
#include <memory>
#include <optional>

#include "game_services/screens/screens_fixture.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/recording_game_services.h"

namespace tb::test {
namespace {

using Screen = GameServicesScreens::Screen;

class ScreensLifecycle : public ::testing::Test {
 protected:
  ScreensLifecycle() { services.setSignedIn(true); }

  // Walks the objects and counts, because a lookup by name returns just one and would not reveal a
  // second overlay.
  int overlays() const {
    int n = 0;
    ui.world.forEachObject([&](GameObject& o) { n += o.name() == GameServicesScreens::kRootName; });
    return n;
  }

  ScreenDriver ui;
  RecordingGameServices services{ui.world.mainThread()};
  // Held by pointer so that a test can destroy the screens while the world and the services live
  // on.
  std::unique_ptr<GameServicesScreens> screens = std::make_unique<GameServicesScreens>(ui.world, services);
};

TEST_F(ScreensLifecycle, TheOverlaySurvivesASceneChange) {
  ui.world.scenes().add(0, "Start", [](World& w) { w.createObject("StartThing"); });
  ui.world.scenes().add(1, "Menu", [](World& w) { w.createObject("MenuThing"); });
  ui.world.loadScene(0);
  ui.world.applyPending();
  services.showAchievementsUI();
  ui.frames(3);
  ASSERT_TRUE(ui.isOpen());

  ui.world.loadScene(1);
  ui.frames(2);
  // Proves that the scene did change; without it the checks below could pass with nothing having
  // happened.
  ASSERT_NE(ui.world.find("MenuThing"), nullptr);
  EXPECT_TRUE(ui.isOpen());
  EXPECT_EQ(ui.rowCount(), 12);
}

TEST_F(ScreensLifecycle, AnotherScreenReplacesTheOneOnShow) {
  services.showLeaderboardsUI();
  ui.frames(3);
  services.showAchievementsUI();
  ui.frames(3);
  EXPECT_EQ(overlays(), 1);
  EXPECT_EQ(screens->screen(), Screen::Achievements);
  EXPECT_EQ(ui.text("Panel/Title"), "Achievements");
}

TEST_F(ScreensLifecycle, TheSignInScreenWaitsForThePlayerBeforeOtherScreens) {
  std::optional<bool> answer;
  screens->showSignIn([&](bool signedIn) { answer = signedIn; });
  // The sign-in screen still owes its caller an answer, so this request must not replace it.
  services.showLeaderboardsUI();
  ui.frames(2);
  EXPECT_EQ(screens->screen(), Screen::SignIn);
  EXPECT_FALSE(answer.has_value());

  // Closing by code answers as a cancel does.
  screens->close();
  EXPECT_EQ(answer, false);
  EXPECT_FALSE(ui.isOpen());
}

TEST_F(ScreensLifecycle, AnswersForAClosedScreenAreDropped) {
  services.addRemoteScore(GameServiceIds::leaderboard_farthest_runner, "a", "Alice", 900);
  services.showLeaderboardsUI();
  screens->close();  // before the scores arrive
  services.showAchievementsUI();
  ui.frames(4);
  EXPECT_EQ(screens->screen(), Screen::Achievements);
  EXPECT_EQ(ui.rowCount(), 12);  // no leaderboard rows in the achievements list
  EXPECT_EQ(ui.rowText(1, "Name"), "1st Bear Step");
}

TEST_F(ScreensLifecycle, DestroyingTheScreensRemovesTheOverlayAndTheHandler) {
  services.showLeaderboardsUI();  // its answers arrive after the screens are gone
  // The prompt is taken before the screens are destroyed and called afterwards. It then has to
  // answer false at once, without a frame and without needing the screens.
  auto prompt = screens->signInPrompt();
  screens.reset();
  ui.frames(3);
  EXPECT_EQ(overlays(), 0);

  services.showAchievementsUI();
  ui.frames(2);
  EXPECT_EQ(overlays(), 0);
  std::optional<bool> answer;
  prompt([&](bool signedIn) { answer = signedIn; });
  EXPECT_EQ(answer, false);
}

}  // namespace
}  // namespace tb::test
