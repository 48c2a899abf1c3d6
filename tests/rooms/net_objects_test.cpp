// Networked objects: creation with server ids, owner streams, removal, and late joiners.
#include <limits>

#include "rooms/raw_peer.h"
#include "rooms/rooms_test_support.h"

namespace tb::rooms::testing {
namespace {

// Follows networked objects from creation to removal, first through real clients and then through
// raw peers that can send what a client would refuse. An object is created by request, gets its id
// from the server, and is then streamed to by its owner and watched by the others.
// NetObjectsTest::create and StreamRelayTest::roomOfTwo both wait until the object is known on
// each side involved, so the tests can use the id straight away. Checks that something does not
// arrive are made after a later message has come through, or after a fixed wait.
const StreamValues kAvatar = {1.0f,
                              0.0f,
                              std::int32_t{42},
                              std::string("hat_cap"),
                              NetVec3{1.5f, 1.25f, -25.0f},
                              NetQuat{0.0f, 0.7071f, 0.0f, 0.7071f}};

// Ann enters the room before Bob, which makes her the master; the removal test relies on this.
class NetObjectsTest : public RoomsTest {
 protected:
  void SetUp() override {
    RoomsTest::SetUp();
    ann = inRoom("Ann", "r");
    bob = inRoom("Bob", "r");
    // Bob being in the room does not mean that Ann has heard of him yet, so her view is awaited
    // too.
    ASSERT_TRUE(until([&] { return ann->client.playerList().size() == 2; }));
  }
  // Creates an object on `owner` and waits until every client in `all` knows it.
  int create(TestClient& owner, const std::string& templ, std::vector<TestClient*> all) {
    // Returns a request number, not the object's id, with 0 meaning that nothing was requested.
    // The id is found by looking for that number among the owner's own objects, the only place
    // where it is kept.
    std::uint32_t request = owner.client.createNetObject(templ, NetVec3{0.0f, 1.7f, 200.0f}, NetQuat{});
    EXPECT_NE(request, 0u);
    // Zero means not found yet. Once set, the id is kept over later polls while the other clients
    // catch up.
    int id = 0;
    EXPECT_TRUE(until([&] {
      for (const NetObject* o : owner.client.netObjects())
        if (o->createRequest == request) id = o->id;
      if (id == 0) return false;
      for (TestClient* c : all)
        if (!c->client.findNetObject(id)) return false;
      return true;
    }));
    return id;
  }
  std::unique_ptr<TestClient> ann, bob;
};

TEST_F(NetObjectsTest, CreatedObjectsExistEverywhereWithServerIdsAndTheirCreatorAsOwner) {
  const int avatar = create(*ann, "PlayerBear", {ann.get(), bob.get()});
  const int shield = create(*ann, "Shield", {ann.get(), bob.get()});
  EXPECT_GT(avatar, 0);
  EXPECT_NE(avatar, shield);
  // Needs no null check, as create() has already waited for Bob to know the object.
  const NetObject* seen = bob->client.findNetObject(shield);
  EXPECT_EQ(seen->templateName, "Shield");
  EXPECT_EQ(seen->ownerActorNumber, ann->client.localPlayer()->actorNumber);
  EXPECT_FALSE(seen->isMine);
  EXPECT_EQ(seen->createRequest, 0u) << "only the creator gets its request number back";
  EXPECT_EQ(seen->position, (NetVec3{0.0f, 1.7f, 200.0f}));
  // The same object gives a different isMine in each client, depending on who is asking.
  EXPECT_TRUE(ann->client.findNetObject(shield)->isMine);
}

TEST_F(NetObjectsTest, StreamsReachTheOthersButNeverComeBackToTheOwner) {
  const int avatar = create(*ann, "PlayerBear", {ann.get(), bob.get()});
  ASSERT_TRUE(ann->client.writeStream(avatar, kAvatar));
  ASSERT_TRUE(until([&] { return !bob->events.streams.empty(); }));
  EXPECT_EQ(bob->events.streams.back().id, avatar);
  EXPECT_EQ(bob->client.findNetObject(avatar)->stream, kAvatar);
  // Refused by the client itself, as the return value shows, without waiting for an answer.
  EXPECT_FALSE(bob->client.writeStream(avatar, kAvatar)) << "not the owner";

  StreamValues moved = kAvatar;
  // Index 4 is the position in kAvatar; only its last coordinate changes, from -25 to 10.
  moved[4] = NetVec3{1.5f, 1.25f, 10.0f};
  ASSERT_TRUE(ann->client.writeStream(avatar, moved));
  // Polls the value, not the events, since the first stream has already left an event behind.
  ASSERT_TRUE(until([&] { return bob->client.findNetObject(avatar)->stream == moved; }));
  // Checked once Bob has both streams, so an echo to Ann has had time to show up.
  EXPECT_TRUE(ann->events.streams.empty());

  StreamValues bad = kAvatar;
  bad[0] = std::numeric_limits<float>::quiet_NaN();
  EXPECT_FALSE(ann->client.writeStream(avatar, bad)) << "a NaN would be refused by the server";
}

TEST_F(NetObjectsTest, AJoinerReceivesTheObjectsThereWithTheirLatestStream) {
  const int avatar = create(*ann, "PlayerBear", {ann.get(), bob.get()});
  ASSERT_TRUE(ann->client.writeStream(avatar, kAvatar));
  // Bob having the stream proves that the server has handled it before Cid joins. Nothing is
  // written afterwards, so Cid can only get it from what the server kept.
  ASSERT_TRUE(until([&] { return !bob->events.streams.empty(); }));
  auto cid = inRoom("Cid", "r");
  ASSERT_TRUE(until([&] { return cid->client.findNetObject(avatar); }));
  EXPECT_EQ(cid->client.findNetObject(avatar)->stream, kAvatar);
  ASSERT_EQ(cid->events.objectsCreated.size(), 1u) << "announced after onJoinedRoom";
}

TEST_F(NetObjectsTest, RemovedByRequestOrWhenTheOwnerLeaves) {
  const int item = create(*ann, "Turbo", {ann.get(), bob.get()});
  const int bot = create(*ann, "BotBear", {ann.get(), bob.get()});
  const int bobAvatar = create(*bob, "PlayerBear", {ann.get(), bob.get()});

  ASSERT_TRUE(ann->client.removeNetObject(item));
  ASSERT_TRUE(until([&] { return !bob->client.findNetObject(item); }));
  // Exactly one removal, so the event is not repeated and no other object has gone.
  EXPECT_EQ(bob->events.objectsRemoved, std::vector<int>{item});

  ASSERT_TRUE(ann->client.leaveRoom());
  ASSERT_TRUE(until([&] { return !bob->client.findNetObject(bot); }));
  // Only the leaver's objects go: Ann's bot is removed while Bob's avatar stays.
  EXPECT_NE(bob->client.findNetObject(bobAvatar), nullptr);
  ASSERT_TRUE(until([&] { return ann->events.left == 1; }));
  EXPECT_TRUE(ann->client.netObjects().empty());
  EXPECT_EQ(ann->events.objectsRemoved.size(), 3u) << "the turbo, then the bot and Bob's avatar as its view empties";
}

TEST_F(NetObjectsTest, TheMasterMayRemoveAnyObjectOfTheRoom) {
  const int bobTrap = create(*bob, "Trap", {ann.get(), bob.get()});
  ASSERT_TRUE(ann->client.isMasterClient());
  // Ann does not own the trap, so only her being master allows this.
  ASSERT_TRUE(ann->client.removeNetObject(bobTrap));
  ASSERT_TRUE(until([&] { return !bob->client.findNetObject(bobTrap) && !ann->client.findNetObject(bobTrap); }));
}

// Bare peers stream what the real client never would: too fast, or not a stream at all.
class StreamRelayTest : public RoomsTest {
 protected:
  // A room of two raw peers, the first owning an object; returns its id.
  int roomOfTwo(RawPeer& owner, RawPeer& watcher, const std::string& room) {
    EXPECT_TRUE(owner.hello("Owner"));
    EXPECT_TRUE(watcher.hello("Watcher"));
    EXPECT_NE(owner.enter(room, battleOptions()), 0);
    // The watcher must be in before the object is created, since the wait below counts on it
    // getting ObjectCreated.
    EXPECT_NE(watcher.enter(room, battleOptions()), 0);
    owner.send(msg::CreateObject{1, "PlayerBear", NetVec3{}, NetQuat{}});
    EXPECT_TRUE(owner.pumpUntil([&] { return owner.count<msg::ObjectCreated>() > 0; }));
    EXPECT_TRUE(watcher.pumpUntil([&] { return watcher.count<msg::ObjectCreated>() > 0; }));
    // Gives 0 if no object was announced, so a failed setup does not dereference null.
    return owner.last<msg::ObjectCreated>() ? owner.last<msg::ObjectCreated>()->id : 0;
  }
  static ClientMessage streamOf(int id, const StreamValues& values) {
    return msg::StreamWrite{{StreamEntry{id, encodeStreamValues(values)}}};
  }
};

TEST_F(StreamRelayTest, AnOwnerWritingFasterThanTheStreamRateIsRelayedAtTheRateWithItsLatestValue) {
  RawPeer owner(server->port()), watcher(server->port());
  const int id = roomOfTwo(owner, watcher, "fast");
  // 200 writes a second for one second, each one's number in the stream.
  const auto start = std::chrono::steady_clock::now();
  std::int32_t n = 0;
  while (std::chrono::steady_clock::now() - start < 1s) {
    owner.send(streamOf(id, {++n}), wire::kStreamChannel);
    owner.pumpUntil([] { return false; }, 5ms);
    watcher.pumpUntil([] { return false; }, 0ms);
  }
  auto lastSeen = [&] {
    const msg::StreamRelay* r = watcher.last<msg::StreamRelay>();
    auto values = r ? decodeStreamValues(r->entries.back().values) : std::nullopt;
    return values ? std::get<std::int32_t>(values->front()) : 0;
  };
  // Streams are unreliable, and on a loaded machine ENet's throttle may drop the last write or
  // its relay. So the owner ends on bursts of ten writes that reach the server together, until
  // the watcher gets one: what it gets must be the burst's last value, never an earlier one.
  const auto giveUp = std::chrono::steady_clock::now() + 15s;
  while (lastSeen() != n && std::chrono::steady_clock::now() < giveUp) {
    for (int i = 0; i < 10; ++i) owner.send(streamOf(id, {++n}), wire::kStreamChannel);
    owner.pumpUntil([] { return false; }, 5ms);
    watcher.pumpUntil([&] { return lastSeen() == n; }, 200ms);
  }
  ASSERT_EQ(lastSeen(), n) << "the latest value arrives";
  // Every relay counted went out between the first write and now, at most one per interval.
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const int rate = server->config().streamRateHz;
  EXPECT_GT(watcher.count<msg::StreamRelay>(), 0);
  EXPECT_LE(watcher.count<msg::StreamRelay>(), rate * (seconds + 0.5) + 1) << "over " << seconds << " s";
  EXPECT_EQ(owner.count<msg::StreamRelay>(), 0) << "never back to the owner";
}

TEST_F(StreamRelayTest, AMalformedStreamIsRefusedAndReachesNobody) {
  RawPeer owner(server->port()), watcher(server->port());
  const int id = roomOfTwo(owner, watcher, "bad");
  // The message around the entry is encoded normally; only the values inside are malformed, so the
  // refusal has to come from checking the stream itself.
  const Bytes bad = encode(ClientMessage{msg::StreamWrite{{StreamEntry{id, {0x91, 0x80}}}}});
  owner.sendRaw(bad, wire::kStreamChannel);
  ASSERT_TRUE(owner.pumpUntil([&] { return owner.lastError().has_value(); }));
  EXPECT_EQ(owner.last<msg::Error>()->request, MessageType::StreamWrite);
  EXPECT_EQ(owner.lastError(), RoomsError::InvalidMessage);
  // A good stream after it still goes through, and is the only one the watcher ever sees.
  owner.send(streamOf(id, {std::int32_t{7}}), wire::kStreamChannel);
  ASSERT_TRUE(watcher.pumpUntil([&] { return watcher.count<msg::StreamRelay>() > 0; }));
  // Leaves time for a second relay to turn up, which would make the count 2.
  watcher.pumpUntil([] { return false; }, 200ms);
  EXPECT_EQ(watcher.count<msg::StreamRelay>(), 1);
}

}  // namespace
}  // namespace tb::rooms::testing
