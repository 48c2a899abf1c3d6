// The battle HUD of one client: the energy meter's tired spell, and the track bar's icons and
// once-a-second re-rank of the player list.
#include "battle/hud/battle_track.h"
#include "battle/hud/bear_energy.h"
#include "game/battle/battle_stage_fixture.h"
#include "platform/ui/rect_transform.h"
#include "run/widgets.h"
#include "scenes/common/ui_kit.h"

namespace tb::testing {
namespace {

class EnergyTest : public BattleStageFixture {
 protected:
  BearEnergy& energy() { return *bear().BattleBearEnergy->getComponent<BearEnergy>(); }
};

TEST_F(EnergyTest, ATiredSpellHoldsTheBearToTwentyForThreeSecondsThenGivesFifty) {
  openScene();
  bear().BattleBearEnergy->setActive(true);
  startRace();
  frames(1);
  EXPECT_FLOAT_EQ(energy().totalEnergy, 100.0f);  // full at the start
  ASSERT_TRUE(energy().notifBear->activeSelf());
  seconds(2.1f);
  EXPECT_FALSE(energy().notifBear->activeSelf());

  energy().totalEnergy = 25.0f;
  frames(1);
  EXPECT_FALSE(bear().canSupersonic);  // below 30 the boost gauge hides
  energy().totalEnergy = 0.0f;
  bear().speedContainer = 60.0f;
  frames(1);
  EXPECT_TRUE(energy().istired);
  EXPECT_TRUE(bear().IsTired);
  EXPECT_LE(bear().speedContainer, 20.0f);
  EXPECT_FLOAT_EQ(bear().SupersonicDuration, 0.0f);
  for (int i = 0; i < 170; ++i) {  // the bear tries to run; the spell holds it
    bear().speedContainer = 60.0f;
    frames(1);
    ASSERT_LE(bear().speedContainer, 20.0f) << "frame " << i;
  }
  seconds(0.2f);
  EXPECT_FALSE(energy().istired);
  EXPECT_FALSE(bear().IsTired);
  EXPECT_NEAR(energy().totalEnergy, 51.5f, 1.5f);  // 50, and what the last frames won back
  EXPECT_TRUE(energy().notifBear->activeSelf());
}

TEST_F(EnergyTest, FasterRunningCostsMoreAndTheBoostLess) {
  struct Case {
    float speed;
    bool boost;
    float perSecond;  // net change a second at 100 - a little
  };
  // Spending speed x k (k 0.4 above 40, 0.35 above 30, 0.25 below), or 5 a second while boosting,
  // against a regain of 23.75 x (1 / (speed + 1) + 0.5).
  for (const Case c : {Case{45.0f, false, 23.75f * (1 / 46.0f + 0.5f) - 18.0f},
                       Case{35.0f, false, 23.75f * (1 / 36.0f + 0.5f) - 12.25f},
                       Case{45.0f, true, 23.75f * (1 / 46.0f + 0.5f) - 5.0f}}) {
    SCOPED_TRACE(c.speed);
    openScene();
    bear().BattleBearEnergy->setActive(true);
    startRace();
    frames(1);
    energy().totalEnergy = 60.0f;
    bear().Supersonic = c.boost;
    for (int i = 0; i < 60; ++i) {
      bear().speedContainer = c.speed;
      bear().Supersonic = c.boost;
      runtime().frame(kFrame);
    }
    EXPECT_NEAR(energy().totalEnergy - 60.0f, c.perSecond, 0.6f);
  }
}

class TrackTest : public BattleStageFixture {
 protected:
  GameObject& list() { return *list_; }
  BattleTrack& track() { return *bear().TrackBar->getComponent<BattleTrack>(); }
  void addRow(const std::string& name, int number, const std::string& score) {
    GameObject& row = scenes::ui::element(list(), {.name = name, .size = {300, 40}});
    scenes::ui::label(row, {.name = "TextDist", .text = std::to_string(number)});
    scenes::ui::label(row, {.name = "ready", .text = score});
    scenes::ui::image(row, {.name = "Image"});
  }
  void setScore(int row, const std::string& score) {
    widgets::setText(list().child(static_cast<std::size_t>(row))->find("ready"), score);
  }
  std::vector<std::string> order() {
    std::vector<std::string> names;
    for (const auto& c : list().children()) names.push_back(c->name());
    return names;
  }
  void openTrack() {
    openScene();
    list_ = &scenes::ui::element(*world().find("Canvas"), {.name = "Content", .size = {300, 400}});
    track().playerListContent = list_->ref();
    bear().TrackBar->setActive(true);
    bear().finnishKM = 1000.0f;
  }
  GameObject* list_ = nullptr;
};

TEST_F(TrackTest, IconsClimbWithTheirRowsScore) {
  openTrack();
  addRow("Ann", 1, "0");
  addRow("Bot123", 1, "0");  // two rows of one number share an icon: the last one's score
  addRow("Ben", 2, "0");
  startRace();
  frames(1);
  ASSERT_EQ(track().ListTrackIcon.size(), 3u);
  setScore(1, "500");
  setScore(2, "250");
  frames(1);
  auto heightOf = [&](std::size_t i) {
    return track().ListTrackIcon[i]->getComponent<RectTransform>()->anchoredPosition.y;
  };
  EXPECT_NEAR(heightOf(0), 551.9f * 0.5f, 0.01f);
  EXPECT_NEAR(heightOf(1), 551.9f * 0.5f, 0.01f);
  EXPECT_NEAR(heightOf(2), 551.9f * 0.25f, 0.01f);
  setScore(2, "4000");  // past the finish: at the top, not above it
  frames(1);
  EXPECT_NEAR(heightOf(2), 551.9f, 0.01f);
}

TEST_F(TrackTest, TheListIsReRankedOncePassASecond) {
  openTrack();
  for (const char* name : {"A", "B", "C", "D"}) addRow(name, 1, "0");
  startRace();
  frames(1);
  setScore(0, "10");
  setScore(1, "20");
  setScore(2, "30");
  setScore(3, "40");
  seconds(0.5f);
  EXPECT_EQ(order(), (std::vector<std::string>{"A", "B", "C", "D"}));  // nothing moves before the first pass
  seconds(2.0f);
  const std::vector<std::string> afterOne = order();
  EXPECT_NE(afterOne, (std::vector<std::string>{"A", "B", "C", "D"}));
  EXPECT_NE(afterOne, (std::vector<std::string>{"D", "C", "B", "A"}));  // one pass does not finish it
  seconds(6.0f);
  EXPECT_EQ(order(), (std::vector<std::string>{"D", "C", "B", "A"}));
}

}  // namespace
}  // namespace tb::testing
