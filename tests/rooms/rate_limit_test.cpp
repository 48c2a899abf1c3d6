// Budgets: one address cannot buy a fresh budget by reconnecting, and a server that falls
// behind does not blame its clients for the backlog.
#include <thread>

#include "platform/core/log.h"
#include "rooms/raw_peer.h"
#include "rooms/rooms_test_support.h"
#include "server/rooms/protocol/disconnect_reason.h"
#include "server/rooms/server_logic.h"

namespace tb::rooms::testing {
namespace {

using RateLimitTest = RoomsTest;

TEST_F(RateLimitTest, AReconnectFloodFromOneAddressIsHeldToTheAddressBudget) {
  RoomsServerConfig config = loopbackServerConfig();
  config.requestsPerSecond = 100;
  config.requestBurst = 200;
  config.addressRequestsPerSecond = 100;
  config.addressRequestBurst = 200;
  config.addressConnectsPerSecond = 2;
  config.addressConnectBurst = 4;
  startServer(config);
  LogBook logBook;

  // Every connection spends its whole budget at once, then the client comes straight back.
  const auto start = std::chrono::steady_clock::now();
  int accepted = 0;
  while (std::chrono::steady_clock::now() - start < 2s) {
    RawPeer flood(server->port());
    if (!flood.connected()) continue;
    flood.send(msg::Hello{wire::kProtocolVersion, "1.0", "Flood"});
    for (int i = 0; i < 300; ++i) flood.send(msg::LeaveLobby{});
    flood.pumpUntil([&] { return flood.disconnected(); }, 500ms);
    if (flood.count<msg::Welcome>() > 0) ++accepted;
  }
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  ASSERT_TRUE(until([&] { return server->stats().connections == 0; }));
  const RoomsServerStats stats = server->stats();

  const double handled = static_cast<double>(stats.messagesIn - stats.rateLimited);
  EXPECT_LE(handled, config.addressRequestBurst + config.addressRequestsPerSecond * seconds);
  EXPECT_LE(accepted, config.addressConnectBurst + config.addressConnectsPerSecond * seconds);
  EXPECT_GT(stats.connectsRefused, 0u);

  // The address gets its budget back at the budget's own pace, not by reconnecting.
  pumpFor(queue, 1s);
  auto ann = inRoom("Ann", "after");
  EXPECT_TRUE(ann->client.inRoom());

  // One line about the address per quiet period, whatever the number of reconnects.
  server->stop();
  EXPECT_LE(logBook.countContaining("127.0.0.1"), 2);
}

TEST_F(RateLimitTest, ConnectionsOfOneAddressShareItsBudget) {
  RoomsServerConfig config = loopbackServerConfig();
  config.addressRequestsPerSecond = 10;
  config.addressRequestBurst = 30;
  startServer(config);
  RawPeer first(server->port());
  RawPeer second(server->port());
  ASSERT_TRUE(first.hello("First"));
  ASSERT_TRUE(second.hello("Second"));
  // Each stays far below its own bucket; together they exhaust the address's.
  for (int i = 0; i < 20 && !first.disconnected(); ++i) {
    first.send(msg::LeaveLobby{});
    second.send(msg::LeaveLobby{});
  }
  auto eitherDropped = [&] { return first.disconnected() || second.disconnected(); };
  for (int i = 0; i < 100 && !eitherDropped(); ++i) {
    first.pumpUntil(eitherDropped, 50ms);
    second.pumpUntil(eitherDropped, 50ms);
  }
  ASSERT_TRUE(eitherDropped());
  const std::uint32_t reason = first.disconnected() ? first.disconnectReason() : second.disconnectReason();
  EXPECT_EQ(reason, static_cast<std::uint32_t>(DisconnectReason::RateLimited));
}

// The real server logic behind a transport whose thread stalls once, on request, as a server
// busy with something else would.
class StallingServer : public TransportHandler {
 public:
  explicit StallingServer(const RoomsServerConfig& config)
      : logic_(config, counters_), transport_(loopbackTransport(), *this) {
    logic_.attach(transport_);
    std::string why;
    EXPECT_TRUE(transport_.start(&why)) << why;
  }
  ~StallingServer() override { transport_.stop(); }

  std::uint16_t port() const { return transport_.port(); }
  void stallOnce(std::chrono::milliseconds span) { stall_ = span; }
  std::uint64_t dropped() const { return counters_.dropped; }

  void onConnected(PeerId peer, const std::string& address) override { logic_.onConnected(peer, address); }
  void onMessage(PeerId peer, std::uint8_t channel, std::span<const std::uint8_t> bytes) override {
    logic_.onMessage(peer, channel, bytes);
  }
  void onDisconnected(PeerId peer, std::uint32_t reason, bool wasConnected) override {
    logic_.onDisconnected(peer, reason, wasConnected);
  }
  std::chrono::milliseconds onTick(Clock::time_point now) override {
    if (auto span = stall_.exchange(std::chrono::milliseconds(0)); span.count() > 0) {
      std::this_thread::sleep_for(span);
      now = Clock::now();
    }
    return logic_.onTick(now);
  }

 private:
  ServerCounters counters_;
  ServerLogic logic_;
  EnetTransport transport_;
  std::atomic<std::chrono::milliseconds> stall_{std::chrono::milliseconds(0)};
};

TEST(LaggingServerTest, AWellBehavedClientIsNotChargedForTheServersDelay) {
  RoomsServerConfig config = loopbackServerConfig();
  config.requestsPerSecond = 40;
  config.requestBurst = 10;
  StallingServer server(config);
  RawPeer steady(server.port());
  ASSERT_TRUE(steady.hello("Steady"));

  // 30 requests a second, within the 40 allowed, while the server stops reading for 1.5 s:
  // the backlog it then reads at once is far beyond the burst of 10.
  server.stallOnce(std::chrono::milliseconds(1500));
  int sent = 0;
  for (; sent < 60 && !steady.disconnected(); ++sent) {
    steady.send(msg::JoinLobby{});
    steady.pumpUntil([] { return false; }, std::chrono::milliseconds(33));
  }
  // Each request is answered with a whole list (later changes come as partial ones).
  auto answered = [&] {
    int n = 0;
    for (const auto& m : steady.received)
      if (auto* list = std::get_if<msg::RoomList>(&m)) n += list->reset ? 1 : 0;
    return n;
  };
  ASSERT_TRUE(steady.pumpUntil([&] { return answered() == sent || steady.disconnected(); }));
  EXPECT_FALSE(steady.disconnected());
  EXPECT_EQ(answered(), sent);
  EXPECT_EQ(server.dropped(), 0u);
}

}  // namespace
}  // namespace tb::rooms::testing
