/*
 * Owns a RoomsServer that start() creates and stop() destroys. server_ is set only after the
 * server has started, so after a failed start hosting() stays false and port() and clientConfig()
 * give the requested port.
 */
#include "backends/rooms/embedded_rooms_server.h"

#include "platform/core/log.h"

namespace tb::rooms {

EmbeddedRoomsServer::EmbeddedRoomsServer(std::uint16_t port) : port_(port) {}

EmbeddedRoomsServer::~EmbeddedRoomsServer() { stop(); }

bool EmbeddedRoomsServer::start() {
  // A repeated start() keeps the running server and its connections instead of competing for its
  // own port.
  if (hosting()) return true;
  RoomsServerConfig config;
  config.bindAddress = "127.0.0.1";  // never reachable from another machine
  config.port = port_;
  config.maxConnections = 64;
  config.maxRooms = 64;
  auto server = std::make_unique<RoomsServer>(config);
  if (!server->start()) {
    log("rooms: port " + std::to_string(port_) + " is taken; joining the server already on it");
    return false;
  }
  server_ = std::move(server);
  return true;
}

void EmbeddedRoomsServer::stop() {
  if (server_) server_->stop();
  server_.reset();
}

std::uint16_t EmbeddedRoomsServer::port() const { return hosting() ? server_->port() : port_; }

RoomsClientConfig EmbeddedRoomsServer::clientConfig() const {
  RoomsClientConfig c;
  c.host = "127.0.0.1";
  c.port = port();
  return c;
}

}  // namespace tb::rooms
