// Load test of the rooms server: N clients in rooms of 4, each streaming its avatar at 20 Hz and
// writing a player property at 2 Hz. Reports messages per second, stream relay latency and
// property echo latency (p50, p99), and the server thread's CPU use.
//
//   rooms_load [--clients N] [--seconds S] [--threads T]
//
// The server runs in this process on loopback (its own thread); the clients are bare ENet peers
// driven by T generator threads, so the figures measure the server, not thousands of client threads.
#include <enet/enet.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <queue>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "platform/core/log.h"
#include "server/rooms/protocol/codec.h"
#include "server/rooms/rooms_server.h"

namespace {

using namespace tb;
using namespace tb::rooms;
using Clock = std::chrono::steady_clock;

const Clock::time_point kEpoch = Clock::now();

std::int64_t nowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now() - kEpoch).count();
}

struct Options {
  int clients = 200;
  int seconds = 20;
  int threads = 1;
};

struct Samples {
  std::mutex mutex;
  std::vector<std::int64_t> streamMicros;
  std::vector<std::int64_t> propertyMicros;
  std::atomic<std::uint64_t> received{0};
  std::atomic<std::uint64_t> sent{0};
  std::atomic<int> inRoom{0};
  std::atomic<int> failed{0};
};

// One simulated player.
struct Player {
  ENetPeer* peer = nullptr;
  int index = 0;
  int actor = 0;
  int object = 0;
  bool streaming = false;
  int writes = 0;
};

StreamValues avatarStream(std::int64_t micros) {
  // The avatar stream's shape, with the send time in the two integer fields the receiver reads.
  return {0.0f,
          1.0f,
          0.0f,
          1.0f,
          0.0f,
          0.0f,
          std::int32_t(micros >> 31),
          std::string("hat_cap"),
          std::string("shoes_run"),
          std::string("bag_small"),
          0.0f,
          NetVec3{1.5f, 1.25f, 100.0f},
          NetQuat{0, 0, 0, 1},
          std::string("player"),
          std::int32_t(micros & 0x7fffffff),
          std::int32_t{2},
          0.0f,
          0.0f,
          0.0f,
          0.0f,
          0.0f,
          0.0f,
          31.5f};
}

std::int64_t sentAt(const StreamValues& v) {
  if (v.size() < 15) return -1;
  auto* hi = std::get_if<std::int32_t>(&v[6]);
  auto* lo = std::get_if<std::int32_t>(&v[14]);
  if (!hi || !lo) return -1;
  return (static_cast<std::int64_t>(*hi) << 31) | *lo;
}

void sendTo(ENetPeer* peer, const ClientMessage& m, std::uint8_t channel, Samples& samples) {
  Bytes bytes = encode(m);
  ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0);
  if (enet_peer_send(peer, channel, p) != 0)
    enet_packet_destroy(p);
  else
    samples.sent.fetch_add(1, std::memory_order_relaxed);
}

class Generator {
 public:
  Generator(int first, int count, std::uint16_t port, Samples& samples, Clock::time_point measureFrom)
      : port_(port), samples_(samples), measureFrom_(measureFrom) {
    host_ = enet_host_create(nullptr, static_cast<std::size_t>(count), wire::kChannelCount, 0, 0);
    if (!host_) {
      std::fprintf(stderr, "cannot create a client host for %d peers\n", count);
      std::exit(2);
    }
    host_->maximumPacketSize = wire::kEnetMaxPacketBytes;
    for (int i = 0; i < count; ++i) players_.push_back(Player{nullptr, first + i});
  }
  ~Generator() { enet_host_destroy(host_); }

  void run(Clock::time_point end) {
    std::mt19937 rng(static_cast<unsigned>(players_.front().index + 1));
    ENetAddress address{};
    enet_address_set_host_ip(&address, "127.0.0.1");
    address.port = port_;
    std::size_t nextConnect = 0;
    auto lastConnect = Clock::now() - std::chrono::seconds(1);
    while (Clock::now() < end) {
      // Connect in waves, as players arrive, not all in one instant.
      if (nextConnect < players_.size() && Clock::now() - lastConnect > std::chrono::milliseconds(20)) {
        for (int k = 0; k < 25 && nextConnect < players_.size(); ++k, ++nextConnect) {
          Player& p = players_[nextConnect];
          p.peer = enet_host_connect(host_, &address, wire::kChannelCount, 0);
          if (p.peer) {
            p.peer->data = &p;
            enet_peer_timeout(p.peer, 0, 30000, 30000);
          } else {
            samples_.failed++;
          }
        }
        lastConnect = Clock::now();
      }
      ENetEvent event;
      int r = enet_host_service(host_, &event, 1);
      while (r > 0) {
        handle(event, rng);
        r = enet_host_check_events(host_, &event);
      }
      const auto now = Clock::now();
      while (!timers_.empty() && timers_.top().due <= now) {
        Timer t = timers_.top();
        timers_.pop();
        fire(t, now);
      }
      enet_host_flush(host_);
    }
    for (Player& p : players_)
      if (p.peer) enet_peer_disconnect_now(p.peer, 0);
    enet_host_flush(host_);
  }

