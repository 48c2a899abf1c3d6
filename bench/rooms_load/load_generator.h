#pragma once
// Simulated players: bare ENet peers, many per host, driven by one thread each. Every player
// streams its avatar at 20 Hz and writes a player property at 2 Hz; what comes back is timed.
#include <enet/enet.h>

#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <queue>
#include <random>
#include <string>
#include <vector>

#include "server/rooms/protocol/codec.h"
#include "server/rooms/protocol/wire_limits.h"

namespace tb::rooms::load {

using Clock = std::chrono::steady_clock;

// Microseconds on the machine's monotonic clock, which every process on it shares, so a server
// started elsewhere on the same machine could read the stamps too.
std::int64_t nowMicros();

struct Samples {
  std::mutex mutex;
  std::vector<std::int64_t> streamMicros;
  std::vector<std::int64_t> propertyMicros;
  std::atomic<std::uint64_t> received{0};
  std::atomic<std::uint64_t> sent{0};
  std::atomic<int> inRoom{0};
  std::atomic<int> failed{0};
  std::atomic<int> redirected{0};
  std::vector<std::int64_t> joinMicros;  // from asking to join to being in the room
};

// What the players talk to: the rooms server (the whole protocol), or the logic-free relay
// (no handshake; streams and property writes go out as they are and come back forwarded).
enum class Peer { RoomsServer, Relay };

class Generator {
 public:
  // Player i talks to servers[((i / 4) + (i % 4 == 3)) % n]: three of a room's four arrive at
  // one server, the fourth at the next one (sent over when a fleet shares one lobby).
  Generator(int first, int count, std::vector<ENetAddress> servers, Peer peer, Samples& samples,
            Clock::time_point measureFrom);
  ~Generator();
  Generator(const Generator&) = delete;
  Generator& operator=(const Generator&) = delete;

  void run(Clock::time_point end);

 private:
  struct Player {
    ENetPeer* peer = nullptr;
    int index = 0;
    int actor = 0;
    int object = 0;
    bool streaming = false;
    int writes = 0;
    std::int64_t joinAsked = 0;
  };
  struct Timer {
    Clock::time_point due;
    int player;
    bool stream;
    bool operator>(const Timer& o) const { return due > o.due; }
  };

  void connectSome();
  void handle(ENetEvent& event);
  void onServerMessage(Player& p, ServerMessage& m);
  void follow(Player& p, const msg::Redirect& r);
  void onRelayed(Player& p, ClientMessage& m);
  void startStreaming(Player& p);
  void fire(const Timer& t, Clock::time_point now);
  void send(ENetPeer* peer, const ClientMessage& m, std::uint8_t channel);
  void recordStreams(const std::vector<StreamEntry>& entries);
  void recordEcho(const Properties& changes);

  ENetHost* host_ = nullptr;
  std::vector<ENetAddress> servers_;
  Peer peerKind_;
  Samples& samples_;
  Clock::time_point measureFrom_;
  std::mt19937 rng_;
  std::vector<Player> players_;
  std::size_t nextConnect_ = 0;
  Clock::time_point lastConnect_{};
  std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers_;
};

}  // namespace tb::rooms::load
