// The server's authority: what a client may not do, refused by the server whatever the client
// sends, and kicking done by the server itself.
#include "rooms/raw_peer.h"
#include "rooms/rooms_test_support.h"

namespace tb::rooms::testing {
namespace {

// Each test starts with Ann as master of room "r", owning one object whose stream holds the single
// value 1, and with Cid as a second member. Refused requests are judged by Cid's copy of the room,
// since that shows what the server passed on.
class AuthorityTest : public RoomsTest {
 protected:
  void SetUp() override {
    RoomsTest::SetUp();
    // Ann has to enter first: the later tests count on her being master.
    ann = inRoom("Ann", "r");  // master
    cid = inRoom("Cid", "r");  // watches what reaches the others
    cid->client.setAutomaticallySyncScene(true);
    // The call returns a request number, not an object id. The id is found once an object carrying
    // that createRequest turns up, and the wait also lasts until Cid knows the object.
    std::uint32_t request = ann->client.createNetObject("PlayerBear", NetVec3{}, NetQuat{});
    ASSERT_TRUE(until([&] {
      for (const NetObject* o : ann->client.netObjects())
        if (o->createRequest == request) annAvatar = o->id;
      return annAvatar != 0 && cid->client.findNetObject(annAvatar);
    }));
    // This value is the baseline: a refused write of 666 must leave it at 1.
    ASSERT_TRUE(ann->client.writeStream(annAvatar, {std::int32_t{1}}));
    ASSERT_TRUE(until([&] { return !cid->events.streams.empty(); }));
    annActor = ann->client.localPlayer()->actorNumber;
  }

