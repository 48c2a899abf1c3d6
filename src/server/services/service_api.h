#pragma once
// The whole API without sockets: every request, read whole or refused while reading, passes the
// per-address rate limit, is routed and answered in JSON, and every failure leaves one log line.
// The HTTP server and the fuzz target both drive it.
#include <chrono>
#include <cstdint>
#include <memory>
#include <mutex>

#include "server/services/http/http_handler.h"
#include "server/services/http/http_request.h"
#include "server/services/password_hasher.h"
#include "server/services/rate_limiter.h"
#include "server/services/router.h"
#include "server/services/run_verifier.h"
#include "server/services/service_context.h"
#include "server/services/services_config.h"
#include "server/services/storage.h"

namespace tb::services {

class ServiceApi : public HttpHandler {
 public:
  ServiceApi(const ServicesConfig& config, ServicesStorage& storage);

  HttpResponse handle(HttpRequest& request) override;
  // A request that could not be read within the limits: 400, 408, 413, 414 or 431. It counts
  // towards the sender's budget like any other. `request` holds what is known of it.
  HttpResponse refuse(HttpRequest& request, int status) override;
  // A connection turned away because the server is full: answered, logged, not charged.
  HttpResponse busy(const std::string& remoteAddress) override;

  // Forgets rate-limit buckets that have refilled.
  void prune(std::int64_t nowMs);
  ServiceContext& context() { return context_; }

 private:
  HttpResponse send(const HttpRequest& request, const Reply& reply);
  static HttpResponse toResponse(const Reply& reply);
  void logFailure(const std::string& line);

  PasswordHasher hasher_;
  std::unique_ptr<SharedBuckets> sharedBuckets_;  // with Redis configured
  RateLimiter requests_;
  RateLimiter authAttempts_;
  std::unique_ptr<VerificationPool> verification_;
  ServiceContext context_;
  Router router_;

  // A flood of bad requests must not become a flood of log lines.
  std::mutex logMutex_;
  std::chrono::steady_clock::time_point logWindow_{};
  int loggedInWindow_ = 0;
  long suppressed_ = 0;
};

}  // namespace tb::services
