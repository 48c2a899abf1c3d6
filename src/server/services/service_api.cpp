/*
 * Turns each request into a JSON response: the client pays a token, the router answers, and send()
 * builds the response and logs failures. Requests that could not be read pay the same token in
 * refuse(), while busy() charges nothing. The routes keep references to the context, which points
 * to the limiters and the pool, so the constructor sets up those parts first and adds the routes
 * last.
 */
#include "server/services/service_api.h"

#include <stdexcept>

#include "platform/core/log.h"
#include "server/services/routes.h"

namespace tb::services {
namespace {

constexpr int kLogLinesPerSecond = 50;

Reply refusal(int status) {
  switch (status) {
    case 408:
      return errorReply(status, "request_timeout", "the request took too long to arrive");
    case 413:
      return errorReply(status, "payload_too_large", "the request body is too large");
    case 414:
      return errorReply(status, "uri_too_long", "the request line is too long");
    case 431:
      return errorReply(status, "headers_too_large", "the request headers are too many or too large");
    case 503:
      return errorReply(status, "server_busy", "the server has too many connections; try again later");
    // A status not listed above goes out as a plain 400, whatever number came in.
    default:
      return errorReply(400, "invalid_request", "the request could not be read");
  }
}

std::unique_ptr<SharedBuckets> sharedBucketsFor(const ServicesConfig& config) {
  if (config.redisAddress.empty()) return nullptr;
  std::string why;
  auto address = redis::parseRedisAddress(config.redisAddress, &why);
  // An address that does not parse throws out of the ServiceApi constructor, so no API starts with
  // a broken setting; an empty one just leaves each limiter to its own buckets.
  if (!address) throw std::invalid_argument(why);
  return std::make_unique<SharedBuckets>(*address);
}

}  // namespace

// Members are built in the order the class declares them, so the shared buckets exist before the
// limiters take their raw pointer and are destroyed after them. The context keeps references to
// `config` and `storage`, so both must outlive this object.
ServiceApi::ServiceApi(const ServicesConfig& config, ServicesStorage& storage)
    : hasher_(config.passwordCost),
      sharedBuckets_(sharedBucketsFor(config)),
      requests_(config.limits.requestsPerSecond, config.limits.requestBurst, "requests", sharedBuckets_.get()),
      authAttempts_(config.limits.authPerSecond, config.limits.authBurst, "auth", sharedBuckets_.get()),
      verification_(config.runVerifier ? std::make_unique<VerificationPool>(config.runVerifier, config.verifyThreads,
                                                                            config.verifyQueue, config.verifyBudget)
                                       : nullptr),
      context_{config, storage, hasher_, requests_, authAttempts_, verification_.get()} {
  addInfoRoutes(router_, context_);
  addAccountRoutes(router_, context_);
  addSavedGameRoutes(router_, context_);
  addLeaderboardRoutes(router_, context_);
  addAchievementRoutes(router_, context_);
}

HttpResponse ServiceApi::handle(HttpRequest& request) {
  const std::string client = context_.clientKey(request);
  const std::int64_t now = context_.now();
  if (!requests_.allow(client, now)) return send(request, rateLimitedReply(requests_, client, now));
  Reply reply;
  try {
    reply = router_.dispatch(request);
  } catch (const std::exception& e) {
    tb::log("services: internal error on " + request.method + " " + printableForLog(request.path) + ": " + e.what());
    // The exception's text goes to the log alone; the client gets a general message.
    reply = errorReply(500, "internal", "the server could not complete the request");
  }
  return send(request, reply);
}

HttpResponse ServiceApi::refuse(HttpRequest& request, int status) {
  // A head that was never read has no forwarded address: its sender is the peer itself.
  const std::string client = context_.clientKey(request);
  const std::int64_t now = context_.now();
  // A sender over budget gets the 429 here in place of the status that describes its request.
  if (!requests_.allow(client, now)) return send(request, rateLimitedReply(requests_, client, now));
  return send(request, refusal(status));
}

HttpResponse ServiceApi::busy(const std::string& remoteAddress) {
  logFailure("services: connection from " + remoteAddress + " turned away -> 503 server_busy");
  // There is no request to pass to send(), so this path logs and builds its response itself.
  HttpResponse response = toResponse(refusal(503));
  response.headers.emplace_back("Retry-After", "1");
  return response;
}

void ServiceApi::prune(std::int64_t nowMs) {
  requests_.prune(nowMs);
  authAttempts_.prune(nowMs);
}

HttpResponse ServiceApi::toResponse(const Reply& reply) {
  HttpResponse response;
  response.status = reply.status;
  response.headers = reply.headers;
  // A 204 carries no body. The replace handler swaps invalid UTF-8 for a substitute character
  // where dump() would otherwise throw, and this runs outside the try block in handle().
  if (reply.status != 204) response.body = reply.body.dump(-1, ' ', false, Json::error_handler_t::replace);
  return response;
}

HttpResponse ServiceApi::send(const HttpRequest& request, const Reply& reply) {
  HttpResponse response = toResponse(reply);
  // Method, path and status only: bodies, queries and headers may carry passwords or tokens.
  if (reply.status >= 400 || context_.config.logEveryRequest) {
    std::string line = "services: " + printableForLog(request.method) + " " + printableForLog(request.path) + " -> " +
                       std::to_string(reply.status);
    // Adds the stable error code, giving for example "GET /v1/leaderboards/x/scores -> 404
    // unknown_leaderboard".
    if (reply.status >= 400 && reply.body.contains("error")) line += " " + reply.body["error"].value("code", "");
    logFailure(line);
  }
  return response;
}

void ServiceApi::logFailure(const std::string& line) {
  long dropped = 0;
  {
    std::lock_guard lock(logMutex_);
    const auto now = std::chrono::steady_clock::now();
    // A window opens with the first line that comes a second or more after the last one opened. If
    // 130 lines arrive within one window, 50 are written and 80 counted; the next window's first
    // line reports those 80 before itself.
    if (now - logWindow_ >= std::chrono::seconds(1)) {
      logWindow_ = now;
      loggedInWindow_ = 0;
      dropped = suppressed_;
      suppressed_ = 0;
    }
    if (loggedInWindow_ >= kLogLinesPerSecond) {
      ++suppressed_;
      return;
    }
    ++loggedInWindow_;
  }
  // Written after the lock is released, so a slow log does not hold up other threads at the
  // counter.
  if (dropped > 0) tb::log("services: " + std::to_string(dropped) + " more request lines were not logged");
  tb::log(line);
}

}  // namespace tb::services