 private:
  struct Timer {
    Clock::time_point due;
    int player;
    bool stream;
    bool operator>(const Timer& o) const { return due > o.due; }
  };

  void handle(ENetEvent& event, std::mt19937& rng) {
    Player* p = event.peer ? static_cast<Player*>(event.peer->data) : nullptr;
    if (!p) {
      if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
      return;
    }
    switch (event.type) {
      case ENET_EVENT_TYPE_CONNECT:
        sendTo(p->peer, msg::Hello{wire::kProtocolVersion, "1.0", "p" + std::to_string(p->index)}, 0, samples_);
        break;
      case ENET_EVENT_TYPE_DISCONNECT:
        samples_.failed++;
        p->peer = nullptr;
        break;
      case ENET_EVENT_TYPE_RECEIVE: {
        samples_.received.fetch_add(1, std::memory_order_relaxed);
        auto m = decodeServerMessage(std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
        enet_packet_destroy(event.packet);
        if (m) onMessage(*p, *m, rng);
        break;
      }
      case ENET_EVENT_TYPE_NONE:
        break;
    }
  }

  void onMessage(Player& p, ServerMessage& m, std::mt19937& rng) {
    const bool measuring = Clock::now() >= measureFrom_;
    if (std::holds_alternative<msg::Welcome>(m)) {
      RoomOptions o;
      o.maxPlayers = 4;
      o.sharedPlayerKeys = {"Ready", "msg"};
      sendTo(p.peer, msg::JoinOrCreateRoom{"load " + std::to_string(p.index / 4), o}, 0, samples_);
    } else if (auto* joined = std::get_if<msg::RoomJoined>(&m)) {
      p.actor = joined->localActor;
    } else if (std::holds_alternative<msg::RoomReady>(m)) {
      samples_.inRoom++;
      sendTo(p.peer, msg::CreateObject{1, "PlayerBear", NetVec3{}, NetQuat{}}, 0, samples_);
    } else if (std::holds_alternative<msg::RoomJoinFailed>(m)) {
      samples_.failed++;
    } else if (auto* created = std::get_if<msg::ObjectCreated>(&m)) {
      if (created->owner == p.actor && created->request == 1 && !p.streaming) {
        p.object = created->id;
        p.streaming = true;
        std::uniform_int_distribution<int> offset(0, 499);
        const auto start = Clock::now() + std::chrono::milliseconds(offset(rng));
        timers_.push(Timer{start, p.index - players_.front().index, true});
        timers_.push(Timer{start + std::chrono::milliseconds(offset(rng)), p.index - players_.front().index, false});
      }
    } else if (auto* relay = std::get_if<msg::StreamRelay>(&m)) {
      if (!measuring) return;
      const std::int64_t now = nowMicros();
      std::lock_guard lock(samples_.mutex);
      for (const auto& e : relay->entries)
        if (auto values = decodeStreamValues(e.values))
          if (std::int64_t at = sentAt(*values); at >= 0) samples_.streamMicros.push_back(now - at);
    } else if (auto* changed = std::get_if<msg::PlayerPropertiesChanged>(&m)) {
      if (!measuring || changed->writer != p.actor) return;
      auto it = changed->changes.find("t");
      if (it == changed->changes.end()) return;
      if (auto* at = std::get_if<std::int64_t>(&it->second)) {
        std::lock_guard lock(samples_.mutex);
        samples_.propertyMicros.push_back(nowMicros() - *at);
      }
    }
  }

  void fire(const Timer& t, Clock::time_point now) {
    Player& p = players_[static_cast<std::size_t>(t.player)];
    if (!p.peer) return;
    if (t.stream) {
      Bytes values = encodeStreamValues(avatarStream(nowMicros()));
      sendTo(p.peer, msg::StreamWrite{{StreamEntry{p.object, std::move(values)}}}, wire::kStreamChannel, samples_);
      timers_.push(Timer{now + std::chrono::milliseconds(50), t.player, true});
    } else {
      ++p.writes;
      sendTo(p.peer,
             msg::SetPlayerProperties{p.actor, {{"Score", std::to_string(p.writes)}, {"t", std::int64_t{nowMicros()}}}},
             0, samples_);
      timers_.push(Timer{now + std::chrono::milliseconds(500), t.player, false});
    }
  }

  ENetHost* host_ = nullptr;
  std::uint16_t port_;
  Samples& samples_;
  Clock::time_point measureFrom_;
  std::vector<Player> players_;
  std::priority_queue<Timer, std::vector<Timer>, std::greater<>> timers_;
};

double percentile(std::vector<std::int64_t>& v, double q) {
  if (v.empty()) return 0.0;
  auto k = static_cast<std::size_t>(q * static_cast<double>(v.size() - 1));
  std::nth_element(v.begin(), v.begin() + static_cast<long>(k), v.end());
  return static_cast<double>(v[k]) / 1000.0;
}

double processCpuSeconds() {
  rusage u{};
  getrusage(RUSAGE_SELF, &u);
  return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
         static_cast<double>(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

Options parse(int argc, char** argv) {
  Options o;
  for (int i = 1; i + 1 < argc; i += 2) {
    std::string flag = argv[i];
    int value = std::atoi(argv[i + 1]);
    if (flag == "--clients")
      o.clients = value;
    else if (flag == "--seconds")
      o.seconds = value;
    else if (flag == "--threads")
      o.threads = value;
    else {
      std::fprintf(stderr, "usage: rooms_load [--clients N] [--seconds S] [--threads T]\n");
      std::exit(2);
    }
  }
  o.clients = std::clamp(o.clients, 4, 4000);
  o.threads = std::clamp(o.threads, 1, 8);
  o.seconds = std::max(o.seconds, 5);
  return o;
}

}  // namespace

int main(int argc, char** argv) {
  const Options opt = parse(argc, argv);
  tb::setLogToStderr(false);
  enet_initialize();

  RoomsServerConfig config;
  config.bindAddress = "127.0.0.1";
  config.port = 0;
  config.maxConnections = opt.clients + 16;
  config.maxConnectionsPerAddress = opt.clients + 16;  // every simulated player comes from 127.0.0.1
  config.maxRooms = opt.clients / 4 + 16;
  config.peerTimeoutMs = 30000;
  RoomsServer server(config);
  std::string why;
  if (!server.start(&why)) {
    std::fprintf(stderr, "server did not start: %s\n", why.c_str());
    return 1;
  }

  // Joining takes a moment at large N; measure only the steady state after it.
  const auto start = Clock::now();
  const auto rampUp = std::chrono::seconds(3 + opt.clients / 500);
  const auto measureFrom = start + rampUp;
  const auto end = measureFrom + std::chrono::seconds(opt.seconds);

  Samples samples;
  std::vector<std::unique_ptr<Generator>> generators;
  const int per = (opt.clients + opt.threads - 1) / opt.threads;
  for (int first = 0; first < opt.clients; first += per)
    generators.push_back(
        std::make_unique<Generator>(first, std::min(per, opt.clients - first), server.port(), samples, measureFrom));
  std::vector<std::thread> threads;
  for (auto& g : generators) threads.emplace_back([&g, end] { g->run(end); });

  std::this_thread::sleep_until(measureFrom);
  const RoomsServerStats before = server.stats();
  const double cpuBefore = processCpuSeconds();
  const int joined = samples.inRoom;
  std::this_thread::sleep_until(end);
  const RoomsServerStats after = server.stats();
  const double cpuAfter = processCpuSeconds();
  for (auto& t : threads) t.join();
  server.stop();

  const double secs = static_cast<double>(opt.seconds);
  const double serverCpu = (after.cpuSeconds - before.cpuSeconds) / secs;
  const double totalCpu = (cpuAfter - cpuBefore) / secs;
  std::lock_guard lock(samples.mutex);
  std::printf(
      "clients %d (in rooms when measuring: %d, failures: %d), rooms %d, %d s measured, %d generator thread(s)\n",
      opt.clients, joined, samples.failed.load(), after.rooms, opt.seconds, opt.threads);
  std::printf("server messages in  %10.0f /s  (%.1f MB/s)\n", (after.messagesIn - before.messagesIn) / secs,
              (after.bytesIn - before.bytesIn) / secs / 1e6);
  std::printf("server messages out %10.0f /s  (%.1f MB/s)\n", (after.messagesOut - before.messagesOut) / secs,
              (after.bytesOut - before.bytesOut) / secs / 1e6);
  std::printf("server cpu %.0f%% of one core; generator and server together %.0f%%\n", serverCpu * 100, totalCpu * 100);
  std::printf("stream relay latency   p50 %7.2f ms  p99 %7.2f ms  (%zu samples)\n",
              percentile(samples.streamMicros, 0.50), percentile(samples.streamMicros, 0.99),
              samples.streamMicros.size());
  std::printf("property echo latency  p50 %7.2f ms  p99 %7.2f ms  (%zu samples)\n",
              percentile(samples.propertyMicros, 0.50), percentile(samples.propertyMicros, 0.99),
              samples.propertyMicros.size());
  return 0;
}
