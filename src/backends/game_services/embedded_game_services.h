#pragma once
// The default when no game-services server is configured: the same server, inside the game's
// process, on loopback, with its SQLite file in the data folder.
#include <filesystem>
#include <memory>
#include <string>

#include "backends/game_services/client_config.h"
#include "server/services/password_hasher.h"

namespace tb {

namespace services {
class ServicesServer;
}

struct EmbeddedGameServicesOptions {
  std::filesystem::path dataDir;
  int port = 0;  // 0: any free port; a fixed one lets a second game instance on this machine join
  std::string latestAppVersion = "1.0";
  int latestVersionCode = 1;
  services::PasswordCost passwordCost;  // tests may lower it
};

class EmbeddedGameServices {
 public:
  static constexpr const char* kDatabaseFile = "game_services.db";

  explicit EmbeddedGameServices(EmbeddedGameServicesOptions options);
  ~EmbeddedGameServices();
  EmbeddedGameServices(const EmbeddedGameServices&) = delete;
  EmbeddedGameServices& operator=(const EmbeddedGameServices&) = delete;

  // False (and a log line) when the database cannot be opened or no port can be bound.
  bool start();
  void stop();
  int port() const;
  // A client configuration pointing at this server, keeping its sign-in in the same folder.
  GameServicesClientConfig clientConfig() const;

 private:
  EmbeddedGameServicesOptions options_;
  std::unique_ptr<services::ServicesServer> server_;
};

}  // namespace tb
