/*
 * Runs one ENet host on its own thread and turns its events into handler calls. Requests become
 * commands, which run at once on the network thread and otherwise pass through a locked queue and
 * a wake-up pipe. Each pass of the loop runs queued commands, services the socket, ticks the
 * handler, flushes, then sleeps in poll. The peer table belongs to the network thread while that
 * runs, so it has no lock; the mutex guards the queue. Shutdown joins the thread before freeing
 * the host it was using.
 */
#include "server/rooms/net/enet_transport.h"

#include <enet/enet.h>
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <mutex>

#include "platform/core/log.h"
#include "server/rooms/protocol/wire_limits.h"

namespace tb::rooms {
namespace {

// ENet's service loop reads at most 256 datagrams per call; this bounds the rounds per wake-up
// so timers and queued commands are never starved under load.
constexpr int kMaxServiceRounds = 16;
// Upper bound on one sleep, whatever onTick asks for, because ENet's resends and timeouts advance
// only when the host is serviced, even if no datagram arrives.
constexpr auto kMaxSleep = std::chrono::milliseconds(20);

// The result of the one attempt is kept, so after a failure every later start() fails as well
// instead of trying again.
bool initializeEnet() {
  static std::once_flag once;
  static bool ok = false;
  std::call_once(once, [] { ok = enet_initialize() == 0; });
  return ok;
}

std::string addressText(const ENetAddress& address) {
  char buf[64] = {};
  if (enet_address_get_host_ip(&address, buf, sizeof buf) != 0) return "?";
  return buf;
}

// The drain loop in waitForActivity reads until read() fails, so a blocking read end would hang
// the network thread once the pipe is empty; a non-blocking write end keeps wake() from stalling
// its caller.
void setNonBlocking(int fd) {
  int flags = fcntl(fd, F_GETFL, 0);
  fcntl(fd, F_SETFL, flags | O_NONBLOCK);
  fcntl(fd, F_SETFD, FD_CLOEXEC);
}

}  // namespace

EnetTransport::EnetTransport(TransportConfig config, TransportHandler& handler)
    : config_(std::move(config)), handler_(handler) {}

EnetTransport::~EnetTransport() { stop(); }

// Failures return with host_ null and no thread, so start() can be called again. Limits, buffers
// and the pipe are set up before the thread exists, since from then on the host belongs to it.
bool EnetTransport::start(std::string* error) {
  auto failWith = [&](const std::string& why) {
    if (error) *error = why;
    return false;
  };
  if (running()) return true;
  if (!initializeEnet()) return failWith("ENet could not be initialised");

  ENetAddress address{};
  const bool bind = !config_.bindAddress.empty();
  if (bind) {
    if (enet_address_set_host(&address, config_.bindAddress.c_str()) != 0)
      return failWith("unknown bind address " + config_.bindAddress);
    address.port = config_.port;
  }
  host_ = enet_host_create(bind ? &address : nullptr, config_.maxPeers, wire::kChannelCount, 0, 0);
  if (!host_) {
    return failWith(bind ? "cannot bind " + config_.bindAddress + ":" + std::to_string(config_.port)
                         : std::string("cannot create a network host"));
  }
  // enet_host_create fills in ENet's defaults, so these limits have to be written after it and
  // before the first service call.
  host_->maximumPacketSize = wire::kEnetMaxPacketBytes;
  host_->maximumWaitingData = wire::kEnetMaxWaitingBytes;
  host_->duplicatePeers = config_.duplicatePeers;
  if (config_.socketBufferBytes > 0) {
    // The kernel caps these at net.core.rmem_max / wmem_max.
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, config_.socketBufferBytes);
    enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, config_.socketBufferBytes);
  }
  // Asks the socket for its port because a configured port of 0 leaves the choice to the OS.
  ENetAddress bound{};
  if (enet_socket_get_address(host_->socket, &bound) == 0) boundPort_ = bound.port;

  if (pipe(wakePipe_) != 0) {
    enet_host_destroy(host_);
    host_ = nullptr;
    return failWith("cannot create the wake-up pipe");
  }
  setNonBlocking(wakePipe_[0]);
  setNonBlocking(wakePipe_[1]);

  stopping_ = false;
  readSince_ = Clock::now();
  thread_ = std::thread([this] {
    threadId_ = std::this_thread::get_id();
    loop();
  });
  return true;
}

// The flag is set before the wake-up so that the woken loop sees it. Only after the join may the
// host, pipe and peers_ be touched from here; queue_ still needs its lock because other threads
// can be submitting. Not for use inside a handler callback, where the thread would join itself.
void EnetTransport::stop() {
  if (!thread_.joinable()) return;
  stopping_ = true;
  wake();
  thread_.join();
  threadId_ = std::thread::id{};
  if (host_) enet_host_destroy(host_);
  host_ = nullptr;
  for (int& fd : wakePipe_) {
    if (fd >= 0) close(fd);
    fd = -1;
  }
  peers_.clear();
  std::lock_guard lock(mutex_);
  queue_.clear();
}

