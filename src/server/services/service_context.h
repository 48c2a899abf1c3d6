#pragma once
// What every route handler works with, and the shared steps of a request: the JSON reply,
// body parsing, the sign-in budget and the session check.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "server/services/http/http_request.h"
#include "server/services/password_hasher.h"
#include "server/services/rate_limiter.h"
#include "server/services/services_config.h"
#include "server/services/storage.h"

namespace tb::services {

using Json = nlohmann::json;

struct Reply {
  int status = 200;
  Json body = Json::object();
  HttpFields headers;  // besides Content-Type and Content-Length
};

Reply okReply(Json body, int status = 200);
// {"error": {"code": ..., "message": ...}}: `code` is stable for programs, `message` for people.
Reply errorReply(int status, const std::string& code, const std::string& message);

class VerificationPool;

struct ServiceContext {
  const ServicesConfig& config;
  ServicesStorage& storage;
  PasswordHasher& hasher;
  RateLimiter& requests;
  RateLimiter& authAttempts;
  VerificationPool* verification = nullptr;  // null without a run verifier

  std::int64_t now() const;
  std::string clientKey(const HttpRequest& req) const;
};

using RouteHandler = std::function<Reply(const HttpRequest&)>;
using PlayerHandler = std::function<Reply(const HttpRequest&, const SessionRecord&)>;

// Wraps a handler with an error reply for anything thrown and, for register / sign-in / refresh,
// the stricter budget of those (every request has already passed the general one).
RouteHandler publicRoute(ServiceContext& ctx, RouteHandler handler, bool authBudget = false);
// The same, after the bearer token names a live session; the handler acts for that player only.
RouteHandler playerRoute(ServiceContext& ctx, PlayerHandler handler);
// The 429 answer of an empty bucket, with its Retry-After.
Reply rateLimitedReply(RateLimiter& limiter, const std::string& client, std::int64_t now);

// Client text (a decoded path) as one short printable line: it can never forge log lines.
std::string printableForLog(std::string_view text);

// Body helpers: each answers false and fills `error` with a 400 reply.
bool parseObject(const HttpRequest& req, Json& out, Reply& error);
bool readString(const Json& body, const char* key, std::string& out, Reply& error);
bool readInteger(const Json& body, const char* key, std::int64_t& out, Reply& error);
bool readNumber(const Json& body, const char* key, double& out, Reply& error);
// A query parameter as an integer within [min, max], or `fallback` when absent.
bool queryInteger(const HttpRequest& req, const char* key, std::int64_t fallback, std::int64_t min, std::int64_t max,
                  std::int64_t& out, Reply& error);

}  // namespace tb::services
