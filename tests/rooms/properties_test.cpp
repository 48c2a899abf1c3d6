// Room and player custom properties: replication, removal, echo and the server's order.
#include "rooms/rooms_test_support.h"

namespace tb::rooms::testing {
namespace {

// Checks how property writes travel from one client through the server to both views. Ann and Bob
// share a room from SetUp on; a test writes through one client and polls the other's room or
// player until the change shows. The writer's own copy changes only when the server sends the
// write back, so the server's order decides between competing writes. Setters returning true do
// not mean that the server accepted the write: a refusal arrives later as an event.
class PropertiesTest : public RoomsTest {
 protected:
  void SetUp() override {
    RoomsTest::SetUp();
    ann = inRoom("Ann", "r");
    bob = inRoom("Bob", "r");
    // Ann may learn of Bob after he is in, and the tests look him up in her view.
    ASSERT_TRUE(until([&] { return ann->client.playerList().size() == 2; }));
  }
  std::unique_ptr<TestClient> ann, bob;
};

// Null stands for an unknown player as well as a missing key, so it can be polled before either
// exists. The pointer leads into the player's own map and should not be kept across a pump.
const PropertyValue* prop(const RoomPlayer* p, const std::string& key) {
  if (!p) return nullptr;
  auto it = p->customProperties.find(key);
  return it == p->customProperties.end() ? nullptr : &it->second;
}

TEST_F(PropertiesTest, EveryValueKindReplicatesAndNullRemovesTheKey) {
  const Properties values = {{"i", std::int64_t{-7}}, {"f", 2.5}, {"s", std::string("Ready")}, {"b", true}};
  ASSERT_TRUE(ann->client.setRoomProperties(values));
  // Waiting for one key is enough: all four went out in a single write, and the loop below expects
  // them together.
  ASSERT_TRUE(until([&] { return bob->client.currentRoom()->customProperties.count("b"); }));
  for (const auto& [key, value] : values) EXPECT_EQ(bob->client.currentRoom()->customProperties.at(key), value) << key;

  // Bob removes a key that Ann wrote; room properties do not belong to their writer.
  ASSERT_TRUE(bob->client.setRoomProperties({{"s", std::monostate{}}}));
  ASSERT_TRUE(until([&] { return !ann->client.currentRoom()->customProperties.count("s"); }));
  // "bet" came with the room's options, not from this test's writes.
  EXPECT_EQ(ann->client.currentRoom()->customProperties.count("bet"), 1u) << "other keys stay";

  const int bobActor = bob->client.localPlayer()->actorNumber;
  ASSERT_TRUE(
      bob->client.setPlayerProperties(bobActor, {{"BattleScore", std::string("12")}, {"DieLoc", std::string("0")}}));
  ASSERT_TRUE(until([&] { return prop(ann->client.findPlayer(bobActor), "DieLoc"); }));
  EXPECT_EQ(*prop(ann->client.findPlayer(bobActor), "BattleScore"), PropertyValue(std::string("12")));
  ASSERT_TRUE(bob->client.setPlayerProperties(bobActor, {{"DieLoc", std::monostate{}}}));
  ASSERT_TRUE(until([&] { return !prop(ann->client.findPlayer(bobActor), "DieLoc"); }));
}

TEST_F(PropertiesTest, TheWriterSeesItsOwnWriteOnlyWhenTheServerEchoesIt) {
  const int me = ann->client.localPlayer()->actorNumber;
  ASSERT_TRUE(ann->client.setPlayerProperties(me, {{"Ready", std::string("1")}}));
  // The queue has not been pumped since the write, so an echo cannot have been processed yet.
  EXPECT_EQ(prop(ann->client.localPlayer(), "Ready"), nullptr) << "no local guess before the echo";
  ASSERT_TRUE(until([&] { return prop(ann->client.localPlayer(), "Ready"); }));
  ASSERT_FALSE(ann->events.playerChanges.empty());
  EXPECT_EQ(ann->events.playerChanges.back().first, me);
}

TEST_F(PropertiesTest, ConcurrentWritesConvergeOnTheServersOrder) {
  // Both write the same shared key onto Bob, many times, without waiting for each other.
  const int bobActor = bob->client.localPlayer()->actorNumber;
  for (int i = 0; i < 30; ++i) {
    ASSERT_TRUE(ann->client.setPlayerProperties(bobActor, {{"msg", "ann " + std::to_string(i)}}));
    ASSERT_TRUE(bob->client.setPlayerProperties(bobActor, {{"msg", "bob " + std::to_string(i)}}));
    // Only Ann writes "bet", so its final value must be 29. "fin" and "msg" have two writers and
    // may end with either one's text, so settled() only asks that both views agree on them.
    ASSERT_TRUE(ann->client.setRoomProperties({{"bet", std::int64_t{i}}, {"fin", "a" + std::to_string(i)}}));
    ASSERT_TRUE(bob->client.setRoomProperties({{"fin", "b" + std::to_string(i)}}));
  }
  auto settled = [&] {
    const PropertyValue* a = prop(ann->client.findPlayer(bobActor), "msg");
    const PropertyValue* b = prop(bob->client.findPlayer(bobActor), "msg");
    return a && b && *a == *b &&
           ann->client.currentRoom()->customProperties == bob->client.currentRoom()->customProperties &&
           ann->client.currentRoom()->customProperties.at("bet") == PropertyValue(std::int64_t{29});
  };
  ASSERT_TRUE(until(settled));
  // Seeing 29 proves that Ann's last room write arrived, but Bob's may still be on its way, so the
  // views are compared again after a pause.
  pumpFor(queue, 300ms);
  EXPECT_TRUE(settled()) << "both views hold the server's last write";
}

TEST_F(PropertiesTest, RewritingAnUnchangedValueSendsNothing) {
  const int me = ann->client.localPlayer()->actorNumber;
  ASSERT_TRUE(ann->client.setPlayerProperties(me, {{"Score", std::string("5")}}));
  ASSERT_TRUE(until([&] { return prop(bob->client.findPlayer(me), "Score"); }));
  // Lets messages still under way from the setup arrive before the baseline is taken.
  pumpFor(queue, 100ms);
  const std::uint64_t before = server->stats().messagesIn;
  for (int frame = 0; frame < 120; ++frame) {  // the avatar's owner writes it every frame
    ASSERT_TRUE(ann->client.setPlayerProperties(me, {{"Score", std::string("5")}}));
    // The room is already open, so this too changes nothing.
    ASSERT_TRUE(ann->client.setRoomOpen(true));
  }
  ASSERT_TRUE(ann->client.setPlayerProperties(me, {{"Score", std::string("6")}}));
  ASSERT_TRUE(until([&] { return *prop(bob->client.findPlayer(me), "Score") == PropertyValue(std::string("6")); }));
  // The loop makes 240 calls and only the final "6" needs a message; the limit of 3 leaves two for
  // other traffic.
  EXPECT_LE(server->stats().messagesIn - before, 3u);
}

TEST_F(PropertiesTest, WritesBeyondThePropertyLimitAreRefusedWhole) {
  RoomsServerConfig config = loopbackServerConfig();
  config.maxPlayerProperties = 3;
  startServer(config);
  // Replaces the Ann from SetUp with one that joins the server using the new limit.
  ann = inRoom("Ann", "r");
  const int me = ann->client.localPlayer()->actorNumber;
  ASSERT_TRUE(ann->client.setPlayerProperties(me, {{"a", true}, {"b", true}}));
  // Returns true because the write was sent; the server's refusal comes as an event.
  ASSERT_TRUE(ann->client.setPlayerProperties(me, {{"c", true}, {"d", true}}));  // would make 4
  ASSERT_TRUE(until([&] { return !ann->events.refusals.empty(); }));
  EXPECT_EQ(ann->events.refusals[0], RoomsError::TooManyProperties);
  // The limit applies to the result, not to the keys written: 2 - 1 + 1 = 2, within 3.
  ASSERT_TRUE(ann->client.setPlayerProperties(me, {{"a", std::monostate{}}, {"c", true}}));  // stays at 2
  ASSERT_TRUE(until([&] { return prop(ann->client.localPlayer(), "c"); }));
  // "c" has been set again since, so it is the missing "d" that shows no part of the refused write
  // was kept.
  EXPECT_EQ(prop(ann->client.localPlayer(), "d"), nullptr);
  EXPECT_EQ(ann->client.localPlayer()->customProperties.size(), 2u);
}

}  // namespace
}  // namespace tb::rooms::testing