// The id is handed out before the attempt is made. On the network thread the attempt runs inside
// this call, so a failure reaches onDisconnected before the caller has the id.
PeerId EnetTransport::connect(const std::string& host, std::uint16_t port) {
  Command c;
  c.kind = Command::Kind::Connect;
  c.peers.push_back(nextPeerId_++);
  c.host = host;
  c.port = port;
  PeerId id = c.peers.front();
  submit(std::move(c));
  return id;
}

void EnetTransport::send(PeerId peer, std::uint8_t channel, Bytes bytes) {
  Command c;
  c.peers.push_back(peer);
  c.channel = channel;
  c.bytes = std::move(bytes);
  submit(std::move(c));
}

void EnetTransport::send(std::span<const PeerId> peers, std::uint8_t channel, Bytes bytes) {
  if (peers.empty()) return;
  Command c;
  c.peers.assign(peers.begin(), peers.end());
  c.channel = channel;
  c.bytes = std::move(bytes);
  submit(std::move(c));
}

void EnetTransport::send(std::span<const PeerId> peers, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
  if (peers.empty()) return;
  // The caller's bytes are still valid here, so they need no copy of their own; a queued command
  // outlives the call and must own its bytes.
  if (onNetworkThread()) return sendNow(peers, channel, bytes);
  send(peers, channel, Bytes(bytes.begin(), bytes.end()));
}

void EnetTransport::disconnect(PeerId peer, std::uint32_t reason) {
  Command c;
  c.kind = Command::Kind::Disconnect;
  c.peers.push_back(peer);
  c.reason = reason;
  submit(std::move(c));
}

void EnetTransport::submit(Command command) {
  if (onNetworkThread()) {
    execute(command);
    return;
  }
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(command));
  }
  wake();
}

void EnetTransport::wake() {
  // The exchange lets one byte stand for many wake-ups: of 100 sends in a burst, the first writes
  // and the rest find the flag set. Before start() there is no pipe, and commands wait in the
  // queue for the first pass of the loop.
  if (wakePipe_[1] < 0 || wakePending_.exchange(true)) return;
  const char byte = 1;
  [[maybe_unused]] auto n = write(wakePipe_[1], &byte, 1);
}

EnetTransport::PeerSlot* EnetTransport::findPeer(PeerId id) {
  auto it = peers_.find(id);
  return it == peers_.end() ? nullptr : &it->second;
}

// Returns 0 for a peer without an id, as its user data is null; ids count from 1, so 0 is free for
// this.
PeerId EnetTransport::idOf(const _ENetPeer* peer) { return reinterpret_cast<std::uintptr_t>(peer->data); }

void EnetTransport::track(PeerId id, _ENetPeer* peer) {
  peer->data = reinterpret_cast<void*>(static_cast<std::uintptr_t>(id));
  peers_[id].peer = peer;
}

void EnetTransport::forget(PeerId id) {
  auto it = peers_.find(id);
  if (it == peers_.end()) return;
  // ENet reuses the peer for a later connection, which must not inherit this id.
  it->second.peer->data = nullptr;
  peers_.erase(it);
}

void EnetTransport::execute(Command& c) {
  switch (c.kind) {
    case Command::Kind::Connect: {
      PeerId id = c.peers.front();
      ENetAddress address{};
      ENetPeer* peer = nullptr;
      if (enet_address_set_host(&address, c.host.c_str()) == 0) {
        address.port = c.port;
        peer = enet_host_connect(host_, &address, wire::kChannelCount, 0);
      }
      if (!peer) {
        handler_.onDisconnected(id, 0, false);
        return;
      }
      // With equal minimum and maximum the drop comes after that time, 5000 ms by default,
      // whatever the round-trip estimate; 0 keeps ENet's own limit factor. The connect event later
      // switches to timeoutMs.
      enet_peer_timeout(peer, 0, config_.connectTimeoutMs, config_.connectTimeoutMs);
      track(id, peer);
      return;
    }
    case Command::Kind::Send:
      return sendNow(c.peers, c.channel, c.bytes);
    case Command::Kind::Disconnect: {
      PeerId id = c.peers.front();
      PeerSlot* slot = findPeer(id);
      if (!slot || slot->closing) return;
      // Marks the slot at once so repeated disconnects do nothing. A connected peer keeps its slot
      // until ENet reports the disconnect; a reset peer raises no event, so its slot is dropped
      // here.
      slot->closing = true;
      if (slot->connected) {
        enet_peer_disconnect_later(slot->peer, c.reason);
      } else {
        enet_peer_reset(slot->peer);
        forget(id);
      }
      return;
    }
  }
}

