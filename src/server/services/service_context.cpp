/*
 * Carries out the steps that route handlers share: sign-in budget, session check, body and query
 * reading, and error replies. playerRoute is built on publicRoute, so a session lookup and the
 * handler after it run under the same exception guard. The readers return false with a finished
 * reply in error, which the handler can return unchanged. Time is in milliseconds from
 * ServiceContext::now, so a configured clock moves both token expiry and the rate limits.
 */
#include "server/services/service_context.h"

#include <charconv>
#include <chrono>
#include <exception>
#include <limits>

#include "platform/core/log.h"
#include "server/services/tokens.h"

namespace tb::services {
namespace {

std::string trim(std::string_view text) {
  const auto first = text.find_first_not_of(" \t");
  if (first == std::string_view::npos) return {};
  const auto last = text.find_last_not_of(" \t");
  return std::string(text.substr(first, last - first + 1));
}

// The filled session, not the reply, is the sign of success: playerRoute ignores the reply once
// session is set.
Reply authorize(ServiceContext& ctx, const HttpRequest& req, std::optional<SessionRecord>& session) {
  const std::string header = req.header("Authorization");
  constexpr std::string_view kScheme = "Bearer ";
  // A header of just the 7 characters of the scheme is refused too, so an empty token is never
  // looked up.
  if (header.size() <= kScheme.size() || header.compare(0, kScheme.size(), kScheme) != 0)
    return errorReply(401, "unauthorized", "sign in first: this request needs a bearer token");
  // Checked against the server's own record every time, so sign-out and expiry take effect at once.
  session = ctx.storage.findSessionByAccess(hashToken(header.substr(kScheme.size())));
  if (!session) return errorReply(401, "invalid_token", "the session is not known or was signed out");
  // A token is already expired in the millisecond that equals accessExpiresMs.
  if (session->accessExpiresMs <= ctx.now()) {
    // Without this reset playerRoute would see a session and run the handler for an expired token.
    session.reset();
    return errorReply(401, "token_expired", "the access token expired; refresh the session");
  }
  return {};
}

}  // namespace

// Keeps at most 200 bytes and turns control characters, line breaks among them, into '?'. Bytes
// from 0x80 up pass unchanged; without the unsigned cast a signed char would make them negative
// and they would be replaced as well.
std::string printableForLog(std::string_view text) {
  std::string out(text.substr(0, 200));
  for (char& c : out)
    if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) c = '?';
  return out;
}

Reply okReply(Json body, int status) { return Reply{status, std::move(body), {}}; }

Reply errorReply(int status, const std::string& code, const std::string& message) {
  return Reply{status, Json{{"error", {{"code", code}, {"message", message}}}}, {}};
}

