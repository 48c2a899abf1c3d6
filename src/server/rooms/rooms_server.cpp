/*
 * Runs the rooms server by tying an ENet transport to the rooms logic, plus a shared directory
 * when a shard is configured. Starting builds all of these afresh from the stored config, binds
 * the transport, and only then brings up the directory. Stopping takes them down in the opposite
 * order and discards them. The port, running state and statistics are read through that same
 * bundle, so they fall back to zero or false while none exists.
 */
#include "server/rooms/rooms_server.h"

#include <algorithm>

#include "platform/core/log.h"
#include "server/redis/redis_connection.h"
#include "server/rooms/directory/room_directory.h"
#include "server/rooms/net/enet_transport.h"
#include "server/rooms/protocol/disconnect_reason.h"
#include "server/rooms/server_logic.h"

namespace tb::rooms {
namespace {

// ENet cannot address more peers than this; a few beyond the configured maximum let refusals
// reach the clients instead of silently timing out.
constexpr int kEnetPeerLimit = 4095;
constexpr int kRefusalSlack = 32;

}  // namespace

// Members are built in declaration order and destroyed in reverse: the logic takes the counters at
// construction, and the transport takes the logic, so reordering them would hand out objects not
// yet built.
struct RoomsServer::Impl {
  explicit Impl(const RoomsServerConfig& config) : logic(config, counters), transport(transportConfig(config), logic) {
    logic.attach(transport);
    if (config.shard) {
      directory = std::make_unique<RoomDirectory>(*config.shard);
      logic.attachDirectory(*directory);
    }
  }

  static TransportConfig transportConfig(const RoomsServerConfig& c) {
    TransportConfig t;
    t.bindAddress = c.bindAddress;
    t.port = c.port;
    // With 1024 connections configured, ENet gets 1056 peer slots, the last 32 for refusals.
    t.maxPeers = static_cast<std::size_t>(std::clamp(c.maxConnections + kRefusalSlack, 1, kEnetPeerLimit));
    t.duplicatePeers = static_cast<std::size_t>(std::max(1, c.maxConnectionsPerAddress + kRefusalSlack));
    t.timeoutMs = static_cast<std::uint32_t>(std::max(100, c.peerTimeoutMs));
    t.shutdownReason = static_cast<std::uint32_t>(DisconnectReason::ServerShutdown);
    t.socketBufferBytes = c.socketBufferBytes;
    return t;
  }

  ServerCounters counters;
  std::unique_ptr<RoomDirectory> directory;  // the logic uses it until the transport stops
  ServerLogic logic;
  EnetTransport transport;
};

RoomsServer::RoomsServer(RoomsServerConfig config) : config_(std::move(config)) {
  // Capped at 4063, so that adding the slack never passes ENet's limit and the refusal slots
  // survive even at the maximum.
  config_.maxConnections = std::clamp(config_.maxConnections, 1, kEnetPeerLimit - kRefusalSlack);
}

RoomsServer::~RoomsServer() { stop(); }

bool RoomsServer::start(std::string* error) {
  if (impl_ && impl_->transport.running()) return true;
  impl_ = std::make_unique<Impl>(config_);
  std::string why;
  if (!impl_->transport.start(&why)) {
    log("rooms: server not started: " + why);
    if (error) *error = why;
    // Dropping the bundle makes port() and stats() report zeros again, and a later start() begins
    // anew.
    impl_.reset();
    return false;
  }
  log("rooms: server listening on " + config_.bindAddress + ":" + std::to_string(impl_->transport.port()));
  if (impl_->directory) {
    // Must follow the transport's start: with port 0 configured, the real port is known only once
    // bound.
    impl_->directory->start(impl_->transport.port());
    log("rooms: in the fleet as " + config_.shard->id + ", directory at " +
        redis::describe(redis::parseRedisAddress(config_.shard->redisAddress).value_or(redis::RedisAddress{})));
  }
  return true;
}

void RoomsServer::stop() {
  if (!impl_) return;
  impl_->transport.stop();
  if (impl_->directory) impl_->directory->stop();  // its rooms leave the directory
  impl_.reset();
}

bool RoomsServer::running() const { return impl_ && impl_->transport.running(); }

std::uint16_t RoomsServer::port() const { return impl_ ? impl_->transport.port() : 0; }

RoomsServerStats RoomsServer::stats() const {
  RoomsServerStats s;
  // Counters live in the bundle, so totals do not survive a stop and begin at zero on the next
  // start.
  if (!impl_) return s;
  const ServerCounters& c = impl_->counters;
  s.connections = c.connections;
  s.rooms = c.rooms;
  s.messagesIn = c.messagesIn;
  s.rateLimited = c.rateLimited;
  s.connectsRefused = c.connectsRefused;
  s.messagesOut = c.messagesOut;
  s.bytesIn = c.bytesIn;
  s.bytesOut = c.bytesOut;
  s.refused = c.refused;
  s.dropped = c.dropped;
  s.cpuSeconds = c.cpuSeconds;
  s.decodeWait = c.decodeWait.snapshot();
  s.batchingWait = c.batchingWait.snapshot();
  s.encodeToFlush = c.encodeToFlush.snapshot();
  return s;
}

}  // namespace tb::rooms
