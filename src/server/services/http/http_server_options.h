#pragma once
// How the HTTP server bounds what each client may cost it.
#include <chrono>
#include <string>

#include "server/services/http/request_reading.h"

namespace tb::services {

struct HttpServerOptions {
  std::string bindAddress = "127.0.0.1";
  int port = 0;
  RequestLimits request;
  int maxConnections = 512;
  int maxConnectionsPerAddress = 32;  // 0: no cap per address
  // From the connection (or the first byte after an idle wait) to the end of the head.
  std::chrono::seconds headTimeout{10};
  // From the end of the head to the end of the body.
  std::chrono::seconds bodyTimeout{30};
  // Idle time between requests on a kept connection; 0 closes after every answer.
  std::chrono::seconds keepAlive{5};
  std::chrono::seconds writeTimeout{10};
  // Threads that run the handlers. No slow or idle client holds one: only a running handler does.
  int threads = 8;
};

}  // namespace tb::services
