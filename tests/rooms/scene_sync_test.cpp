// Scene loads with automatic scene sync, and the embedded server of the game process.
#include "backends/rooms/embedded_rooms_server.h"
#include "rooms/rooms_test_support.h"

namespace tb::rooms::testing {
namespace {

using SceneSyncTest = RoomsTest;

// Covers four clients, which fills the default limit: the master, a follower that syncs, a loner
// that doesn't, and one that syncs but arrives after the load.
TEST_F(SceneSyncTest, SyncingClientsFollowTheMastersSceneLoadsAndLateJoinersLoadItOnEntry) {
  auto master = connected("Master");
  master->client.setAutomaticallySyncScene(true);
  ASSERT_TRUE(master->client.createRoom("Room 1", battleOptions()));
  ASSERT_TRUE(until([&] { return master->client.inRoom(); }));
  auto follower = inRoom("Follower", "Room 1");
  follower->client.setAutomaticallySyncScene(true);
  auto loner = inRoom("Loner", "Room 1");  // does not sync

  master->client.loadScene("level");
  ASSERT_TRUE(until([&] { return !master->events.scenes.empty() && !follower->events.scenes.empty(); }));
  EXPECT_EQ(master->events.scenes, std::vector<std::string>{"level"});
  EXPECT_EQ(follower->events.scenes, std::vector<std::string>{"level"});

  auto late = connected("Late");
  // Sync is switched on before joining, so that entering the room is what triggers the load of the
  // scene already set.
  late->client.setAutomaticallySyncScene(true);
  ASSERT_TRUE(late->client.joinRoom("Room 1"));
  ASSERT_TRUE(until([&] { return !late->events.scenes.empty(); }));
  EXPECT_EQ(late->events.scenes[0], "level");
  EXPECT_EQ(late->client.currentRoom()->scene, "level");
  EXPECT_TRUE(loner->events.scenes.empty());

  // A non-master load stays local.
  follower->client.loadScene("GameLevel");
  ASSERT_TRUE(until([&] { return follower->events.scenes.size() == 2; }));
  // The follower's own load is done by now; the extra time would let a wrongly shared "GameLevel"
  // reach the late client, whose count must stay at 1.
  pumpFor(queue, 300ms);
  EXPECT_EQ(late->events.scenes.size(), 1u);
}

// The first server gets a free port and the second is pointed at that same port, so its start
// fails. Its client config must still lead to the first server.
TEST(EmbeddedRoomsServerTest, TheFirstGameHostsAndASecondOneJoinsIt) {
  MainThreadQueue queue;
  EmbeddedRoomsServer first(0);
  ASSERT_TRUE(first.start());
  ASSERT_TRUE(first.hosting());
  EmbeddedRoomsServer second(first.port());  // the same machine, the same port
  EXPECT_FALSE(second.start());
  EXPECT_FALSE(second.hosting());
  EXPECT_EQ(second.clientConfig().port, first.port());

  // Declared after the queue and the servers, so the clients are destroyed before the things they
  // depend on.
  TestClient a(first.clientConfig(), queue);
  TestClient b(second.clientConfig(), queue);
  a.client.setNickName("A");
  b.client.setNickName("B");
  ASSERT_TRUE(a.client.connect(""));
  ASSERT_TRUE(b.client.connect(""));
  ASSERT_TRUE(pumpUntil(queue, [&] { return a.client.isConnected() && b.client.isConnected(); }));
  ASSERT_TRUE(a.client.joinOrCreateRoom("together", battleOptions()));
  ASSERT_TRUE(pumpUntil(queue, [&] { return a.client.inRoom(); }));
  // A plain join, which can't create the room, so success proves that both configs reach the same
  // server.
  ASSERT_TRUE(b.client.joinRoom("together"));
  ASSERT_TRUE(pumpUntil(queue, [&] { return b.client.inRoom() && a.client.playerList().size() == 2; }));
}

}  // namespace
}  // namespace tb::rooms::testing
