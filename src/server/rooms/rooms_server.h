#pragma once
// The rooms server: an ENet host on its own thread running the rooms logic. Used by the
// tottlebear-server binary and, on loopback, inside the game itself.
#include <cstdint>
#include <memory>
#include <string>

#include "server/rooms/latency_histogram.h"
#include "server/rooms/rooms_server_config.h"

namespace tb::rooms {

struct RoomsServerStats {
  int connections = 0;
  int rooms = 0;
  std::uint64_t messagesIn = 0;
  std::uint64_t rateLimited = 0;      // messages refused by a connection's or an address's budget
  std::uint64_t connectsRefused = 0;  // too many from one address, or reconnecting too fast
  std::uint64_t messagesOut = 0;      // one per receiver
  std::uint64_t bytesIn = 0;
  std::uint64_t bytesOut = 0;
  std::uint64_t refused = 0;      // error replies
  std::uint64_t dropped = 0;      // connections closed for misbehaving
  double cpuSeconds = 0.0;        // spent by the server thread
  LatencySnapshot decodeWait;     // from reaching the socket (at the earliest) to decoded
  LatencySnapshot batchingWait;   // a stream value waiting for its room's relay
  LatencySnapshot encodeToFlush;  // a relay from its encoding to the socket
};

class RoomsServer {
 public:
  explicit RoomsServer(RoomsServerConfig config = {});
  ~RoomsServer();
  RoomsServer(const RoomsServer&) = delete;
  RoomsServer& operator=(const RoomsServer&) = delete;

  // Binds and starts the server thread. False (with `error` set and a log line) when the
  // address cannot be bound, e.g. the port is taken.
  bool start(std::string* error = nullptr);
  // Tells every client the server shuts down, then stops. Safe to call twice.
  void stop();
  bool running() const;
  std::uint16_t port() const;  // the bound port, also when configured as 0
  const RoomsServerConfig& config() const { return config_; }
  RoomsServerStats stats() const;  // any thread

 private:
  struct Impl;
  RoomsServerConfig config_;
  std::unique_ptr<Impl> impl_;
};

}  // namespace tb::rooms
