#pragma once
// The rooms client of the game and, when no shared server is configured ("rooms.server"), the
// rooms server started inside the game on loopback. A window hosts on "rooms.port", so a second
// game on the machine joins the first one's server; a headless run hosts on a free port of its
// own unless "rooms.port" is given, so scenarios running side by side never meet by accident
// (two headless games meet through "rooms.server", or both given the same "rooms.port").
#include <memory>
#include <string>

#include "app/settings.h"
#include "backends/rooms/embedded_rooms_server.h"
#include "backends/rooms/rooms_client.h"

namespace tb {

class MainThreadQueue;

// "host:port", "host" (the default port), "[v6-address]:port" or a bare IPv6 address. A port that
// is not 1 to 65535 or a missing host gives `error` (what is wrong, for a warning) and the
// default port or loopback instead.
rooms::RoomsClientConfig roomsAddress(const std::string& address, std::string& error);

struct RoomsHosting {
  RoomsHosting(const Settings& settings, MainThreadQueue& queue, bool headless);
  ~RoomsHosting();  // the client goes before the server it talks to

  std::unique_ptr<rooms::EmbeddedRoomsServer> server;
  std::unique_ptr<rooms::RoomsClient> client;
};

}  // namespace tb
