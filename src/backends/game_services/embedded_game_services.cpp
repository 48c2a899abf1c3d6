#include "backends/game_services/embedded_game_services.h"

#include <fcntl.h>
#include <unistd.h>

#include <system_error>

#include "platform/core/log.h"
#include "server/services/run_verifier.h"
#include "server/services/services_server.h"

namespace tb {

EmbeddedGameServices::EmbeddedGameServices(EmbeddedGameServicesOptions options) : options_(std::move(options)) {}

EmbeddedGameServices::~EmbeddedGameServices() { stop(); }

bool EmbeddedGameServices::start() {
  if (server_) return true;
  std::error_code ec;
  std::filesystem::create_directories(options_.dataDir, ec);
  const std::filesystem::path db = options_.dataDir / kDatabaseFile;
  // The file holds password and token hashes: create it private. SQLite gives its -wal and
  // -shm files the same permissions.
  const int fd = ::open(db.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0600);
  if (fd >= 0) ::close(fd);

  services::ServicesConfig config;
  config.bindAddress = "127.0.0.1";
  config.port = options_.port;
  config.databasePath = db.string();
  config.latestAppVersion = options_.latestAppVersion;
  config.latestVersionCode = options_.latestVersionCode;
  config.passwordCost = options_.passwordCost;
  // One player on one machine: a small server.
  config.workerThreads = 2;
  config.databaseConnections = 2;
  config.keepAliveSeconds = 0;  // one player: a connection per request is plenty
  // Survives a crash of the game; only a power cut could cost the last reports, and the save
  // record is kept locally as well. Saves the device an fsync per achievement report.
  config.syncEveryCommit = false;
  // The game's own simulation, when this executable carries one, checks the runs reported.
  config.runVerifier = services::makeRegisteredRunVerifier();
  config.verifyThreads = 1;
  server_ = std::make_unique<services::ServicesServer>(std::move(config));
  if (!server_->start()) {
    server_.reset();
    tb::logWarning("game services: the built-in server did not start; playing without game services");
    return false;
  }
  return true;
}

void EmbeddedGameServices::stop() {
  if (server_) server_->stop();
  server_.reset();
}

int EmbeddedGameServices::port() const { return server_ ? server_->port() : 0; }

GameServicesClientConfig EmbeddedGameServices::clientConfig() const {
  GameServicesClientConfig config;
  config.serverUrl = "http://127.0.0.1:" + std::to_string(port());
  config.dataDir = options_.dataDir;
  config.credentialScope = "embedded";
  return config;
}

}  // namespace tb