// One reference-counted packet serves all receivers, and ids that are unknown, still connecting or
// closing are skipped. The fragment flag matters for unreliable packets above the MTU, which ENet
// would otherwise send as reliable fragments.
void EnetTransport::sendNow(std::span<const PeerId> peers, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
  const bool reliable = channel == wire::kReliableChannel;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(),
                                          reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
  if (!packet) return;
  for (PeerId id : peers) {
    PeerSlot* slot = findPeer(id);
    if (slot && slot->connected && !slot->closing) enet_peer_send(slot->peer, channel, packet);
  }
  // ENet frees a packet once every peer sent it; one no peer took is ours to free.
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

void EnetTransport::runQueued() {
  std::vector<Command> batch;
  {
    std::lock_guard lock(mutex_);
    // Swapping keeps the lock short: other threads can queue more while this batch, including its
    // handler callbacks, runs in submission order.
    batch.swap(queue_);
  }
  for (auto& c : batch) execute(c);
}

void EnetTransport::handleEvent(void* raw) {
  auto& event = *static_cast<ENetEvent*>(raw);
  switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT: {
      PeerId id = idOf(event.peer);
      if (id == 0) {  // an incoming connection; our own connects were tracked when made
        id = nextPeerId_++;
        track(id, event.peer);
      }
      // Set before onConnected, so the handler can already send to this peer from within the
      // callback.
      peers_[id].connected = true;
      enet_peer_timeout(event.peer, 0, config_.timeoutMs, config_.timeoutMs);
      handler_.onConnected(id, addressText(event.peer->address));
      return;
    }
    case ENET_EVENT_TYPE_RECEIVE: {
      const PeerId id = idOf(event.peer);
      PeerSlot* slot = id ? findPeer(id) : nullptr;
      if (slot && !slot->closing) {
        // The span points into the ENet packet destroyed just below, so the handler must copy
        // whatever it keeps.
        handler_.onMessage(id, event.channelID,
                           std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength));
      }
      enet_packet_destroy(event.packet);
      return;
    }
    case ENET_EVENT_TYPE_DISCONNECT: {
      const PeerId id = idOf(event.peer);
      PeerSlot* slot = id ? findPeer(id) : nullptr;
      if (!slot) return;
      // Read before forget() erases the slot. The id is already gone when the handler runs, so a
      // send or disconnect it makes for this peer does nothing.
      const bool wasConnected = slot->connected;
      forget(id);
      handler_.onDisconnected(id, event.data, wasConnected);
      return;
    }
    case ENET_EVENT_TYPE_NONE:
      return;
  }
}

void EnetTransport::waitForActivity(std::chrono::milliseconds timeout) {
  pollfd fds[2] = {{host_->socket, POLLIN, 0}, {wakePipe_[0], POLLIN, 0}};
  // A request of 500 ms becomes 20, and a negative one becomes 0, which skips the second poll.
  int ms = static_cast<int>(std::clamp(timeout, std::chrono::milliseconds(0), kMaxSleep).count());
  int n = poll(fds, 2, 0);
  // Found empty now: whatever is read next arrived from here on.
  if (n >= 0 && !(fds[0].revents & POLLIN)) readSince_ = Clock::now();
  if (n == 0 && ms > 0) n = poll(fds, 2, ms);
  if (n > 0 && (fds[1].revents & POLLIN)) {
    char buf[64];
    while (read(wakePipe_[0], buf, sizeof buf) > 0) {
    }
  }
  // Cleared before the loop next reads the queue. A wake() that wrote nothing because the flag was
  // still set had already queued its command, so the coming runQueued() finds it.
  wakePending_ = false;
}

void EnetTransport::shutdownPeers() {
  // ENet raises no event for peers disconnected this way, so the handler gets no onDisconnected
  // for them.
  for (auto& [id, slot] : peers_) enet_peer_disconnect_now(slot.peer, config_.shutdownReason);
  enet_host_flush(host_);
}

void EnetTransport::loop() {
  while (!stopping_) {
    runQueued();
    ENetEvent event;
    for (int round = 0; round < kMaxServiceRounds; ++round) {
      const Clock::time_point before = Clock::now();
      int r = enet_host_service(host_, &event, 0);
      if (r < 0) {
        log("rooms: network service error");
        break;
      }
      if (r == 0) {
        readSince_ = before;  // the call read all that had come by then
        break;
      }
      handleEvent(&event);
      while (enet_host_check_events(host_, &event) > 0) handleEvent(&event);
    }
    // Picks up commands that arrived while events were handled, so they leave with the flush
    // below, together with whatever onTick sends.
    runQueued();
    std::chrono::milliseconds sleep = handler_.onTick(Clock::now());
    enet_host_flush(host_);
    handler_.onFlushed(Clock::now());
    {
      std::lock_guard lock(mutex_);
      if (!queue_.empty()) sleep = std::chrono::milliseconds(0);
    }
    waitForActivity(sleep);
  }
  runQueued();
  shutdownPeers();
}

}  // namespace tb::rooms
