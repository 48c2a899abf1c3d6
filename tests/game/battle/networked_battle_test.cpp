// Two games in one room of a real rooms server: remote bears, bots and items as every client
// sees them.
#include "battle/avatars/player_sync.h"
#include "battle/bots/bot_control.h"
#include "battle/bots/bot_spawner.h"
#include "battle/items/battle_items.h"
#include "battle/net/net_view.h"
#include "game/battle/net_battle_fixture.h"

namespace tb::testing {
namespace {

class NetworkedBattleTest : public NetBattleFixture {
 protected:
  // The base sets up the server first, since `addGame` needs its port. Ann is first in the list
  // and so becomes the master. The race state is set by hand on both bears, with the timer already
  // below zero, so no test has to sit through a countdown.
  void SetUp() override {
    NetBattleFixture::SetUp();
    a = &addGame("Ann");
    b = &addGame("Ben");
    meet({a, b});
    for (BattleGame* g : {a, b}) {
      g->bear().setPhase(RunPhase::BattleRacing);
      g->bear().StartBattle = true;
      g->bear().startBattleTimer = -1.5f;
    }
  }
  // The avatar of `owner` as `viewer` shows it.
  GameObject* avatarOf(BattleGame& viewer, BattleGame& owner) {
    // Avatars are matched by their owner's actor number, as every one of them carries the same
    // tag. The owner must be in the room for its local player to be read, and null means the
    // viewer has no avatar for it.
    const int actor = owner.rooms().localPlayer()->actorNumber;
    for (GameObject* o : viewer.world().findAllWithTag(battle::kRemoteTag))
      if (NetView::of(*o)->ownerActorNumber == actor) return o;
    return nullptr;
  }
  // Only z changes; the bear keeps its lane and its height.
  void placeBear(BattleGame& g, float z) {
    Vec3 p = g.bear().transform().position();
    p.z = z;
    g.bear().transform().setPosition(p);
  }
  BattleItems& items(BattleGame& g) {
    return *g.world().findByName(battle::kNetworkManager)->getComponent<BattleItems>();
  }
  std::size_t named(BattleGame& g, const char* name) {
    std::size_t n = 0;
    // The whole condition is added as 0 or 1. Inactive and destroyed objects of the same name are
    // left out.
    g.world().forEachObject([&](GameObject& o) { n += o.name() == name && !o.isDestroyed() && o.activeInHierarchy(); });
    return n;
  }

