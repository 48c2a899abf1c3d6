// The training race: the player's own one-seat room on the game's rooms service, its bots seated
// by the same spawner as an online room's, racing once the local race starts.
#include "battle/bots/bot_control.h"
#include "battle/bots/bot_spawner.h"
#include "battle/bots/training_room.h"
#include "game/battle/net_battle_fixture.h"

namespace tb::testing {
namespace {

class TrainingRaceTest : public NetBattleFixture {};

TEST_F(TrainingRaceTest, BotsJoinTheOneSeatRoomAndRaceToTheFinish) {
  BattleGame& me = addGame("Ann");
  auto& training = *me.world().findByName(battle::kNetworkManager)->getComponent<TrainingRoom>();
  me.bear().finnishKM = 1000.0f;
  training.open();
  ASSERT_TRUE(until([&] { return training.ready || training.failed; }));
  ASSERT_TRUE(training.ready);
  const RoomState* room = me.rooms().currentRoom();
  ASSERT_NE(room, nullptr);
  EXPECT_FALSE(room->isVisible);  // no lobby lists it
  EXPECT_FALSE(room->isOpen);
  EXPECT_EQ(room->maxPlayers, 1);

  auto& spawner = *BotSpawner::of(me.world());
  ASSERT_TRUE(until([&] { return !spawner.spawning() && spawner.botCount() > 0; }));
  const int bots = spawner.botCount();
  EXPECT_TRUE(bots == 1 || bots == 2) << bots;
  for (int i = 0; i < bots; ++i)  // lanes after the one player
    EXPECT_FLOAT_EQ(spawner.bots()[static_cast<std::size_t>(i)]->transform().position().x, -2.0f + 2.0f * i);

  me.bear().setPhase(RunPhase::BattleRacing);
  me.bear().StartBattle = true;
  BotControl& first = *spawner.bots()[0];
  ASSERT_TRUE(until([&] { return first.speedContainer >= 30.0f; }));
  Vec3 p = first.transform().position();
  p.z = 960.0f;
  first.transform().setPosition(p);
  // Past the finish line (distance - 25) within a couple of seconds of running.
  ASSERT_TRUE(until([&] { return first.transform().position().z > me.bear().finnishKM - 25.0f; }, 3.0f));
  EXPECT_GE(first.score, 975);  // its score, one frame behind its place
}

}  // namespace
}  // namespace tb::testing
