// The bot runner on the client that drives it: its start, its speed, its energy and its tired
// spell, traps and bombs.
#include "battle/bots/bot_control.h"
#include "game/battle/battle_stage_fixture.h"
#include "scenes/run/battle_tuning.h"

namespace tb::testing {
namespace {

class BotTest : public BattleStageFixture {
 protected:
  BotControl& makeBot() {
    openScene();
    GameObject& o = copyOf(scenes::run::kBotTemplate, {0.0f, TouchControl::kGroundHeight, 0.0f});
    frames(1);
    return *o.getComponent<BotControl>();
  }
  float z(const BotControl& b) { return b.transform().position().z; }
};

TEST_F(BotTest, NamesItselfAndStandsReadyUntilShortlyAfterTheRaceStarts) {
  BotControl& bot = makeBot();
  EXPECT_TRUE(bot.BotName.rfind("Bot", 0) == 0 && bot.BotName.size() == 6) << bot.BotName;
  const int number = std::stoi(bot.BotName.substr(3));
  EXPECT_TRUE(number >= 100 && number <= 998);
  seconds(1.1f);
  EXPECT_TRUE(bot.isReady);
  EXPECT_EQ(bot.ready, 1.0f);
  seconds(5.0f);  // no race yet: it stays put
  EXPECT_FLOAT_EQ(z(bot), 0.0f);

  startRace();
  seconds(3.7f);
  EXPECT_FLOAT_EQ(bot.speedContainer, 0.0f);
  EXPECT_FLOAT_EQ(z(bot), 0.0f);
  seconds(0.7f);  // 4.2 s and the 0.1 s after the ready pose ends
  EXPECT_GE(bot.speedContainer, 30.0f);
  EXPECT_EQ(bot.ready, 0.0f);
  EXPECT_GT(z(bot), 0.0f);
}

TEST_F(BotTest, RunsDownItsEnergyAndIsTiredForThreeSeconds) {
  BotControl& bot = makeBot();
  // Held at 45 (no spell of its own may change it) from a full store.
  bot.isLowSpeed = true;
  bot.speedContainer = 45.0f;
  const float start = z(bot);
  seconds(1.0f);
  EXPECT_NEAR(z(bot) - start, 20.25f, 0.5f);  // 45 x 0.45 m a second
  EXPECT_NEAR(bot.totalEnergy, 200.0f - 18.0f, 0.5f);

  // About 20.9 s from full to empty at this speed.
  seconds(19.0f);
  EXPECT_EQ(bot.tired, 0.0f);
  ASSERT_TRUE([&] {
    for (int i = 0; i < 180 && bot.tired != 1.0f; ++i) frames(1);
    return bot.tired == 1.0f;
  }());
  EXPECT_FLOAT_EQ(bot.speedContainer, 1.0f);
  seconds(2.9f);
  EXPECT_EQ(bot.tired, 1.0f);
  seconds(0.2f);
  EXPECT_EQ(bot.tired, 0.0f);
  EXPECT_GE(bot.speedContainer, 20.0f);
  EXPECT_LT(bot.speedContainer, 40.0f);
}

TEST_F(BotTest, TrapsAndBombsHoldItStill) {
  struct Case {
    const char* what;
    void (BotControl::*hit)();
    float heldFor;
  };
  for (const Case c : {Case{"trap", &BotControl::Istraped, 2.0f}, Case{"bomb", &BotControl::IsBombed, 2.9f}}) {
    SCOPED_TRACE(c.what);
    BotControl& bot = makeBot();
    bot.isLowSpeed = true;
    bot.speedContainer = 35.0f;
    (bot.*c.hit)();
    const float at = z(bot);
    seconds(c.heldFor - 0.1f);
    EXPECT_FLOAT_EQ(z(bot), at);
    EXPECT_FLOAT_EQ(bot.speedContainer, 35.0f);  // the spell leaves its speed alone
    seconds(0.2f);
    EXPECT_GT(z(bot), at);
    world().destroy(bot.gameObject());
    frames(1);
  }
}

TEST_F(BotTest, ABombLaysItDownThenItFlickersUp) {
  BotControl& bot = makeBot();
  bot.IsBombed();
  frames(1);
  EXPECT_EQ(bot.diePos, 1.0f);
  seconds(0.35f);
  EXPECT_EQ(bot.diePos, 0.0f);
  EXPECT_EQ(bot.getUp, 1.0f);
  seconds(0.2f);
  EXPECT_EQ(bot.getUp, 0.0f);
  seconds(2.5f);
  EXPECT_FALSE(bot.isbomb);
  EXPECT_EQ(bot.getUp, 0.0f);
}

}  // namespace
}  // namespace tb::testing
