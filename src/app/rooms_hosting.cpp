/*
 * Decides which rooms server the game uses and connects a client to it. With "rooms.server" empty
 * it starts a server in the process and takes the client's address from that; otherwise
 * roomsAddress parses the setting, falling back to defaults and a warning where it is malformed.
 * The send rate is applied last, so it holds for both routes.
 */
#include "app/rooms_hosting.h"

#include <cstdlib>

#include "platform/core/log.h"

namespace tb {

rooms::RoomsClientConfig roomsAddress(const std::string& address, std::string& error) {
  rooms::RoomsClientConfig config;
  error.clear();
  std::string host = address, port;
  if (!address.empty() && address.front() == '[') {
    const auto close = address.find(']');
    // For "[::1]:7000" the bracket closes at index 4, so the host is the 3 characters "::1" and
    // the port text is "7000". Without a closing bracket the rest of the text is the host.
    host = address.substr(1, close == std::string::npos ? std::string::npos : close - 1);
    if (close != std::string::npos && close + 1 < address.size()) {
      if (address[close + 1] == ':')
        port = address.substr(close + 2);
      else
        error = "has text after the address";
    }
  } else if (const auto colon = address.find(':'); colon != std::string::npos) {
    // More than one colon and no brackets: an IPv6 address without a port.
    if (address.find(':', colon + 1) == std::string::npos) {
      host = address.substr(0, colon);
      port = address.substr(colon + 1);
      if (port.empty()) error = "has no port after ':'";
    }
  }
  // For ":7000" the host is empty: loopback is used with a warning, and the port 7000 still
  // counts.
  if (host.empty()) {
    error = "has no host";
    host = "127.0.0.1";
  }
  config.host = host;
  if (!port.empty()) {
    char* end = nullptr;
    const long n = std::strtol(port.c_str(), &end, 10);
    // Trailing text such as "70a" and numbers such as 0 or 70000 are refused, which leaves
    // config.port at its default. The range test also makes the cast to 16 bits lossless.
    if (*end || n < 1 || n > 65535)
      error = "has no valid port ('" + port + "')";
    else
      config.port = static_cast<std::uint16_t>(n);
  }
  return config;
}

RoomsHosting::RoomsHosting(const Settings& settings, MainThreadQueue& queue, bool headless) {
  rooms::RoomsClientConfig config;
  if (settings.get("rooms.server").empty()) {
    const bool ownPort = headless && !settings.given("rooms.port");
    // Port 0 asks the system for any free port, which is why the client's address is taken from
    // the server after start() and not from this number.
    const int port = ownPort ? 0 : settings.getInt("rooms.port", rooms::wire::kDefaultPort);
    server = std::make_unique<rooms::EmbeddedRoomsServer>(static_cast<std::uint16_t>(port));
    // A taken port means another game on this machine hosts: joining it is what we want.
    if (!server->start()) log("rooms: port " + std::to_string(port) + " taken, joining the game hosting it");
    config = server->clientConfig();
  } else {
    std::string error;
    config = roomsAddress(settings.get("rooms.server"), error);
    // A mistyped setting is the player's to see, with the port used instead.
    if (!error.empty()) logWarning("settings: rooms.server " + error + "; using port " + std::to_string(config.port));
  }
  // The rate already in the configuration serves as the fallback, so leaving the setting out
  // changes nothing.
  config.sendRateHz = settings.getInt("rooms.send_rate", config.sendRateHz);
  client = std::make_unique<rooms::RoomsClient>(config, queue);
}

RoomsHosting::~RoomsHosting() {
  client.reset();
  server.reset();
}

}  // namespace tb