std::int64_t ServiceContext::now() const {
  if (config.clock) return config.clock();
  using namespace std::chrono;
  return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

// Gives the key under which a client's requests are counted. For "a, b" it is "b", since the
// entries before the last may have been sent by the client itself. If the last entry is blank, as
// in "a,", the peer address is used.
std::string ServiceContext::clientKey(const HttpRequest& req) const {
  if (config.trustForwardedFor && req.hasHeader("X-Forwarded-For")) {
    const std::string chain = req.header("X-Forwarded-For");
    const auto comma = chain.rfind(',');
    std::string last =
        trim(comma == std::string::npos ? std::string_view(chain) : std::string_view(chain).substr(comma + 1));
    if (!last.empty()) return last;
  }
  return req.remoteAddress;
}

// Pass the same client and now as the refused allow call, so the wait is worked out for that
// moment.
Reply rateLimitedReply(RateLimiter& limiter, const std::string& client, std::int64_t now) {
  Reply reply = errorReply(429, "rate_limited", "too many requests; try again later");
  reply.headers.emplace_back("Retry-After", std::to_string(limiter.retryAfterSeconds(client, now)));
  return reply;
}

// The returned closure owns the handler but holds ctx by reference, so ctx must outlive the route.
// With authBudget the charge is made before the handler runs, so successful sign-ins count as well
// as failed ones.
RouteHandler publicRoute(ServiceContext& ctx, RouteHandler handler, bool authBudget) {
  return [&ctx, handler = std::move(handler), authBudget](const HttpRequest& req) {
    if (authBudget) {
      const std::string client = ctx.clientKey(req);
      const std::int64_t now = ctx.now();
      if (!ctx.authAttempts.allow(client, now)) return rateLimitedReply(ctx.authAttempts, client, now);
    }
    try {
      return handler(req);
    } catch (const std::exception& e) {
      tb::log("services: internal error on " + req.method + " " + printableForLog(req.path) + ": " + e.what());
      return errorReply(500, "internal", "the server could not complete the request");
    }
  };
}

RouteHandler playerRoute(ServiceContext& ctx, PlayerHandler handler) {
  return publicRoute(ctx, [&ctx, handler = std::move(handler)](const HttpRequest& req) {
    std::optional<SessionRecord> session;
    Reply refused = authorize(ctx, req, session);
    return session ? handler(req, *session) : refused;
  });
}

bool parseObject(const HttpRequest& req, Json& out, Reply& error) {
  // With exceptions turned off, bad input, an empty body included, gives a discarded value instead
  // of a throw.
  out = Json::parse(req.body, nullptr, false);
  if (out.is_discarded()) {
    error = errorReply(400, "invalid_json", "the body is not valid JSON");
    return false;
  }
  if (!out.is_object()) {
    error = errorReply(400, "invalid_json", "the body must be a JSON object");
    return false;
  }
  return true;
}

bool readString(const Json& body, const char* key, std::string& out, Reply& error) {
  auto it = body.find(key);
  if (it == body.end() || !it->is_string()) {
    error = errorReply(400, "invalid_request", std::string("\"") + key + "\" must be a string");
    return false;
  }
  out = it->get<std::string>();
  return true;
}

bool readInteger(const Json& body, const char* key, std::int64_t& out, Reply& error) {
  auto it = body.find(key);
  // The parser keeps non-negative integers as unsigned. 9223372036854775807 is accepted, but one
  // more would turn negative when read as int64, so it is refused. A number written as 1.0 is a
  // float and is refused too.
  const bool fits =
      it != body.end() &&
      (it->is_number_integer() &&
       (!it->is_number_unsigned() ||
        it->get<std::uint64_t>() <= static_cast<std::uint64_t>(std::numeric_limits<std::int64_t>::max())));
  if (!fits) {
    error = errorReply(400, "invalid_request", std::string("\"") + key + "\" must be an integer");
    return false;
  }
  out = it->get<std::int64_t>();
  return true;
}

bool readNumber(const Json& body, const char* key, double& out, Reply& error) {
  auto it = body.find(key);
  // Integers pass as well: 3 is read as 3.0.
  if (it == body.end() || !it->is_number()) {
    error = errorReply(400, "invalid_request", std::string("\"") + key + "\" must be a number");
    return false;
  }
  out = it->get<double>();
  return true;
}

// The fallback is returned as given, without a check against min and max.
bool queryInteger(const HttpRequest& req, const char* key, std::int64_t fallback, std::int64_t min, std::int64_t max,
                  std::int64_t& out, Reply& error) {
  if (!req.hasParam(key)) {
    out = fallback;
    return true;
  }
  const std::string text = req.param(key);
  // from_chars takes no leading space or plus sign. For "12x" it stops at the x, and the test of
  // end refuses the text, though out already holds 12; rely on out only after true.
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  if (ec != std::errc() || end != text.data() + text.size() || out < min || out > max) {
    error =
        errorReply(400, "invalid_request",
                   std::string(key) + " must be an integer from " + std::to_string(min) + " to " + std::to_string(max));
    return false;
  }
  return true;
}

}  // namespace tb::services
