#pragma once
// A rooms server's place in a fleet that shares one lobby through Redis. Off (no shard config)
// the server is on its own, as the game's built-in one always is.
#include <cstdint>
#include <string>

namespace tb::rooms {

struct ShardConfig {
  std::string id;                // unique in the fleet: letters, digits, '-', '_', '.'
  std::string redisAddress;      // HOST:PORT or redis://[:PASSWORD@]HOST:PORT
  std::string publicHost;        // where clients of the other servers are sent to reach this one
  std::uint16_t publicPort = 0;  // 0: the port the server is bound to
  int heartbeatMs = 1000;        // presence, listings and the others' rooms are refreshed this often
  int expiryMs = 5000;           // a server silent this long is gone: its rooms leave the directory
  // A new room is made on the least loaded live server instead when that one has at least this
  // many players fewer than this one; 0 keeps every new room here.
  int spreadMargin = 16;
};

// Empty when `id` is a valid shard id, else why not.
std::string checkShardId(const std::string& id);

}  // namespace tb::rooms
