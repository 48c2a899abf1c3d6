#pragma once
// The yardstick for the rooms server's cost: a logic-free ENet relay doing the same fan-out.
// Peers are grouped in fours by arrival; a stream packet goes on to the other three as it is,
// a reliable packet back to all four. No decoding, no rooms, no batching.
#include <enet/enet.h>

#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace tb::rooms::load {

class RelayServer {
 public:
  explicit RelayServer(int maxPeers);
  ~RelayServer();
  RelayServer(const RelayServer&) = delete;
  RelayServer& operator=(const RelayServer&) = delete;

  std::uint16_t port() const { return port_; }
  std::uint64_t messagesIn() const { return messagesIn_; }
  std::uint64_t messagesOut() const { return messagesOut_; }
  double cpuSeconds() const { return cpuSeconds_; }  // of the relay thread

 private:
  void loop();
  void relay(ENetPeer* from, const ENetEvent& event);

  ENetHost* host_ = nullptr;
  std::uint16_t port_ = 0;
  std::vector<std::vector<ENetPeer*>> groups_;
  std::atomic<bool> stopping_{false};
  std::atomic<std::uint64_t> messagesIn_{0};
  std::atomic<std::uint64_t> messagesOut_{0};
  std::atomic<double> cpuSeconds_{0.0};
  std::thread thread_;
};

}  // namespace tb::rooms::load
