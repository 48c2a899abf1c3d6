#pragma once
// Everything an operator may tune on a rooms server. The defaults suit one machine serving a
// few thousand players; docs/operations.md explains each limit.
#include <cstdint>
#include <optional>
#include <string>

#include "server/rooms/directory/shard_config.h"
#include "server/rooms/protocol/wire_limits.h"

namespace tb::rooms {

struct RoomsServerConfig {
  std::string bindAddress = "0.0.0.0";
  std::uint16_t port = wire::kDefaultPort;  // 0: the OS picks one; RoomsServer::port() tells which

  int maxConnections = 1024;  // at most 4000 (ENet's peer limit)
  int maxConnectionsPerAddress = 16;
  int maxRooms = 2000;
  int maxPlayersPerRoom = 32;  // also what a room asking for 0 gets
  int maxRoomProperties = 32;
  int maxPlayerProperties = 32;
  int maxObjectsPerRoom = 128;

  // Token bucket per connection: every message costs one token. A master streaming twenty bots
  // and writing banners onto a full room stays well below it. An empty bucket disconnects.
  double requestsPerSecond = 200.0;
  double requestBurst = 400.0;
  // The same per IP address, shared by its connections and kept across reconnects, so a client
  // cannot refill its budget by reconnecting. A household of players stays well below it.
  double addressRequestsPerSecond = 1000.0;
  double addressRequestBurst = 2000.0;
  // New connections per address: a burst (a household starting its games), then this many a
  // second; faster reconnects are refused.
  double addressConnectsPerSecond = 2.0;
  double addressConnectBurst = 16.0;
  int maxBadMessages = 10;  // malformed messages tolerated before the connection is closed

  int peerTimeoutMs = 10000;      // silence before a client is dropped
  int handshakeTimeoutMs = 5000;  // time a new connection has to say hello
  int lobbyUpdateMs = 1000;       // room-list changes are gathered and sent this often
  int streamRateHz = 20;          // state streams are relayed this often
  // UDP receive and send buffers of the server's socket (the kernel caps them at
  // net.core.rmem_max / wmem_max): room for what arrives while the server thread waits for a core.
  int socketBufferBytes = 4 * 1024 * 1024;
  // One lobby with the other servers of a fleet, through Redis; unset: this server alone.
  std::optional<ShardConfig> shard;
};

}  // namespace tb::rooms
