#pragma once
// What every route handler works with, and the shared steps of a request: the JSON reply,
// body parsing, rate limits and the session check.
#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>

#include "server/services/httplib_include.h"
#include "server/services/password_hasher.h"
#include "server/services/rate_limiter.h"
#include "server/services/services_config.h"
#include "server/services/storage.h"

namespace tb::services {

using Json = nlohmann::json;

struct Reply {
  int status = 200;
  Json body = Json::object();
};

Reply okReply(Json body, int status = 200);
// {"error": {"code": ..., "message": ...}}: `code` is stable for programs, `message` for people.
Reply errorReply(int status, const std::string& code, const std::string& message);

struct ServiceContext {
  const ServicesConfig& config;
  ServicesStorage& storage;
  PasswordHasher& hasher;
  RateLimiter& requests;
  RateLimiter& authAttempts;

  std::int64_t now() const;
  std::string clientKey(const httplib::Request& req) const;
};

using PublicHandler = std::function<Reply(const httplib::Request&)>;
using PlayerHandler = std::function<Reply(const httplib::Request&, const SessionRecord&)>;

// Wraps a handler with the rate limit, error replies for anything thrown, and the log line.
httplib::Server::Handler publicRoute(ServiceContext& ctx, PublicHandler handler, bool authBudget = false);
// The same, after the bearer token names a live session; the handler acts for that player only.
httplib::Server::Handler playerRoute(ServiceContext& ctx, PlayerHandler handler);

// Body helpers: each answers false and fills `error` with a 400 reply.
bool parseObject(const httplib::Request& req, Json& out, Reply& error);
bool readString(const Json& body, const char* key, std::string& out, Reply& error);
bool readInteger(const Json& body, const char* key, std::int64_t& out, Reply& error);
bool readNumber(const Json& body, const char* key, double& out, Reply& error);
// A query parameter as an integer within [min, max], or `fallback` when absent.
bool queryInteger(const httplib::Request& req, const char* key, std::int64_t fallback, std::int64_t min,
                  std::int64_t max, std::int64_t& out, Reply& error);

}  // namespace tb::services
