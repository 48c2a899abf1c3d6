/*
 * Checks the achievements screen against progress that went through the server. SetUp registers a
 * player, report() sends progress and waits for the acknowledgement, and open() shows the screen
 * and waits for its list. The order matters: a screen opened before the report was answered could
 * show the old progress. The waits step frames, because the client delivers its answers on that
 * world's main-thread queue.
 */
#include "game_services/screens/live_screens.h"
#include "platform/services/game_service_ids.h"

namespace tb::test {
namespace {

using Ids = GameServiceIds;

class AchievementsScreen : public LiveScreens {
 protected:
  void SetUp() override {
    LiveScreens::SetUp();
    std::optional<AccountResult> created;
    client->registerAccount("Rosa", "correct horse", [&](const AccountResult& r) { created = r; });
    ASSERT_TRUE(ui.until([&] { return created.has_value(); }));
    ASSERT_TRUE(succeeded(created->status));
  }

  // Takes the call as a function of its callback, so one wait serves both reportProgress and
  // incrementAchievement.
  void report(const std::function<void(ReportCallback)>& send) {
    std::optional<bool> ok;
    send([&](bool success) { ok = success; });
    ASSERT_TRUE(ui.until([&] { return ok.has_value(); }));
    ASSERT_TRUE(*ok);
  }

  void open() {
    client->showAchievementsUI();
    ASSERT_TRUE(ui.until([&] { return ui.text("Panel/Status") != "Loading..."; }));
  }

  // The row of an achievement, found by its title.
  GameObject* row(const std::string& title) {
    // Rows count from 1. Without a list rowCount() is -1, so the loop does not run and the result
    // is null.
    for (int i = 1; i <= ui.rowCount(); ++i)
      if (ui.rowText(i, "Name") == title) return ui.part("Panel/List/Rows/Row" + std::to_string(i));
    return nullptr;
  }
};

TEST_F(AchievementsScreen, ShowsTheTwelveUnlockedCountingOrLocked) {
  report([&](ReportCallback done) { client->reportProgress(Ids::achievement_1st_bear_step, 100, done); });
  report([&](ReportCallback done) { client->incrementAchievement(Ids::achievement_supersonic_boom, 3, done); });
  open();

  EXPECT_EQ(ui.text("Panel/Title"), "Achievements");
  ASSERT_EQ(ui.rowCount(), 12);
  EXPECT_EQ(ui.text("Panel/Summary"), "1 of 12 unlocked");
  struct Expected {
    const char* title;
    const char* progress;
  };
  // One row for each kind of text: unlocked, counting part of the way, counting but untouched, and
  // a single step not yet reached.
  for (const Expected& e : {Expected{"1st Bear Step", "\u2605 Unlocked"}, Expected{"Supersonic Boom", "3 / 10"},
                            Expected{"Shopaholic", "0 / 10000"}, Expected{"Whale Encounter", "Locked"}}) {
    SCOPED_TRACE(e.title);
    GameObject* r = row(e.title);
    ASSERT_NE(r, nullptr);
    EXPECT_EQ(uiText(*r->find("Progress")), e.progress);
  }
  // Counting achievements show how far along they are.
  GameObject* fill = row("Supersonic Boom")->find("Bar/Fill");
  ASSERT_NE(fill, nullptr);
  // 3 of 10 steps fill 0.3 of the bar. The fallback of -1 makes an element without a fill fail
  // here.
  EXPECT_NEAR(uiFill(*fill).value_or(-1.0f), 0.3f, 1e-4f);
  EXPECT_EQ(row("1st Bear Step")->find("Bar"), nullptr);

  ASSERT_TRUE(ui.press("Panel/Close"));
  ui.frames();
  EXPECT_FALSE(ui.isOpen());
}

TEST_F(AchievementsScreen, ReachingTheLastStepShowsUnlocked) {
  report([&](ReportCallback done) { client->incrementAchievement(Ids::achievement_supersonic_boom, 10, done); });
  open();
  EXPECT_EQ(uiText(*row("Supersonic Boom")->find("Progress")), "\u2605 Unlocked");
  EXPECT_EQ(ui.text("Panel/Summary"), "1 of 12 unlocked");
}

TEST_F(AchievementsScreen, AfterTheSessionEndedTheScreenSaysWhy) {
  // Waits until no request is in flight, so the screen opens after the session has ended.
  client->signOut();
  ASSERT_TRUE(ui.until([&] { return client->pendingRequests() == 0; }));
  open();
  EXPECT_EQ(ui.rowCount(), 0);
  EXPECT_EQ(ui.text("Panel/Status"), "Sign in to see this.");
}

}  // namespace
}  // namespace tb::test