  // Both point into `games_`, which owns the games until teardown.
  BattleGame* a = nullptr;
  BattleGame* b = nullptr;
};

TEST_F(NetworkedBattleTest, ARemoteBearFollowsItsOwnerAndHidesBeyondSeventyMetres) {
  placeBear(*a, 69.0f);
  GameObject* annOnBen = avatarOf(*b, *a);
  ASSERT_NE(annOnBen, nullptr);
  // Ann's new position has to cross the network, so Ben's copy is given time to come within 0.1 m
  // of it.
  ASSERT_TRUE(until([&] { return annOnBen->transform().position().z > 68.9f; }));
  auto* sync = annOnBen->getComponent<PlayerSync>();
  frames(1);
  EXPECT_TRUE(sync->shown);
  EXPECT_TRUE(annOnBen->find("Armature")->activeSelf());
  EXPECT_TRUE(annOnBen->find("PlayerName")->activeSelf());
  EXPECT_EQ(sync->username, "Ann");

  placeBear(*b, -2.0f);  // now 71 m behind Ann
  // Fixed frames are enough here: only Ben's own bear moved, and his game can measure 69 - (-2) =
  // 71 m without waiting for a message.
  frames(2);
  EXPECT_FALSE(sync->shown);
  EXPECT_FALSE(annOnBen->find("Armature")->activeSelf());
  EXPECT_FALSE(annOnBen->find("PlayerName")->activeSelf());

  placeBear(*b, 0.0f);
  frames(2);
  EXPECT_TRUE(sync->shown);
  a->bear().anim->setBool("Die", true);  // Ann falls: her bear loses its armature while the flag holds
  ASSERT_TRUE(until([&] { return sync->die == 1.0f; }));
  // The flag has just arrived on Ben's copy; one more frame lets the copy act on it.
  frames(1);
  EXPECT_FALSE(annOnBen->find("Armature")->activeSelf());
  EXPECT_FALSE(sync->shown);

  // Her avatar publishes what the player list and the tombstones read.
  ASSERT_TRUE(until([&] {
    const RoomPlayer* ann = b->rooms().findPlayer(a->rooms().localPlayer()->actorNumber);
    auto it = ann->customProperties.find("DieLoc");
    // The key may not have arrived yet, so its absence means keep waiting. The position is
    // published as text in whole metres, which makes z 69 read "69".
    return it != ann->customProperties.end() && std::get<std::string>(it->second) == "69";
  }));
  const RoomPlayer* ann = b->rooms().findPlayer(a->rooms().localPlayer()->actorNumber);
  EXPECT_EQ(std::get<std::string>(ann->customProperties.at("Score")), "69");
}

TEST_F(NetworkedBattleTest, TheMastersBotsStandInTheLanesAfterThePlayersOnEveryClient) {
  // The same distance as the "fin" property in the room options.
  a->bear().finnishKM = 1000.0f;
  auto& spawner = *BotSpawner::of(a->world());
  spawner.SpawnBot(2);
  ASSERT_TRUE(until([&] { return !spawner.spawning() && spawner.botCount() == 2; }));
  // Lane markers stand at x = -4 + 2 x lane. Two players put the first bot at index 2, so -4 + 4 =
  // 0, and the next at index 3, so -4 + 6 = 2.
  EXPECT_FLOAT_EQ(spawner.bots()[0]->transform().position().x, 0.0f);  // "Slot2": after two players
  EXPECT_FLOAT_EQ(spawner.bots()[1]->transform().position().x, 2.0f);
  // The room was created with "bot" at 0, so a 2 seen by Ben shows that the master's count has
  // reached him.
  ASSERT_TRUE(until([&] {
    auto it = b->rooms().currentRoom()->customProperties.find("bot");
    return it != b->rooms().currentRoom()->customProperties.end() && std::get<std::int64_t>(it->second) == 2;
  }));

  auto& collected = *BotSpawner::of(b->world());
  // Ben's spawner gathers the copies he already receives instead of making bots. The count is
  // tested first, so `bots()[1]` is not read before it exists, and the name is awaited as well
  // because a copy can be there before its name is.
  collected.waitReadBot();
  ASSERT_TRUE(
      until([&] { return collected.botCount() == 2 && collected.bots()[1]->BotName == spawner.bots()[1]->BotName; }));
  std::vector<std::string> names, theirs;
  for (BotControl* bot : spawner.bots()) names.push_back(bot->BotName);
  for (BotControl* bot : collected.bots()) theirs.push_back(bot->BotName);
  std::sort(names.begin(), names.end());
  std::sort(theirs.begin(), theirs.end());
  EXPECT_EQ(names, theirs);
  // The master's runner moves them; Ben's copies follow.
  ASSERT_TRUE(until([&] { return collected.bots()[0]->transform().position().z > 5.0f; }, 15.0f));
}

TEST_F(NetworkedBattleTest, ABombKnocksTheRivalDownUnlessItsShieldIsUp) {
  placeBear(*b, 10.0f);
  // The throw is made in Ann's game, so she must first see Ben ahead of her.
  ASSERT_TRUE(until([&] { return avatarOf(*a, *b)->transform().position().z > 9.5f; }));
  items(*a).UseItem(BattleItems::Bomb);
  ASSERT_TRUE(until([&] { return b->bear().slipTime >= 1; }));
  EXPECT_TRUE(b->bear().bombed);
  // Both keys go, and the hit is not taken twice.
  ASSERT_TRUE(until([&] { return !b->rooms().localPlayer()->customProperties.count("useBoom"); }));
  EXPECT_FALSE(b->rooms().localPlayer()->customProperties.count("waitBoom"));
  // Half a second more of frames gives a repeated hit the chance to show; the count must still be
  // exactly 1.
  frames(30);
  EXPECT_EQ(b->bear().slipTime, 1);

  // Undoes the first hit, so that Ben is racing again and a count above 0 at the end could only
  // come from the second bomb.
  b->bear().slipTime = 0;
  b->bear().setPhase(RunPhase::BattleRacing);
  b->bear().isBattleDie = false;
  items(*b).UseItem(BattleItems::Shield);
  seconds(2.0f);
  items(*a).UseItem(BattleItems::Bomb);
  // The key must be seen to arrive before its removal is awaited. It is already absent after the
  // first bomb, so the second wait alone would pass at once and the test would end before the new
  // bomb reached Ben.
  ASSERT_TRUE(until([&] { return b->rooms().localPlayer()->customProperties.count("useBoom") == 1; }));
  ASSERT_TRUE(until([&] { return !b->rooms().localPlayer()->customProperties.count("useBoom"); }));
  frames(30);
  EXPECT_EQ(b->bear().slipTime, 0);
  EXPECT_TRUE(b->bear().shielded);
}

TEST_F(NetworkedBattleTest, TrapsGoIntoEveryOtherLaneOfTheFirstFour) {
  items(*a).UseItem(BattleItems::Trap);  // Ann runs in lane 2 (x 0)
  for (BattleGame* g : {a, b}) {
    // Both worlds must show three traps, Ann's own and Ben's copy of them.
    ASSERT_TRUE(until([&] { return named(*g, "Trap") == 3; }));
    std::vector<float> xs;
    g->world().forEachObject([&](GameObject& o) {
      if (o.name() == "Trap" && o.activeInHierarchy()) {
        xs.push_back(o.transform().position().x);
        EXPECT_NEAR(o.transform().position().z, a->bear().transform().position().z + 6.0f, 0.5f);
      }
    });
    // Objects are not visited in lane order, so the positions are sorted first. Exact comparison
    // works because these small whole numbers have exact float values; x 0 is missing as Ann's own
    // lane, and x 4 as the fifth.
    std::sort(xs.begin(), xs.end());
    EXPECT_EQ(xs, (std::vector<float>{-4.0f, -2.0f, 2.0f}));  // lanes 0, 1 and 3; never lane 4
  }
}

}  // namespace
}  // namespace tb::testing
