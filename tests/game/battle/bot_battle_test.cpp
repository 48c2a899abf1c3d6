// A race against the training room's bots through the run controller's battle screens, with
// the flags set as the room controller sets them: the lobby offers ready (bots fill the seats),
// the countdown holds the bear while the bots wait, the race runs, and a bot at the finish is
// a loss that pays nothing.
#include "battle/bots/bot_control.h"
#include "battle/bots/bot_spawner.h"
#include "battle/bots/training_room.h"
#include "game/battle/net_battle_fixture.h"
#include "run/widgets.h"

namespace tb::testing {
namespace {

class BotBattleTest : public NetBattleFixture {};

TEST_F(BotBattleTest, ARaceAgainstTheBotsFromTheLobbyToALoss) {
  BattleGame& me = addGame("Ann");
  me.runtime->prefs()->setInt("Ann_coinAmount", 500);
  auto& training = *me.world().findByName(battle::kNetworkManager)->getComponent<TrainingRoom>();
  TouchControl& c = me.bear();
  c.finnishKM = 1000.0f;
  training.open();
  auto& spawner = *BotSpawner::of(me.world());
  ASSERT_TRUE(
      until([&] { return training.failed || (training.ready && !spawner.spawning() && spawner.botCount() > 0); }));
  ASSERT_FALSE(training.failed);

  c.isMultiplayerMode = true;
  c.BattleBet = 0;
  c.BattleMaxPlayer = 4;
  c.BattlePlayerCount = 1 + spawner.botCount();
  c.isBattleAllInStartPoint = true;
  c.isBattleMaster = true;
  c.setPhase(RunPhase::BattleLobby);
  c.StartRunning(-25.0f);
  frames(2);
  auto shown = [&](const char* path) {
    GameObject* o = me.world().find(std::string("Canvas/BattleUIPanel/") + path);
    return o && o->activeInHierarchy();
  };
  EXPECT_TRUE(shown("Ready")) << "the bots fill the seats: ready at once";
  EXPECT_FALSE(shown("Waiting"));

  c.setPhase(RunPhase::BattleWaiting);
  frames(1);
  c.setPhase(RunPhase::BattleRacing);
  BotControl& first = *spawner.bots()[0];
  const float bearAtLine = c.transform().position().z;
  seconds(2.0f);
  EXPECT_TRUE(shown("StartCount"));
  EXPECT_FLOAT_EQ(c.transform().position().z, bearAtLine) << "the bear waits for GO";
  ASSERT_TRUE(until([&] { return c.StartBattle; }, 3.0f));
  for (int i = 0; i < 20; ++i) {  // off the line
    if (i % 2 == 0)
      c.TouchLeft();
    else
      c.TouchRight();
    frames(6);
  }
  EXPECT_GT(c.transform().position().z, bearAtLine + 2.0f);
  ASSERT_TRUE(until([&] { return first.speedContainer >= 30.0f; }));

  // The first bot nears the finish and crosses it; the room ends the race without a winner of
  // ours, and the results show the loss.
  Vec3 p = first.transform().position();
  p.z = 960.0f;
  first.transform().setPosition(p);
  ASSERT_TRUE(until([&] { return first.transform().position().z > c.finnishKM - 25.0f; }, 3.0f));
  c.setPhase(RunPhase::BattleOver);
  frames(2);
  EXPECT_EQ(widgets::textOf(me.world().find("Canvas/BattleUIDiePanel/TextWinLose")->ref()), "You Lose!");
  EXPECT_EQ(me.runtime->prefs()->getInt("Ann_coinAmount"), 500);
  EXPECT_TRUE(c.anim->getBool("Sit"));
}

}  // namespace
}  // namespace tb::testing
