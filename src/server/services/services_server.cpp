#include "server/services/services_server.h"

#include <exception>

#include "platform/core/log.h"
#include "server/services/routes.h"
#include "server/services/sqlite_storage.h"

namespace tb::services {

// Everything that exists only while serving.
struct ServicesServer::Running {
  Running(const ServicesConfig& config, ServicesStorage& storage)
      : hasher(config.passwordCost),
        requests(config.limits.requestsPerSecond, config.limits.requestBurst),
        authAttempts(config.limits.authPerSecond, config.limits.authBurst),
        context{config, storage, hasher, requests, authAttempts} {}

  PasswordHasher hasher;
  RateLimiter requests;
  RateLimiter authAttempts;
  ServiceContext context;
  httplib::Server http;
};

namespace {

Reply defaultError(int status) {
  switch (status) {
    case 404:
      return errorReply(status, "not_found", "no such endpoint");
    case 405:
      return errorReply(status, "method_not_allowed", "the endpoint does not take this method");
    case 413:
      return errorReply(status, "payload_too_large", "the request body is too large");
    case 414:
      return errorReply(status, "uri_too_long", "the request line is too long");
    default:
      return status >= 500 ? errorReply(status, "internal", "the server could not complete the request")
                           : errorReply(status, "invalid_request", "the request could not be read");
  }
}

}  // namespace

ServicesServer::ServicesServer(ServicesConfig config) : config_(std::move(config)) {}

ServicesServer::ServicesServer(ServicesConfig config, std::shared_ptr<ServicesStorage> storage)
    : config_(std::move(config)), storage_(std::move(storage)) {}

ServicesServer::~ServicesServer() { stop(); }

bool ServicesServer::start() {
  if (running_) return true;
  try {
    if (!storage_)
      storage_ = std::make_shared<SqliteStorage>(config_.databasePath,
                                                 SqliteOptions{config_.databaseConnections, config_.syncEveryCommit});
  } catch (const std::exception& e) {
    tb::log(std::string("services: ") + e.what());
    return false;
  }
  running_ = std::make_unique<Running>(config_, *storage_);
  httplib::Server& http = running_->http;
  const int threads = std::max(1, config_.workerThreads);
  http.new_task_queue = [threads] { return new httplib::ThreadPool(static_cast<std::size_t>(threads)); };
  // httplib also sets SO_REUSEPORT by default, which would let a second server bind the same
  // port and silently take half the traffic to another database. Reuse of TIME_WAIT only.
  http.set_socket_options([](socket_t sock) {
    int yes = 1;
    ::setsockopt(sock, SOL_SOCKET, SO_REUSEADDR, &yes, sizeof yes);
  });
  // Headers and body go out in separate writes; with Nagle on, the body waits for a delayed ACK.
  http.set_tcp_nodelay(true);
  http.set_payload_max_length(config_.limits.maxBodyBytes);
  http.set_read_timeout(5, 0);
  http.set_write_timeout(5, 0);
  http.set_keep_alive_timeout(std::max(0, config_.keepAliveSeconds));
  http.set_keep_alive_max_count(1000);
  // Answers that httplib makes itself (unknown path, body too large) get the same JSON shape.
  http.set_error_handler([](const httplib::Request&, httplib::Response& res) {
    if (!res.body.empty()) return;
    res.set_content(defaultError(res.status).body.dump(), "application/json");
  });
  addInfoRoutes(http, running_->context);
  addAccountRoutes(http, running_->context);
  addSavedGameRoutes(http, running_->context);
  addLeaderboardRoutes(http, running_->context);
  addAchievementRoutes(http, running_->context);

  port_ = config_.port == 0 ? http.bind_to_any_port(config_.bindAddress)
                            : (http.bind_to_port(config_.bindAddress, config_.port) ? config_.port : -1);
  if (port_ <= 0) {
    tb::log("services: cannot listen on " + config_.bindAddress + ":" + std::to_string(config_.port));
    running_.reset();
    port_ = 0;
    return false;
  }
  {
    std::lock_guard lock(mutex_);
    stopping_ = false;
  }
  listener_ = std::thread([this] { running_->http.listen_after_bind(); });
  // httplib ignores stop() until its loop runs; wait for it so that stop() always lands.
  for (int i = 0; i < 5000 && !running_->http.is_running(); ++i)
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  housekeeper_ = std::thread([this] { housekeeping(); });
  tb::log("services: listening on " + config_.bindAddress + ":" + std::to_string(port_));
  return true;
}

void ServicesServer::stop() {
  if (!running_) return;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  running_->http.stop();
  if (listener_.joinable()) listener_.join();
  if (housekeeper_.joinable()) housekeeper_.join();
  running_.reset();
  port_ = 0;
}

bool ServicesServer::isRunning() const { return running_ && running_->http.is_running(); }

void ServicesServer::housekeeping() {
  constexpr std::int64_t kRequestIdDays = 7;
  std::unique_lock lock(mutex_);
  while (!wake_.wait_for(lock, config_.housekeepingInterval, [this] { return stopping_; })) {
    lock.unlock();
    try {
      const std::int64_t now = running_->context.now();
      storage_->prune(now, now - kRequestIdDays * 24 * 3600 * 1000);
      running_->requests.prune(now);
      running_->authAttempts.prune(now);
    } catch (const std::exception& e) {
      tb::log(std::string("services: housekeeping failed: ") + e.what());
    }
    lock.lock();
  }
}

}  // namespace tb::services
