/*
 * Gives each test a server on loopback and clients that share the fixture's queue. Waiting means
 * draining that queue on the test's own thread, so queued work runs between two looks at a
 * condition. The client helpers build on one another: inRoom uses connected, connected uses
 * makeClient, and each waits for the state it asked for. A server has to be started before a
 * default client config is made, since its port is known only then.
 */
#include "rooms/rooms_test_support.h"

#include <thread>

namespace tb::rooms::testing {

bool pumpUntil(MainThreadQueue& queue, const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    queue.drain();
    if (done()) return true;
    // Checked after `done`, so what the last drain brought still counts; even a zero deadline gets
    // one drain and one check.
    if (std::chrono::steady_clock::now() > end) return false;
    std::this_thread::sleep_for(2ms);
  }
}

void pumpFor(MainThreadQueue& queue, std::chrono::milliseconds span) {
  pumpUntil(
      queue, [] { return false; }, span);
}

RoomsServerConfig loopbackServerConfig() {
  RoomsServerConfig c;
  c.bindAddress = "127.0.0.1";
  // Zero lets the system choose a free port; startServer then checks that port() reports a real
  // one.
  c.port = 0;
  c.lobbyUpdateMs = 200;  // keeps the tests quick; coalescing works the same
  return c;
}

TransportConfig loopbackTransport() {
  TransportConfig t;
  t.bindAddress = "127.0.0.1";
  t.maxPeers = 8;
  return t;
}

RoomOptions battleOptions(int maxPlayers) {
  RoomOptions o;
  o.maxPlayers = maxPlayers;
  o.customProperties = {{"bet", std::string("100")}, {"fin", std::string("1000")}, {"bot", std::int64_t{0}}};
  o.lobbyProperties = {"bet", "fin", "bot"};
  o.sharedPlayerKeys = {"Ready", "msg", "useBoom", "waitBoom"};
  o.masterRoomKeys = {"bet", "fin", "bot"};
  return o;
}

void RoomsTest::SetUp() { startServer(loopbackServerConfig()); }

void RoomsTest::TearDown() {
  queue.drain();
  if (server) server->stop();
}

void RoomsTest::startServer(const RoomsServerConfig& config) {
  if (server) server->stop();
  server = std::make_unique<RoomsServer>(config);
  std::string why;
  ASSERT_TRUE(server->start(&why)) << why;
  ASSERT_NE(server->port(), 0);
}

RoomsClientConfig RoomsTest::clientConfig(std::uint16_t port) const {
  RoomsClientConfig c;
  c.host = "127.0.0.1";
  // Port 0 stands for the fixture's own server; another value sends the client elsewhere.
  c.port = port ? port : server->port();
  return c;
}

std::unique_ptr<TestClient> RoomsTest::makeClient(const std::string& nick, const RoomsClientConfig& config) {
  auto c = std::make_unique<TestClient>(config, queue);
  c->client.setNickName(nick);
  return c;
}

std::unique_ptr<TestClient> RoomsTest::connected(const std::string& nick, const std::string& version, bool lobby) {
  auto c = makeClient(nick);
  // EXPECT rather than ASSERT, which can only return from a void function; a client that failed to
  // connect is still returned, with the failure recorded.
  EXPECT_TRUE(c->client.connect(version));
  EXPECT_TRUE(until([&] { return c->client.isConnected(); })) << nick << " did not connect";
  if (lobby) {
    EXPECT_TRUE(c->client.joinLobby());
    EXPECT_TRUE(until([&] { return c->client.inLobby(); })) << nick << " did not enter the lobby";
  }
  return c;
}

std::unique_ptr<TestClient> RoomsTest::inRoom(const std::string& nick, const std::string& room,
                                              const RoomOptions& options) {
  auto c = connected(nick);
  EXPECT_TRUE(c->client.joinOrCreateRoom(room, options));
  EXPECT_TRUE(until([&] { return c->client.inRoom(); })) << nick << " did not enter " << room;
  return c;
}

}  // namespace tb::rooms::testing
