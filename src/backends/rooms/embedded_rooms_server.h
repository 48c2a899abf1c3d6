#pragma once
// The rooms server inside the game's own process, on loopback only, so battles work with no
// server configured. The first game on a machine hosts it; a second game finds the port taken
// and simply joins the first one's server.
#include <memory>

#include "backends/rooms/rooms_client_config.h"
#include "server/rooms/rooms_server.h"

namespace tb::rooms {

class EmbeddedRoomsServer {
 public:
  explicit EmbeddedRoomsServer(std::uint16_t port = wire::kDefaultPort);
  ~EmbeddedRoomsServer();

  // Starts hosting on 127.0.0.1. False when the port is taken, which usually means another
  // game on this machine hosts: connecting to clientConfig() then joins that one.
  bool start();
  void stop();
  bool hosting() const { return server_ && server_->running(); }
  std::uint16_t port() const;
  // Where a client of this game connects, hosting or not; other settings keep their defaults.
  RoomsClientConfig clientConfig() const;

 private:
  std::uint16_t port_;
  std::unique_ptr<RoomsServer> server_;
};

}  // namespace tb::rooms
