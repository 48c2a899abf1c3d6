#pragma once
// The HTTP side of the client, used on the worker thread only: JSON requests to the server, the
// session's tokens, and refreshing the session when its access token expires.
#include <chrono>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

#include "backends/game_services/client_config.h"
#include "backends/game_services/credential_store.h"
#include "platform/services/game_services.h"

namespace httplib {
class Client;
}

namespace tb {

struct ApiResponse {
  int status = 0;  // 0: the server could not be reached or did not answer in time
  nlohmann::json body;
  std::string errorCode;
  std::string errorMessage;

  bool ok() const { return status >= 200 && status < 300; }
  ServiceStatus serviceStatus() const;
};

struct SessionInfo {
  std::string playerId;
  std::string displayName;
};

class ApiConnection {
 public:
  explicit ApiConnection(const GameServicesClientConfig& config);
  ~ApiConnection();
  ApiConnection(const ApiConnection&) = delete;
  ApiConnection& operator=(const ApiConnection&) = delete;

  // A request for the signed-in player. Renews an expired session once and repeats the request.
  ApiResponse call(const std::string& method, const std::string& path, const nlohmann::json* body = nullptr);
  // A request that needs no session.
  ApiResponse callPublic(const std::string& method, const std::string& path, const nlohmann::json* body = nullptr);

  // Register (`create`) or sign in with name and password; on success the session is kept and
  // its refresh token stored.
  ApiResponse openSession(bool create, const std::string& name, const std::string& password);
  // Signs in again with the stored refresh token.
  ApiResponse resumeSession();
  // Ends the session on the server (best effort) and forgets it here.
  void closeSession();

  bool hasSession() const { return !refreshToken_.empty(); }
  const SessionInfo& session() const { return info_; }
  // Set when the server refused the session for good since the last call to take it.
  bool takeSessionLost();

 private:
  ApiResponse send(const std::string& method, const std::string& path, const nlohmann::json* body,
                   const std::string* bearer);
  ApiResponse adopt(ApiResponse response);
  void forget(bool lost);

  GameServicesClientConfig config_;
  std::string scope_;
  bool usable_ = false;
  std::unique_ptr<httplib::Client> http_;
  CredentialStore store_;
  std::string accessToken_;
  std::string refreshToken_;
  SessionInfo info_;
  bool sessionLost_ = false;
  int transportFailures_ = 0;
  std::chrono::steady_clock::time_point offlineUntil_{};
};

}  // namespace tb
