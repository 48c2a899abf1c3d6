// A race over a link that loses, delays and duplicates packets: every client still starts,
// names the same winner and moves each coin once.
#include "game/battle/room_fixture.h"
#include "rooms/udp_proxy.h"

namespace tb::testing {
namespace {

using rooms::testing::LinkFaults;
using rooms::testing::UdpProxy;

class LossyBattleTest : public RoomFixture {
 protected:
  // One line of state per client for a failed wait. The spawner's own bot count stands beside the
  // count of tagged bots, so a bot that was never made can be told from one that this client does
  // not see. The room's property is read only while there is a room.
  std::string describe(const std::vector<BattleGame*>& games) {
    std::string out;
    for (BattleGame* g : games)
      out += g->bear().namePlayer + ": at start " + std::to_string(g->bear().isBattleAllInStartPoint) + ", runners " +
             std::to_string(g->bear().BattlePlayerCount) + ", bots " +
             std::to_string(BotSpawner::of(g->world())->botCount()) + ", tagged " +
             std::to_string(g->world().findAllWithTag(battle::kBotTag).size()) + ", score " +
             ownKey(*g, "BattleScore") + ", room bot " +
             (g->rooms().currentRoom()
                  ? battle::readText(g->rooms().currentRoom()->customProperties, "bot").value_or("<none>")
                  : "<no room>") +
             ", next look " + std::to_string(room(*g).countBot) + "; ";
    return out;
  }
};

TEST_F(LossyBattleTest, OneWinnerAndTheSameCoinsOnEveryClient) {
  // The players connect to the proxy's port, not the server's, and the faults are set before the
  // first of them is made, so joining suffers them as well as the race.
  UdpProxy proxy(server_->port(), 20270102);
  proxy.setFaults(LinkFaults{.drop = 0.15, .duplicate = 0.1, .minDelayMs = 0, .maxDelayMs = 40});
  BattleGame& ann = player("Ann", 1000, proxy.port());
  BattleGame& ben = player("Ben", 1000, proxy.port());
  BattleGame& cy = player("Cy", 1000, proxy.port());
  const std::vector<BattleGame*> all{&ann, &ben, &cy};
  inLobby(all);
  create(ann, 1.0f, 10.0f, 1.0f);
  BotSpawner& bots = *BotSpawner::of(ann.world());
  // The bot stands before anyone else joins, so the count settles at four runners: three players
  // and one bot.
  ASSERT_TRUE(until([&] { return bots.botCount() == 1 && !bots.spawning(); }, 20.0f));
  joinListed(ben, "Ann's rooms");
  joinListed(cy, "Ann's rooms");
  ASSERT_TRUE(untilWall(
      [&] {
        for (BattleGame* g : all)
          if (!g->rooms().inRoom() || g->rooms().playerList().size() != all.size() || !g->bear().isBattleMode())
            return false;
        return true;
      },
      20.0));
  // Everyone at the line, and everyone sees the bot: the pot counts it.
  ASSERT_TRUE(untilWall(
      [&] {
        for (BattleGame* g : all)
          if (!g->bear().isBattleAllInStartPoint || g->bear().BattlePlayerCount != 4) return false;
        return true;
      },
      30.0))
      << describe(all);

  // The second press must not take a second stake: each balance goes from 1000 to 900, not to 800.
  for (BattleGame* g : all) {
    room(*g).BattleReady();
    room(*g).BattleReady();  // pressed twice on a slow link
  }
  ASSERT_TRUE(untilWall(
      [&] {
        for (BattleGame* g : all)
          if (!g->bear().isBattleStart()) return false;
        return true;
      },
      20.0));
  for (BattleGame* g : all) EXPECT_EQ(coins(*g), 900) << g->bear().namePlayer;

  // Ben moves last but goes furthest, so neither the room's creator nor the first to move is the
  // expected winner.
  runTo(ann, 300.0f);
  runTo(cy, 700.0f);
  runTo(ben, 1000.5f);
  ASSERT_TRUE(untilWall(
      [&] {
        for (BattleGame* g : all)
          if (!g->bear().isBattleAllDie()) return false;
        return true;
      },
      20.0));
  for (BattleGame* g : all) EXPECT_EQ(g->bear().BattleWinnerName, "Ben") << g->bear().namePlayer;
  // The condition never holds, so this runs for the whole second. A prize paid twice would leave
  // Ben with 1700 instead of 900 + 400 = 1300.
  untilWall([] { return false; }, 1.0);  // the results show for a while; the prize is paid once
  const int prize = ben.bear().BattlePrize;
  EXPECT_EQ(prize, 400) << "three players and a bot at 100 each";
  EXPECT_EQ(coins(ben), 900 + prize);
  EXPECT_EQ(coins(ann), 900);
  EXPECT_EQ(coins(cy), 900);
}

}  // namespace
}  // namespace tb::testing
