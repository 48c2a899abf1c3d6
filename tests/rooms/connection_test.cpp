// Connections: causes of disconnects, refusals, dead clients, and a server that keeps serving
// whatever a misbehaving peer sends.
#include "rooms/raw_peer.h"
#include "rooms/rooms_test_support.h"
#include "rooms/udp_proxy.h"
#include "server/rooms/protocol/disconnect_reason.h"

namespace tb::rooms::testing {
namespace {

using ConnectionTest = RoomsTest;

// A server that speaks one protocol version only and refuses any other hello, as a server of
// an older release does (0: refuses every hello).
class SingleVersionServer : public TransportHandler {
 public:
  // The transport gets this object as its handler here, but listening starts with start(), so
  // port() is to be read after that.
  explicit SingleVersionServer(int speaks) : speaks_(speaks), transport_(loopbackTransport(), *this) {}
  // Stops the transport while the object is still whole, because the transport calls back into
  // these overrides and members.
  ~SingleVersionServer() override { transport_.stop(); }
  bool start() { return transport_.start(nullptr); }
  std::uint16_t port() const { return transport_.port(); }
  // Counts each hello that decodes, refused ones included, so a test can tell how many versions a
  // client tried. It is atomic so that the test can read it while the handler is counting.
  std::atomic<int> hellos{0};

  void onConnected(PeerId, const std::string&) override {}
  // Answers a hello in one of two ways: with a Welcome naming the spoken version, or with an Error
  // followed by a disconnect with ProtocolMismatch. The error is sent before the disconnect, since
  // nothing can be sent to the peer afterwards.
  void onMessage(PeerId peer, std::uint8_t, std::span<const std::uint8_t> bytes) override {
    auto m = decodeClientMessage(bytes);
    // Null both when decoding failed and when it is some other message, so one check below ignores
    // either.
    auto* hello = m ? std::get_if<msg::Hello>(&*m) : nullptr;
    if (!hello) return;
    ++hellos;
    if (hello->protocolVersion != speaks_) {
      transport_.send(peer, wire::kReliableChannel,
                      encode(ServerMessage{msg::Error{MessageType::Hello, RoomsError::InvalidArgument,
                                                      "unsupported protocol version"}}));
      transport_.disconnect(peer, static_cast<std::uint32_t>(DisconnectReason::ProtocolMismatch));
      return;
    }
    transport_.send(peer, wire::kReliableChannel, encode(ServerMessage{msg::Welcome{speaks_, 1}}));
  }
  void onDisconnected(PeerId, std::uint32_t, bool) override {}
  std::chrono::milliseconds onTick(Clock::time_point) override { return std::chrono::milliseconds(20); }

