/*
 * Plays many room clients over bare ENet and times what comes back to them. The loop in run()
 * opens connections in waves, hands network events to handle() and fires the timers that send
 * stream and property writes. Against the rooms server a player says hello, joins a room and
 * creates its object before its timers start; against the relay they start on connecting. Send
 * times travel inside the messages, so a receiver can compute the latency by itself. A generator
 * belongs to one thread, and what it shares with others is Samples: atomics for the counters, a
 * mutex for the lists.
 */
#include "load_generator.h"

#include <cstdio>
#include <cstdlib>

namespace tb::rooms::load {
namespace {

// Players arrive in waves, as they would, not all in one instant.
constexpr int kConnectWave = 25;
// With 25 players per wave, one generator opens at most 1250 connections a second, so 4000 players
// take about 3.2 s.
constexpr auto kConnectEvery = std::chrono::milliseconds(20);
constexpr auto kStreamEvery = std::chrono::milliseconds(50);
constexpr auto kWriteEvery = std::chrono::milliseconds(500);

// The time is split at bit 31 so that both halves fit a non-negative 32-bit integer: 5000000000
// becomes 2 and 705032704. The halves sit at positions 6 and 14, where sentAt() looks for them, so
// the order of this list must not change alone.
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

// Puts the two halves together again. A list that is too short or has other types there gives -1,
// which recordStreams() skips.
std::int64_t sentAt(const StreamValues& v) {
  if (v.size() < 15) return -1;
  auto* hi = std::get_if<std::int32_t>(&v[6]);
  auto* lo = std::get_if<std::int32_t>(&v[14]);
  if (!hi || !lo) return -1;
  return (static_cast<std::int64_t>(*hi) << 31) | *lo;
}

}  // namespace

std::int64_t nowMicros() {
  return std::chrono::duration_cast<std::chrono::microseconds>(Clock::now().time_since_epoch()).count();
}

// The first index is global across generators. It also seeds the random offsets, so generators
// differ from each other but repeat from run to run.
Generator::Generator(int first, int count, std::vector<ENetAddress> servers, Peer peer, Samples& samples,
                     Clock::time_point measureFrom)
    : servers_(std::move(servers)),
      peerKind_(peer),
      samples_(samples),
      measureFrom_(measureFrom),
      rng_(static_cast<unsigned>(first + 1)) {
  host_ = enet_host_create(nullptr, static_cast<std::size_t>(count), wire::kChannelCount, 0, 0);
  if (!host_) {
    std::fprintf(stderr, "rooms_load: cannot create a client host for %d peers\n", count);
    std::exit(1);
  }
  host_->maximumPacketSize = wire::kEnetMaxPacketBytes;
  // Room for what arrives while this thread waits for a core, as the rooms server has.
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);
  // The list must not grow after this: each peer's data field points straight at an element, and a
  // reallocation would leave those pointers dangling.
  for (int i = 0; i < count; ++i) players_.push_back(Player{nullptr, first + i});
}

Generator::~Generator() { enet_host_destroy(host_); }

