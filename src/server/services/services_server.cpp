/*
 * Runs the HTTP API together with its store and a background thread that clears out old data.
 * start() opens the store unless one is already held, builds the API and HTTP server over it,
 * binds, and only then launches the housekeeping thread. stop() undoes this in reverse but keeps
 * the store, so a later start() reuses it. A non-null running_ is what counts as serving, and
 * mutex_ guards only stopping_.
 */
#include "server/services/services_server.h"

#include <exception>

#include "platform/core/log.h"
#include "server/services/http/http_server.h"
#include "server/services/postgres_storage.h"
#include "server/services/service_api.h"
#include "server/services/sqlite_storage.h"

namespace tb::services {

namespace {

HttpServerOptions httpOptions(const ServicesConfig& config) {
  HttpServerOptions options;
  options.bindAddress = config.bindAddress;
  options.port = config.port;
  options.request = {config.limits.maxHeadBytes, config.limits.maxHeaderFields, config.limits.maxTargetBytes,
                     config.limits.maxBodyBytes};
  options.maxConnections = config.limits.maxConnections;
  options.maxConnectionsPerAddress = config.trustForwardedFor ? 0 : config.limits.maxConnectionsPerAddress;
  options.headTimeout = config.headTimeout;
  options.bodyTimeout = config.bodyTimeout;
  // A negative setting is treated as 0.
  options.keepAlive = std::chrono::seconds(std::max(0, config.keepAliveSeconds));
  options.writeTimeout = config.writeTimeout;
  options.threads = config.workerThreads;
  return options;
}

std::shared_ptr<ServicesStorage> openStorage(const ServicesConfig& config) {
  if (isPostgresUrl(config.databasePath)) {
    // One connection per handler thread and one for housekeeping: none waits for another's.
    auto storage = std::make_shared<PostgresStorage>(config.databasePath, PostgresOptions{config.workerThreads + 1});
    tb::log("services: data in PostgreSQL at " + describePostgresUrl(config.databasePath));
    return storage;
  }
  return std::make_shared<SqliteStorage>(config.databasePath,
                                         SqliteOptions{config.databaseConnections, config.syncEveryCommit});
}

}  // namespace

// Everything that exists only while serving.
struct ServicesServer::Running {
  Running(const ServicesConfig& config, ServicesStorage& storage)
      : api(config, storage), http(httpOptions(config), api) {}

  // Declared before http, which is built on it; members are destroyed in reverse, so the HTTP
  // server goes first.
  ServiceApi api;
  HttpServer http;
};

ServicesServer::ServicesServer(ServicesConfig config) : config_(std::move(config)) {}

ServicesServer::ServicesServer(ServicesConfig config, std::shared_ptr<ServicesStorage> storage)
    : config_(std::move(config)), storage_(std::move(storage)) {}

// Destroying a std::thread that is still joinable would terminate the process; stop() joins it.
ServicesServer::~ServicesServer() { stop(); }

bool ServicesServer::start() {
  if (running_) return true;
  try {
    if (!storage_) storage_ = openStorage(config_);
    running_ = std::make_unique<Running>(config_, *storage_);
  } catch (const std::exception& e) {
    // The messages of libpq name the host and database, never the password.
    tb::log(std::string("services: ") + e.what());
    return false;
  }
  std::string error;
  if (!running_->http.start(error)) {
    tb::log("services: " + error);
    // Leaves isRunning() false, so start() can be tried again.
    running_.reset();
    return false;
  }
  port_ = running_->http.port();
  {
    // Left true by an earlier stop(), the flag would end the new housekeeping thread at its first
    // wait.
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  housekeeper_ = std::thread([this] { housekeeping(); });
  tb::log("services: listening on " + config_.bindAddress + ":" + std::to_string(port_));
  return true;
}

void ServicesServer::stop() {
  if (!running_) return;
  {
    // Set under the lock so the change cannot fall between the housekeeper's check and its sleep,
    // which would lose the wake-up.
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  // Joined before running_ is reset, because a round in progress still uses its api.
  if (housekeeper_.joinable()) housekeeper_.join();
  running_->http.stop();
  running_.reset();
  port_ = 0;
}

bool ServicesServer::isRunning() const { return running_ != nullptr; }

ServicesServer::Connections ServicesServer::connections() const {
  if (!running_) return {};
  return {running_->http.connections(), running_->http.idleConnections()};
}

void ServicesServer::housekeeping() {
  constexpr std::int64_t kRequestIdDays = 7;
  std::unique_lock lock(mutex_);
  // A timeout with stopping_ still false starts a round, so the first comes one full interval
  // after start().
  while (!wake_.wait_for(lock, config_.housekeepingInterval, [this] { return stopping_; })) {
    // Released while pruning so that stop() can set the flag meanwhile; the next wait checks it
    // before sleeping.
    lock.unlock();
    try {
      const std::int64_t now = running_->api.context().now();
      // Request ids are kept 7 days: the cutoff is now minus 604,800,000 ms.
      storage_->prune(now, now - kRequestIdDays * 24 * 3600 * 1000);
      running_->api.prune(now);
    } catch (const std::exception& e) {
      tb::log(std::string("services: housekeeping failed: ") + e.what());
    }
    lock.lock();
  }
}

}  // namespace tb::services