  std::unique_ptr<TestClient> ann, cid;
  int annAvatar = 0;
  int annActor = 0;
};

TEST_F(AuthorityTest, RequestsBeyondAPlayersRightsAreRefusedAndChangeNothing) {
  // Bob builds his messages directly, so the server has to refuse them without help from checks in
  // the client class.
  RawPeer bob(server->port());
  ASSERT_TRUE(bob.hello("Bob"));
  ASSERT_NE(bob.enter("r", battleOptions()), 0);
  ASSERT_TRUE(until([&] { return cid->client.playerList().size() == 3; }));

  struct Case {
    const char* what;
    ClientMessage message;
    RoomsError expected;
    // Cases use channel 0 unless they say otherwise; the stream write goes out on channel 1.
    std::uint8_t channel = 0;
  };
  // Two cases mix a permitted key with a forbidden one. The whole message must be refused, so the
  // permitted "Ready" and "note" may not appear afterwards either.
  const Case cases[] = {
      {"stream of another's object",
       msg::StreamWrite{{StreamEntry{annAvatar, encodeStreamValues({std::int32_t{666}})}}}, RoomsError::NotOwner, 1},
      {"remove another's object", msg::RemoveObject{annAvatar}, RoomsError::NotOwner},
      {"close a connection without being master", msg::CloseConnection{annActor}, RoomsError::NotMaster},
      {"write a key only its player may write",
       msg::SetPlayerProperties{annActor, {{"BattleScore", std::string("99")}}}, RoomsError::KeyNotShared},
      {"a shared key does not carry an unshared one",
       msg::SetPlayerProperties{annActor, {{"Ready", std::string("1")}, {"DieLoc", std::string("5")}}},
       RoomsError::KeyNotShared},
      {"sync a scene without being master", msg::LoadScene{"level"}, RoomsError::NotMaster},
      {"write a room key only the master may write", msg::SetRoomProperties{{{"bet", std::int64_t{0}}}},
       RoomsError::NotMaster},
      {"a free room key does not carry a master key",
       msg::SetRoomProperties{{{"note", std::string("hi")}, {"fin", std::string("1")}}}, RoomsError::NotMaster},
      {"write onto nobody", msg::SetPlayerProperties{99, {{"Ready", std::string("1")}}}, RoomsError::PlayerNotFound},
      {"remove nothing", msg::RemoveObject{9999}, RoomsError::ObjectNotFound},
  };
  for (const Case& c : cases) {
    // The count is taken before sending and the loop waits for it to grow, so each error is
    // matched to its own case and not to the one before.
    const int errorsBefore = bob.count<msg::Error>();
    bob.send(c.message, c.channel);
    ASSERT_TRUE(bob.pumpUntil([&] { return bob.count<msg::Error>() > errorsBefore; })) << c.what;
    EXPECT_EQ(bob.lastError(), c.expected) << c.what;
  }
  pumpFor(queue, 300ms);  // anything wrongly relayed would have arrived by now
  EXPECT_TRUE(ann->client.inRoom());
  ASSERT_NE(cid->client.findNetObject(annAvatar), nullptr);
  EXPECT_EQ(cid->client.findNetObject(annAvatar)->stream, (StreamValues{std::int32_t{1}}));
  // Empty means that neither "BattleScore" nor the permitted "Ready" sent along with "DieLoc" got
  // through.
  EXPECT_TRUE(cid->client.findPlayer(annActor)->customProperties.empty());
  // Still the string "100" the room was created with, not the integer 0 Bob sent.
  EXPECT_EQ(cid->client.currentRoom()->customProperties.at("bet"), PropertyValue(std::string("100")));
  EXPECT_FALSE(cid->client.currentRoom()->customProperties.count("note"));
  EXPECT_TRUE(cid->events.scenes.empty());
  EXPECT_FALSE(bob.disconnected()) << "refusals are not malformed messages";

  // A shared key alone is fine, and so are free room keys; the master writes its own keys.
  bob.send(msg::SetPlayerProperties{annActor, {{"Ready", std::string("0")}}});
  ASSERT_TRUE(until([&] { return cid->client.findPlayer(annActor)->customProperties.count("Ready"); }));
  bob.send(msg::SetRoomProperties{{{"note", std::string("hi")}}});
  ASSERT_TRUE(ann->client.setRoomProperties({{"bet", std::int64_t{200}}}));
  // Bob's and Ann's changes come from different connections, so the wait takes them in either
  // order. "bet" also turns from a string into an integer here.
  ASSERT_TRUE(until([&] {
    const Properties& p = cid->client.currentRoom()->customProperties;
    return p.count("note") && p.at("bet") == PropertyValue(std::int64_t{200});
  }));
}

// Eve has said hello but entered no room, so the answer must be NotInRoom, even for requests that
// would need further rights inside one.
TEST_F(AuthorityTest, OutsideARoomNothingRoomBoundIsAccepted) {
  RawPeer eve(server->port());
  ASSERT_TRUE(eve.hello("Eve"));
  const ClientMessage outside[] = {msg::SetRoomProperties{{{"bet", std::int64_t{1}}}},
                                   msg::CreateObject{1, "Boom", {}, {}}, msg::SetRoomFlags{false, std::nullopt},
                                   msg::LeaveRoom{}};
  for (const auto& m : outside) {
    const int before = eve.count<msg::Error>();
    eve.send(m);
    ASSERT_TRUE(eve.pumpUntil([&] { return eve.count<msg::Error>() > before; }));
    EXPECT_EQ(eve.lastError(), RoomsError::NotInRoom);
  }
  // No player has this actor number, and here the client itself returns false instead of waiting
  // for an answer from the server.
  EXPECT_FALSE(ann->client.setPlayerProperties(annActor + 100, {{"Ready", std::string("1")}}));
}

TEST_F(AuthorityTest, TheMasterKicksAndTheServerRemovesThePlayer) {
  auto bob = inRoom("Bob", "r");
  std::uint32_t request = bob->client.createNetObject("PlayerBear", NetVec3{}, NetQuat{});
  ASSERT_NE(request, 0u);
  // Two objects: Ann's from SetUp and Bob's new one. Waiting for both makes the later drop to one
  // meaningful.
  ASSERT_TRUE(until([&] { return ann->client.netObjects().size() == 2; }));
  const int bobActor = bob->client.localPlayer()->actorNumber;

  // Not the master: refused by the server, nobody leaves.
  ASSERT_TRUE(bob->client.closeConnection(annActor));
  // closeConnection returned true although the request is refused: true does not mean the kick was
  // granted, and the verdict arrives later as an event.
  ASSERT_TRUE(until([&] { return !bob->events.refusals.empty(); }));
  EXPECT_EQ(bob->events.refusals[0], RoomsError::NotMaster);
  EXPECT_TRUE(ann->events.playersLeft.empty());

  ASSERT_TRUE(ann->client.closeConnection(annActor));
  ASSERT_TRUE(until([&] { return !ann->events.refusals.empty(); }));
  EXPECT_EQ(ann->events.refusals[0], RoomsError::InvalidArgument) << "a master does not kick itself";

  ASSERT_TRUE(ann->client.closeConnection(bobActor));
  // Bob and Ann hear of the kick over separate connections, so both events have to be awaited
  // before either is checked.
  ASSERT_TRUE(until([&] { return !bob->events.disconnects.empty() && !ann->events.playersLeft.empty(); }));
  EXPECT_EQ(bob->events.disconnects[0], DisconnectCause::Kicked);
  EXPECT_EQ(ann->events.playersLeft[0], bobActor);
  EXPECT_EQ(ann->client.netObjects().size(), 1u) << "the kicked player's avatar goes with it";
  // A kicked client also gets its room-left event, exactly once, besides the disconnect.
  EXPECT_EQ(bob->events.left, 1);
  EXPECT_FALSE(bob->client.isConnected());
}

}  // namespace
}  // namespace tb::rooms::testing
