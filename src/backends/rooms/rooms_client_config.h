#pragma once
// Connection settings of the rooms client; the app fills them from the settings file.
#include <cstdint>
#include <string>

#include "server/rooms/protocol/wire_limits.h"

namespace tb::rooms {

struct RoomsClientConfig {
  std::string host = "127.0.0.1";
  std::uint16_t port = wire::kDefaultPort;
  std::string appVersion = "1.0";  // used when connect() is given no version
  int sendRateHz = 20;             // state streams go out this often
  int connectTimeoutMs = 5000;     // no answer within this: ExceptionOnConnect
  int timeoutMs = 10000;           // silence of a connected server: Timeout
};

}  // namespace tb::rooms
