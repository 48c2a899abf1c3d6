// Several clients behind a link that drops, delays, reorders and duplicates datagrams still end
// with the same room: same players, same properties, same objects.
#include <random>

#include "rooms/rooms_test_support.h"
#include "rooms/udp_proxy.h"

namespace tb::rooms::testing {
namespace {

using LossyNetworkTest = RoomsTest;

// Compares what several clients believe about one room after heavy concurrent writing over a
// faulty link. sameView is the measure: it checks room properties, master, players and objects,
// matching lists index by index, so a different order counts as a difference. It returns false
// unless both clients are in a room, which also keeps currentRoom() from being used too early. The
// test joins the clients through the proxy, lets them overwrite each other, removes the master and
// polls until the remaining views agree.
bool sameView(const RoomsClient& a, const RoomsClient& b) {
  if (!a.inRoom() || !b.inRoom()) return false;
  if (a.currentRoom()->customProperties != b.currentRoom()->customProperties) return false;
  if (a.currentRoom()->masterActorNumber != b.currentRoom()->masterActorNumber) return false;
  const auto& pa = a.playerList();
  const auto& pb = b.playerList();
  if (pa.size() != pb.size()) return false;
  for (std::size_t i = 0; i < pa.size(); ++i)
    if (pa[i].actorNumber != pb[i].actorNumber || pa[i].customProperties != pb[i].customProperties) return false;
  auto oa = a.netObjects();
  auto ob = b.netObjects();
  if (oa.size() != ob.size()) return false;
  for (std::size_t i = 0; i < oa.size(); ++i)
    if (oa[i]->id != ob[i]->id || oa[i]->ownerActorNumber != ob[i]->ownerActorNumber) return false;
  return true;
}

TEST_F(LossyNetworkTest, ClientsConvergeOnTheSameRoomState) {
  UdpProxy proxy(server->port(), 20240611);
  // Delays between 0 and 40 ms also reorder: a datagram held for 40 ms is overtaken by one sent 10
  // ms later with no delay.
  proxy.setFaults(LinkFaults{.drop = 0.15, .duplicate = 0.1, .minDelayMs = 0, .maxDelayMs = 40});
  constexpr int kClients = 4;
  std::vector<std::unique_ptr<TestClient>> clients;
  for (int i = 0; i < kClients; ++i) {
    // Connects to the proxy's port, not the server's, or the faults would not apply.
    clients.push_back(makeClient("P" + std::to_string(i), clientConfig(proxy.port())));
    ASSERT_TRUE(clients.back()->client.connect("1.0"));
  }
  ASSERT_TRUE(until(
      [&] {
        for (auto& c : clients)
          if (!c->client.isConnected()) return false;
        return true;
      },
      60s));
  for (auto& c : clients) {
    // Clients enter one at a time, so clients[0] is first in and is the master that leaves later.
    ASSERT_TRUE(c->client.joinOrCreateRoom("lossy", battleOptions(kClients)));
    ASSERT_TRUE(until([&] { return c->client.inRoom(); }, 60s));
  }
  ASSERT_TRUE(until([&] { return clients[0]->client.playerList().size() == kClients; }, 60s));

  // Everyone writes over everyone, in an order no client controls.
  std::mt19937 rng(99);
  std::vector<std::string> texts = {"a", "b", "c", "d", "e"};
  for (int round = 0; round < 40; ++round) {
    for (auto& c : clients) {
      auto& cl = c->client;
      const auto& players = cl.playerList();
      const int target = players[rng() % players.size()].actorNumber;
      cl.setPlayerProperties(target, {{"msg", texts[rng() % texts.size()]}});
      cl.setPlayerProperties(cl.localPlayer()->actorNumber, {{"BattleScore", std::to_string(rng() % 1000)}});
      // Removes one of k0 to k2 while other writes set them, so whether a key survives depends on
      // the order in which the server takes the writes.
      cl.setRoomProperties({{"bet", std::int64_t(rng() % 10)}, {"k" + std::to_string(rng() % 3), std::monostate{}}});
      cl.setRoomProperties({{"k" + std::to_string(rng() % 3), std::int64_t(round)}});
      // Holds for rounds 0, 10, 20 and 30, so each client asks for four objects.
      if (round % 10 == 0) cl.createNetObject("Trap", NetVec3{}, NetQuat{});
    }
    pumpFor(queue, 5ms);
  }
  // Master leaves mid-game, while writes are in flight.
  clients[0]->client.leaveRoom();
  auto converged = [&] {
    for (int i = 2; i < kClients; ++i)
      if (!sameView(clients[1]->client, clients[i]->client)) return false;
    // Views that agree are not enough: they could all still include the client that left, so the
    // size must be 3.
    return clients[1]->client.playerList().size() == kClients - 1;
  };
  ASSERT_TRUE(until(converged, 60s));
  pumpFor(queue, 2s);  // retransmissions may still be on their way; they must not split the views
  ASSERT_TRUE(until(converged, 60s));
  // With the first master gone, the role must have passed to the first player in the list.
  EXPECT_EQ(clients[1]->client.currentRoom()->masterActorNumber, clients[1]->client.playerList()[0].actorNumber);
  EXPECT_GT(proxy.forwarded(), 0u);
}

}  // namespace
}  // namespace tb::rooms::testing