 private:
  int speaks_;
  // Declared last, so it is built after the fields its handler uses and destroyed before them.
  EnetTransport transport_;
};

// The client offers its newest version first and falls back to the oldest after a refusal. Against
// a server that speaks the oldest, that makes two hellos and one connection; against 0 it makes
// two hellos, one reported refusal and one disconnect.
TEST_F(ConnectionTest, AServerOfTheOlderProtocolIsSpokenToInItAndOneThatRefusesBothIsLeft) {
  const struct {
    int speaks;
    bool connects;
  } cases[] = {{wire::kProtocolVersion, true}, {wire::kOldestProtocolVersion, true}, {0, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.speaks);
    SingleVersionServer old(c.speaks);
    ASSERT_TRUE(old.start());
    auto ann = makeClient("Ann", clientConfig(old.port()));
    ASSERT_TRUE(ann->client.connect("1.0"));
    // Waits for either outcome, so that a wrong one fails at the comparison below instead of
    // running into the wait's time limit.
    ASSERT_TRUE(until([&] { return ann->client.isConnected() || !ann->events.disconnects.empty(); }));
    EXPECT_EQ(ann->client.isConnected(), c.connects);
    // The count of 2 relies on the newest and oldest versions being different; if they become
    // equal, these cases need another look.
    EXPECT_EQ(old.hellos, c.speaks == wire::kProtocolVersion ? 1 : 2) << "the newest first, the oldest once";
    EXPECT_EQ(ann->events.refusals.size(), c.connects ? 0u : 1u) << "only the last refusal reaches the game";
    if (c.connects) {
      EXPECT_EQ(ann->events.connected, 1);
      EXPECT_TRUE(ann->events.disconnects.empty());
    } else {
      ASSERT_EQ(ann->events.disconnects.size(), 1u);
      EXPECT_EQ(ann->events.disconnects[0], DisconnectCause::ConnectionRefused);
    }
  }
}

TEST_F(ConnectionTest, AServerThatIsNotThereGivesExceptionOnConnect) {
  // The port is read while the server still runs; once it has stopped, the client is pointed at an
  // address where nothing answers.
  const std::uint16_t port = server->port();
  server->stop();
  RoomsClientConfig config = clientConfig(port);
  config.connectTimeoutMs = 1000;
  auto c = makeClient("Ann", config);
  // connect() returns true even here: it only reports that the attempt has begun. The failure
  // arrives later as a disconnect event, after the shortened 1000 ms limit.
  ASSERT_TRUE(c->client.connect("1.0"));
  EXPECT_EQ(c->client.state(), ClientState::Connecting);
  ASSERT_TRUE(until([&] { return !c->events.disconnects.empty(); }));
  EXPECT_EQ(c->events.disconnects[0], DisconnectCause::ExceptionOnConnect);
  EXPECT_NE(std::string(disconnectCauseName(c->events.disconnects[0])).find("ExceptionOnConnect"), std::string::npos);
  EXPECT_EQ(c->client.state(), ClientState::Disconnected);
}

// All test clients come from the loopback address, so a limit of 2 per address is used up by A and
// B, and C is refused. The client reports this limit as ServerFull too.
TEST_F(ConnectionTest, RefusedConnectionsSayWhy) {
  RoomsServerConfig config = loopbackServerConfig();
  config.maxConnectionsPerAddress = 2;
  startServer(config);
  auto a = connected("A");
  auto b = connected("B");
  auto c = makeClient("C");
  ASSERT_TRUE(c->client.connect("1.0"));
  ASSERT_TRUE(until([&] { return !c->events.disconnects.empty(); }));
  EXPECT_EQ(c->events.disconnects[0], DisconnectCause::ServerFull);
  EXPECT_EQ(c->events.connected, 0);

  // A seat frees up: the same client object connects fine now.
  b->client.disconnect();
  c->events.disconnects.clear();
  // The server learns of B's departure only after a while. Connecting before its count has dropped
  // to 1, which is A alone, could get C refused again.
  ASSERT_TRUE(until([&] { return server->stats().connections == 1; }));
  ASSERT_TRUE(c->client.connect("1.0"));
  ASSERT_TRUE(until([&] { return c->client.isConnected(); }));
}

// Despite the peer's name, it offers a version one above the current one. A raw peer is used
// because the real client would go on to try another version.
TEST_F(ConnectionTest, AnIncompatibleHelloIsRefused) {
  RawPeer old(server->port());
  ASSERT_TRUE(old.connected());
  old.send(msg::Hello{wire::kProtocolVersion + 1, "1.0", "Old"});
  ASSERT_TRUE(old.pumpUntil([&] { return old.disconnected(); }));
  EXPECT_EQ(causeFromReason(old.disconnectReason()), DisconnectCause::ConnectionRefused);
}

// The cases sit on the lower edge of the accepted range: one below the oldest is refused, the
// oldest and the newest are welcomed. The test before this one covers the upper edge.
TEST_F(ConnectionTest, EveryProtocolStillSpokenIsWelcomedInItsOwnVersionAndOlderOnesAreRefused) {
  const struct {
    int version;
    bool welcomed;
  } cases[] = {
      {wire::kOldestProtocolVersion - 1, false},
      {wire::kOldestProtocolVersion, true},
      {wire::kProtocolVersion, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.version);
    RawPeer peer(server->port());
    ASSERT_TRUE(peer.connected());
    peer.send(msg::Hello{c.version, "1.0", "Someone"});
    ASSERT_TRUE(peer.pumpUntil([&] { return peer.disconnected() || peer.count<msg::Welcome>() > 0; }));
    EXPECT_EQ(peer.disconnected(), !c.welcomed);
    if (c.welcomed) {
      // The Welcome must repeat the version the peer asked for, not the newest the server knows,
      // so that an older client can go on in its own.
      EXPECT_EQ(peer.last<msg::Welcome>()->protocolVersion, c.version);
    }
  }
}

// connected() means only that the transport link is up. Without a hello the server closes it after
// the handshake limit, set to 300 ms to keep the test short.
TEST_F(ConnectionTest, ConnectionsThatNeverSayHelloAreClosed) {
  RoomsServerConfig config = loopbackServerConfig();
  config.handshakeTimeoutMs = 300;
  startServer(config);
  RawPeer silent(server->port());
  ASSERT_TRUE(silent.connected());
  ASSERT_TRUE(silent.pumpUntil([&] { return silent.disconnected(); }));
  EXPECT_EQ(silent.disconnectReason(), static_cast<std::uint32_t>(DisconnectReason::HandshakeTimeout));
}

TEST_F(ConnectionTest, MalformedMessagesAreAnsweredWithErrorsThenTheSenderIsDropped) {
  RawPeer bad(server->port());
  ASSERT_TRUE(bad.hello("Bad"));
  // The oversized message, 20480 bytes, has to stay last: the check after the loop expects the
  // latest error to be MessageTooLarge.
  const Bytes garbage[] = {{0xc1}, {0x91, 0x05}, {0x92, 0x05, 0xc0}, {0x93, 0x0b, 0x00, 0x80}, Bytes(20 * 1024, 0x90)};
  for (const Bytes& g : garbage) {
    // Counting first makes each round wait for its own error; otherwise the answer to an earlier
    // message would satisfy the wait.
    const int before = bad.count<msg::Error>();
    bad.sendRaw(g);
    ASSERT_TRUE(bad.pumpUntil([&] { return bad.count<msg::Error>() > before; }));
  }
  EXPECT_EQ(bad.lastError(), RoomsError::MessageTooLarge);
  EXPECT_FALSE(bad.disconnected());
  // Five bad messages were tolerated above; up to ten more must use up the server's patience. So
  // its limit has to lie above 5 and at no more than 15 for this test to hold.
  for (int i = 0; i < 10 && !bad.disconnected(); ++i) bad.sendRaw({0xc1});
  ASSERT_TRUE(bad.pumpUntil([&] { return bad.disconnected(); }));
  EXPECT_EQ(bad.disconnectReason(), static_cast<std::uint32_t>(DisconnectReason::ProtocolViolation));

  // Meanwhile the server serves everybody else as before.
  auto ann = inRoom("Ann", "after");
  EXPECT_TRUE(ann->client.inRoom());
}

// The messages are valid, so only their rate can be at fault. With a burst of 20 and 10 more per
// second, 200 messages would need about (200 - 20) / 10 = 18 seconds to pass, far longer than the
// loop takes.
TEST_F(ConnectionTest, AFloodingClientIsDroppedByItsTokenBucket) {
  RoomsServerConfig config = loopbackServerConfig();
  config.requestsPerSecond = 10;
  config.requestBurst = 20;
  startServer(config);
  RawPeer flood(server->port());
  ASSERT_TRUE(flood.hello("Flood"));
  for (int i = 0; i < 200 && !flood.disconnected(); ++i) flood.send(msg::LeaveLobby{});
  ASSERT_TRUE(flood.pumpUntil([&] { return flood.disconnected(); }));
  EXPECT_EQ(flood.disconnectReason(), static_cast<std::uint32_t>(DisconnectReason::RateLimited));
  EXPECT_GE(server->stats().dropped, 1u);
}

// Ann connects through the proxy and Bob directly, so her traffic can be cut off without a goodbye
// while his goes on. The server and Ann's client each have a 1500 ms limit and must notice the
// silence on their own.
TEST_F(ConnectionTest, ADeadClientTimesOutAndLeavesItsRoom) {
  RoomsServerConfig config = loopbackServerConfig();
  config.peerTimeoutMs = 1500;
  startServer(config);
  UdpProxy proxy(server->port(), 7);
  RoomsClientConfig viaProxy = clientConfig(proxy.port());
  viaProxy.timeoutMs = 1500;
  auto ann = makeClient("Ann", viaProxy);
  ASSERT_TRUE(ann->client.connect("1.0"));
  ASSERT_TRUE(until([&] { return ann->client.isConnected(); }));
  ASSERT_TRUE(ann->client.createRoom("r", battleOptions()));
  ASSERT_TRUE(until([&] { return ann->client.inRoom(); }));
  auto bob = inRoom("Bob", "r");
  // Bob must have seen Ann in the room first, or there would be no departure for him to hear of.
  ASSERT_TRUE(until([&] { return bob->client.playerList().size() == 2; }));

  proxy.setFaults(LinkFaults{.blackhole = true});  // Ann's machine vanishes
  ASSERT_TRUE(until([&] { return !bob->events.playersLeft.empty(); }, 30s));
  // Ann created the room and was its master, so her timeout must also hand that role to Bob.
  EXPECT_TRUE(bob->client.isMasterClient());
  ASSERT_TRUE(until([&] { return !ann->events.disconnects.empty(); }, 30s));
  EXPECT_EQ(ann->events.disconnects[0], DisconnectCause::Timeout);
}

// Losing the server counts as leaving the room too, so the game gets one left event besides the
// disconnect.
TEST_F(ConnectionTest, ClientsHearWhenTheServerShutsDown) {
  auto ann = inRoom("Ann", "r");
  server->stop();
  ASSERT_TRUE(until([&] { return !ann->events.disconnects.empty(); }));
  EXPECT_EQ(ann->events.disconnects[0], DisconnectCause::ServerShutdown);
  EXPECT_EQ(ann->events.left, 1);
}

TEST_F(ConnectionTest, DisconnectIsImmediateAndReconnectingWorks) {
  auto ann = inRoom("Ann", "r");
  ann->client.disconnect();
  // Checked without waiting: the client drops its connection and room state inside disconnect()
  // itself, while the test waits for the event that reports it.
  EXPECT_FALSE(ann->client.isConnected());
  EXPECT_EQ(ann->client.currentRoom(), nullptr);
  ASSERT_TRUE(until([&] { return !ann->events.disconnects.empty(); }));
  EXPECT_EQ(ann->events.disconnects[0], DisconnectCause::ClientDisconnect);
  EXPECT_EQ(ann->events.left, 1);
  ASSERT_TRUE(ann->client.connect(""));
  ASSERT_TRUE(until([&] { return ann->client.isConnected(); }));
  // The counter runs over the client's whole life, so the first connection and this one make 2.
  EXPECT_EQ(ann->events.connected, 2);
  // Ann was alone in the room, so the server may or may not still have it; joining or creating
  // works in both cases.
  ASSERT_TRUE(ann->client.joinOrCreateRoom("r", battleOptions()));
  ASSERT_TRUE(until([&] { return ann->client.inRoom(); }));
}

}  // namespace
}  // namespace tb::rooms::testing
