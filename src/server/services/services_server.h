#pragma once
// The game-services server: accounts, cloud saves, the leaderboard and achievements as an HTTP
// JSON API. It serves plain HTTP (http/http_server.h) on its own threads; off loopback a
// TLS-terminating proxy sits in front (docs/operations.md).
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include "server/services/services_config.h"
#include "server/services/storage.h"

namespace tb::services {

class ServicesServer {
 public:
  // Uses SQLite at config.databasePath, or PostgreSQL when that is a postgresql:// URL.
  explicit ServicesServer(ServicesConfig config);
  // Uses a store of the caller's (another database, or a prepared one for measurements).
  ServicesServer(ServicesConfig config, std::shared_ptr<ServicesStorage> storage);
  ~ServicesServer();
  ServicesServer(const ServicesServer&) = delete;
  ServicesServer& operator=(const ServicesServer&) = delete;

  // Opens the store, binds and starts serving on a thread of its own. False (with a log line)
  // when the database cannot be opened or the address cannot be bound.
  bool start();
  // Stops serving and waits for the threads. Safe to call twice.
  void stop();
  bool isRunning() const;
  // The bound port (the chosen one when config.port was 0); 0 before start().
  int port() const { return port_; }
  const ServicesConfig& config() const { return config_; }
  // Connections open now, and those of them waiting for their next request (none when stopped).
  struct Connections {
    int open = 0;
    int idle = 0;
  };
  Connections connections() const;

 private:
  struct Running;
  void housekeeping();

  ServicesConfig config_;
  std::shared_ptr<ServicesStorage> storage_;
  std::unique_ptr<Running> running_;
  std::thread housekeeper_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;
  int port_ = 0;
};

}  // namespace tb::services
