#pragma once
// Where the game-services client finds its server and keeps its sign-in.
#include <chrono>
#include <filesystem>
#include <string>

namespace tb {

struct GameServicesClientConfig {
  // "http://127.0.0.1:8480" or "https://services.example.org". Plain http is accepted for
  // loopback only: tokens never cross a network unencrypted.
  std::string serverUrl;
  std::filesystem::path dataDir;  // holds the credentials file
  // The server the stored credentials belong to; the server URL when empty. The embedded server
  // changes port from run to run, so it names itself.
  std::string credentialScope;
  std::chrono::milliseconds connectTimeout{3000};
  std::chrono::milliseconds readTimeout{10000};
  int reportAttempts = 3;  // achievement reports are retried with the same request id
  std::chrono::milliseconds retryDelay{200};
  // After two failures in a row to reach the server, requests fail at once for this long, so a
  // game that is offline does not pile up reports that each wait for a timeout.
  std::chrono::milliseconds offlineBackoff{5000};
};

}  // namespace tb