void Generator::run(Clock::time_point end) {
  // Set a second back so that the first wave leaves at once.
  lastConnect_ = Clock::now() - std::chrono::seconds(1);
  while (Clock::now() < end) {
    connectSome();
    ENetEvent event;
    // Waits up to 1 ms for the first event, which also paces the loop; the inner loop then drains
    // those already queued without waiting.
    int r = enet_host_service(host_, &event, 1);
    while (r > 0) {
      handle(event);
      r = enet_host_check_events(host_, &event);
    }
    // One reading serves the whole pass. Timers re-armed by fire() fall due after it, so the loop
    // ends.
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

void Generator::connectSome() {
  if (nextConnect_ >= players_.size() || Clock::now() - lastConnect_ < kConnectEvery) return;
  for (int k = 0; k < kConnectWave && nextConnect_ < players_.size(); ++k, ++nextConnect_) {
    Player& p = players_[nextConnect_];
    // With two servers, players 0 to 2 go to server 0 and player 3 to server 1; player 7 gets (1 +
    // 1) % 2 = 0.
    const std::size_t home = static_cast<std::size_t>(p.index / 4 + (p.index % 4 == 3 ? 1 : 0)) % servers_.size();
    p.peer = enet_host_connect(host_, &servers_[home], wire::kChannelCount, 0);
    if (p.peer) {
      p.peer->data = &p;
      enet_peer_timeout(p.peer, 0, 30000, 30000);
    } else {
      samples_.failed++;
    }
  }
  lastConnect_ = Clock::now();
}

void Generator::send(ENetPeer* peer, const ClientMessage& m, std::uint8_t channel) {
  Bytes bytes = encode(m);
  // Channel 0 carries the conversation and must arrive; other channels may lose packets, as a
  // newer stream value replaces an older one.
  ENetPacket* p = enet_packet_create(bytes.data(), bytes.size(), channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0);
  // ENet takes over the packet when the send succeeds. On failure it is still ours to destroy.
  if (enet_peer_send(peer, channel, p) != 0)
    enet_packet_destroy(p);
  else
    samples_.sent.fetch_add(1, std::memory_order_relaxed);
}

void Generator::handle(ENetEvent& event) {
  Player* p = event.peer ? static_cast<Player*>(event.peer->data) : nullptr;
  if (!p) {
    // A packet for a peer without a player must still be freed.
    if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    return;
  }
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
      if (peerKind_ == Peer::Relay) {
        samples_.inRoom++;
        startStreaming(*p);
      } else {
        send(p->peer, msg::Hello{wire::kProtocolVersion, "1.0", "p" + std::to_string(p->index)}, 0);
      }
      break;
    case ENET_EVENT_TYPE_DISCONNECT:
      // ENet reports a connection attempt that timed out in the same way as a lost connection, so
      // both count here. Clearing the peer lets the player's timers run out in fire().
      samples_.failed++;
      p->peer = nullptr;
      break;
    case ENET_EVENT_TYPE_RECEIVE: {
      samples_.received.fetch_add(1, std::memory_order_relaxed);
      const std::span<const std::uint8_t> bytes(event.packet->data, event.packet->dataLength);
      if (peerKind_ == Peer::Relay) {
        if (auto m = decodeClientMessage(bytes)) onRelayed(*p, *m);
      } else if (auto m = decodeServerMessage(bytes)) {
        onServerMessage(*p, *m);
      }
      // Freed last, since the span above reads directly from the packet.
      enet_packet_destroy(event.packet);
      break;
    }
    case ENET_EVENT_TYPE_NONE:
      break;
  }
}

void Generator::onServerMessage(Player& p, ServerMessage& m) {
  if (std::holds_alternative<msg::Welcome>(m)) {
    RoomOptions o;
    o.maxPlayers = 4;
    o.sharedPlayerKeys = {"Ready", "msg"};
    if (p.joinAsked == 0) p.joinAsked = nowMicros();  // a redirect's second ask counts in the same join
    // Four neighbouring indices share a name: players 4 to 7 all ask for "load 1".
    send(p.peer, msg::JoinOrCreateRoom{"load " + std::to_string(p.index / 4), o}, 0);
  } else if (auto* joined = std::get_if<msg::RoomJoined>(&m)) {
    p.actor = joined->localActor;
  } else if (auto* redirect = std::get_if<msg::Redirect>(&m)) {
    follow(p, *redirect);
  } else if (std::holds_alternative<msg::RoomReady>(m)) {
    samples_.inRoom++;
    {
      std::lock_guard lock(samples_.mutex);
      samples_.joinMicros.push_back(nowMicros() - p.joinAsked);
    }
    send(p.peer, msg::CreateObject{1, "PlayerBear", NetVec3{}, NetQuat{}}, 0);
  } else if (std::holds_alternative<msg::RoomJoinFailed>(m)) {
    samples_.failed++;
  } else if (auto* created = std::get_if<msg::ObjectCreated>(&m)) {
    // Objects of the other players are announced too. The owner and our request number 1 pick out
    // our own, and the streaming flag prevents a second pair of timers.
    if (created->owner == p.actor && created->request == 1 && !p.streaming) {
      p.object = created->id;
      startStreaming(p);
    }
  } else if (auto* relay = std::get_if<msg::StreamRelay>(&m)) {
    recordStreams(relay->entries);
  } else if (auto* changed = std::get_if<msg::PlayerPropertiesChanged>(&m)) {
    // A write is timed by its writer alone; otherwise one write would be counted again by others
    // in the room.
    if (changed->writer == p.actor) recordEcho(changed->changes);
  }
}

void Generator::follow(Player& p, const msg::Redirect& r) {
  samples_.redirected++;
  ENetAddress to{};
  if (enet_address_set_host(&to, r.host.c_str()) != 0) {
    samples_.failed++;
    return;
  }
  to.port = static_cast<std::uint16_t>(r.port);
  // The old slot forgets the player before it is closed. Closing at once raises no disconnect
  // event and frees the slot, which the new connection needs because the host has exactly one per
  // player.
  p.peer->data = nullptr;
  enet_peer_disconnect_now(p.peer, 0);
  p.peer = enet_host_connect(host_, &to, wire::kChannelCount, 0);
  if (!p.peer) {
    samples_.failed++;
    return;
  }
  p.peer->data = &p;
  enet_peer_timeout(p.peer, 0, 30000, 30000);
}

void Generator::onRelayed(Player& p, ClientMessage& m) {
  if (auto* streams = std::get_if<msg::StreamWrite>(&m)) {
    recordStreams(streams->entries);
  } else if (auto* write = std::get_if<msg::SetPlayerProperties>(&m)) {
    if (write->actor == p.actor) recordEcho(write->changes);  // the relay echoes to all four
  }
}

void Generator::startStreaming(Player& p) {
  p.streaming = true;
  // The relay assigns no numbers, so the player makes up its own from its global index.
  if (peerKind_ == Peer::Relay) {
    p.actor = p.index + 1;
    p.object = p.index + 1;
  }
  // Random starts spread the players out; otherwise a whole wave would send in the same instant.
  std::uniform_int_distribution<int> offset(0, 499);
  const auto start = Clock::now() + std::chrono::milliseconds(offset(rng_));
  // Timers hold a position in this generator's list: if its first index is 100, player 103 is 3.
  const int local = p.index - players_.front().index;
  timers_.push(Timer{start, local, true});
  timers_.push(Timer{start + std::chrono::milliseconds(offset(rng_)), local, false});
}

void Generator::recordStreams(const std::vector<StreamEntry>& entries) {
  // Anything arriving before the measured period is dropped, so joining does not colour the
  // latencies.
  if (Clock::now() < measureFrom_) return;
  const std::int64_t now = nowMicros();
  std::lock_guard lock(samples_.mutex);
  for (const auto& e : entries)
    if (auto values = decodeStreamValues(e.values))
      if (std::int64_t at = sentAt(*values); at >= 0) samples_.streamMicros.push_back(now - at);
}

void Generator::recordEcho(const Properties& changes) {
  if (Clock::now() < measureFrom_) return;
  auto it = changes.find("t");
  if (it == changes.end()) return;
  if (auto* at = std::get_if<std::int64_t>(&it->second)) {
    std::lock_guard lock(samples_.mutex);
    samples_.propertyMicros.push_back(nowMicros() - *at);
  }
}

void Generator::fire(const Timer& t, Clock::time_point now) {
  Player& p = players_[static_cast<std::size_t>(t.player)];
  // A player without a connection is not re-armed, which ends this timer for good.
  if (!p.peer) return;
  if (t.stream) {
    Bytes values = encodeStreamValues(avatarStream(nowMicros()));
    send(p.peer, msg::StreamWrite{{StreamEntry{p.object, std::move(values)}}}, wire::kStreamChannel);
    // Counted from now and not from the due time, so a loop that falls behind sends less often
    // instead of in bursts.
    timers_.push(Timer{now + kStreamEvery, t.player, true});
  } else {
    ++p.writes;
    send(p.peer,
         msg::SetPlayerProperties{p.actor, {{"Score", std::to_string(p.writes)}, {"t", std::int64_t{nowMicros()}}}}, 0);
    timers_.push(Timer{now + kWriteEvery, t.player, false});
  }
}

}  // namespace tb::rooms::load
