/*
 * Picks where the rooms client connects: to a server embedded in the game, or to the address in
 * the settings. Either way the result is one configuration, and the client is built from it last,
 * once the embedded server has had its chance to start.
 */
#include "app/rooms_hosting.h"

#include "platform/core/log.h"

namespace tb {

namespace {

// "host:port" or "host" (the default port).
rooms::RoomsClientConfig configFrom(const std::string& address) {
  rooms::RoomsClientConfig config;
  const auto colon = address.rfind(':');
  // Without a colon `colon` is npos, and substr takes the whole address as the host.
  config.host = address.substr(0, colon);
  if (colon != std::string::npos) {
    // atoi gives 0 for text that is no number, so "host:abc" fails the range check just as
    // "host:70000" does, and the default port stays.
    const int port = std::atoi(address.c_str() + colon + 1);
    if (port > 0 && port < 65536)
      config.port = static_cast<std::uint16_t>(port);
    else
      log("settings: rooms.server has no valid port, using " + std::to_string(config.port));
  }
  return config;
}

}  // namespace

RoomsHosting::RoomsHosting(const Settings& settings, MainThreadQueue& queue, bool headless) {
  rooms::RoomsClientConfig config;
  if (settings.get("rooms.server").empty()) {
    const bool ownPort = headless && !settings.given("rooms.port");
    const int port = ownPort ? 0 : settings.getInt("rooms.port", rooms::wire::kDefaultPort);
    server = std::make_unique<rooms::EmbeddedRoomsServer>(static_cast<std::uint16_t>(port));
    // A taken port means another game on this machine hosts: joining it is what we want.
    if (!server->start()) log("rooms: port " + std::to_string(port) + " taken, joining the game hosting it");
    config = server->clientConfig();
  } else {
    config = configFrom(settings.get("rooms.server"));
  }
  config.sendRateHz = settings.getInt("rooms.send_rate", config.sendRateHz);
  client = std::make_unique<rooms::RoomsClient>(config, queue);
}

RoomsHosting::~RoomsHosting() {
  client.reset();
  server.reset();
}

}  // namespace tb
