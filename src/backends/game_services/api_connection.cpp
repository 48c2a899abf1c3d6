/*
 * Turns calls into HTTP exchanges and keeps the session's tokens in step with the credential
 * store. Every request passes through send, which reports transport trouble as status 0. call adds
 * the access token and gets a new one through resumeSession when it is missing or expired. Signing
 * in and refreshing both end in adopt, which keeps and stores the tokens, while forget wipes them
 * in both places. No lock guards this state.
 */
#include "backends/game_services/api_connection.h"

#include "platform/core/log.h"
#include "server/services/httplib_include.h"

namespace tb {
namespace {

using Json = nlohmann::json;

bool isAllowedUrl(const std::string& url) {
  if (url.rfind("https://", 0) == 0) return url.size() > 8;
  if (url.rfind("http://", 0) != 0) return false;
  const std::string rest = url.substr(7);
  const std::string host =
      !rest.empty() && rest[0] == '[' ? rest.substr(0, rest.find(']') + 1) : rest.substr(0, rest.find_first_of(":/"));
  return host == "localhost" || host == "[::1]" || host.rfind("127.", 0) == 0;
}

// The client takes seconds and the remaining microseconds apart: 1500 ms becomes 1 and 500000.
template <class Duration>
void splitDuration(Duration d, time_t& sec, time_t& usec) {
  const auto us = std::chrono::duration_cast<std::chrono::microseconds>(d).count();
  sec = static_cast<time_t>(us / 1000000);
  usec = static_cast<time_t>(us % 1000000);
}

ApiResponse failure(int status, std::string code, std::string message) {
  ApiResponse r;
  r.status = status;
  r.errorCode = std::move(code);
  r.errorMessage = std::move(message);
  return r;
}

std::string stringField(const Json& body, const char* key) {
  auto it = body.find(key);
  return it != body.end() && it->is_string() ? it->get<std::string>() : std::string();
}

}  // namespace

ServiceStatus ApiResponse::serviceStatus() const {
  if (ok()) return ServiceStatus::Success;
  // Status 0 also covers answers that arrived but could not be used, such as a success without
  // JSON.
  if (status == 0) return ServiceStatus::NetworkError;
  if (status == 401) return ServiceStatus::NotAuthenticated;
  if (status == 409) return ServiceStatus::Conflict;
  if (status == 429) return ServiceStatus::RateLimited;
  if (status >= 500) return ServiceStatus::ServerError;
  return ServiceStatus::Refused;
}

ApiConnection::ApiConnection(const GameServicesClientConfig& config)
    : config_(config),
      scope_(config.credentialScope.empty() ? config.serverUrl : config.credentialScope),
      store_(config.dataDir) {
  // A refused URL leaves http_ null, so send must test usable_ before it touches the client.
  usable_ = isAllowedUrl(config_.serverUrl);
  if (!usable_) {
    tb::logWarning("game services: refusing server URL \"" + config_.serverUrl +
                   "\" (plain http is for loopback only)");
    return;
  }
  http_ = std::make_unique<httplib::Client>(config_.serverUrl);
  time_t sec = 0, usec = 0;
  splitDuration(config_.connectTimeout, sec, usec);
  http_->set_connection_timeout(sec, usec);
  splitDuration(config_.readTimeout, sec, usec);
  http_->set_read_timeout(sec, usec);
  http_->set_write_timeout(sec, usec);
  http_->set_keep_alive(true);
  http_->set_tcp_nodelay(true);  // a request's body must not wait for the ACK of its headers
  // Explicit, so a change of library default can never turn it off; the system CA store is used.
  http_->enable_server_certificate_verification(true);
}

ApiConnection::~ApiConnection() = default;

ApiResponse ApiConnection::send(const std::string& method, const std::string& path, const Json* body,
                                const std::string* bearer) {
  if (!usable_) return failure(0, "bad_server_url", "the server URL was refused");
  httplib::Request req;
  req.method = method;
  req.path = path;
  req.set_header("Accept", "application/json");
  if (bearer) req.set_header("Authorization", "Bearer " + *bearer);
  if (body) {
    // Text that is not valid UTF-8 gets replacement characters; the default handler would throw.
    req.body = body->dump(-1, ' ', false, Json::error_handler_t::replace);
    req.set_header("Content-Type", "application/json");
  }
  const auto now = std::chrono::steady_clock::now();
  if (now < offlineUntil_) return failure(0, "offline", "the server could not be reached moments ago");
  auto result = http_->send(req);
  if (!result) {
    // The counter is cleared by an answer, not by the end of the pause. After two failures and the
    // pause, a single further failure therefore starts the next pause. Requests refused during the
    // pause are not counted.
    if (++transportFailures_ >= 2) offlineUntil_ = now + config_.offlineBackoff;
    return failure(0, "unreachable", httplib::to_string(result.error()));
  }
  // Any HTTP answer, even an error status, shows that the server can be reached.
  transportFailures_ = 0;
  ApiResponse r;
  r.status = result->status;
  // Parsing without exceptions marks bad text as discarded; it is then turned into null, so the
  // object tests below reject it.
  if (!result->body.empty()) r.body = Json::parse(result->body, nullptr, false);
  if (r.body.is_discarded()) r.body = Json();
  if (r.ok()) {
    // Callers can rely on an object in every success except 204, which carries no body.
    if (r.status != 204 && !r.body.is_object()) return failure(0, "bad_answer", "the server's answer was not JSON");
    return r;
  }
  if (r.body.is_object() && r.body.contains("error") && r.body["error"].is_object()) {
    r.errorCode = stringField(r.body["error"], "code");
    r.errorMessage = stringField(r.body["error"], "message");
  }
  return r;
}

ApiResponse ApiConnection::callPublic(const std::string& method, const std::string& path, const Json* body) {
  return send(method, path, body, nullptr);
}

ApiResponse ApiConnection::call(const std::string& method, const std::string& path, const Json* body) {
  // Tested before the session, so a refused URL gives the same error whether or not anyone is
  // signed in.
  if (!usable_) return failure(0, "bad_server_url", "the server URL was refused");
  if (accessToken_.empty()) {
    ApiResponse resumed = resumeSession();
    if (!resumed.ok()) return resumed;
  }
  ApiResponse r = send(method, path, body, &accessToken_);
  // Other kinds of 401 are returned as they are. The repeated request's answer is final, whatever
  // it says, so this cannot loop.
  if (r.status == 401 && (r.errorCode == "token_expired" || r.errorCode == "invalid_token")) {
    ApiResponse resumed = resumeSession();
    if (!resumed.ok()) return resumed;
    r = send(method, path, body, &accessToken_);
  }
  return r;
}

ApiResponse ApiConnection::openSession(bool create, const std::string& name, const std::string& password) {
  const Json body = {{"displayName", name}, {"password", password}};
  ApiResponse r = send("POST", create ? "/v1/accounts" : "/v1/sessions", &body, nullptr);
  // A failed sign-in leaves the current session and the stored one untouched.
  return r.ok() ? adopt(std::move(r)) : r;
}

ApiResponse ApiConnection::resumeSession() {
  // The token in memory wins; the file is read only when there is none. Once loaded, hasSession is
  // true even if the refresh below fails for lack of a network.
  if (refreshToken_.empty()) {
    auto stored = store_.load(scope_);
    if (!stored) return failure(401, "unauthorized", "not signed in");
    refreshToken_ = stored->refreshToken;
    info_ = {stored->playerId, stored->displayName};
  }
  const Json body = {{"refreshToken", refreshToken_}};
  ApiResponse r = send("POST", "/v1/sessions/refresh", &body, nullptr);
  if (r.ok()) return adopt(std::move(r));
  // Refused for good (signed out elsewhere, expired): the stored token is useless now. Any
  // other failure keeps it for the next try.
  if (r.status == 401) forget(true);
  return r;
}

ApiResponse ApiConnection::adopt(ApiResponse response) {
  const std::string access = stringField(response.body, "accessToken");
  const std::string refresh = stringField(response.body, "refreshToken");
  // Both tokens are checked before either is kept, so half an answer cannot damage the session in
  // use.
  if (access.empty() || refresh.empty()) return failure(0, "bad_answer", "the server's answer had no session");
  accessToken_ = access;
  refreshToken_ = refresh;
  info_ = {stringField(response.body, "playerId"), stringField(response.body, "displayName")};
  store_.save({scope_, refreshToken_, info_.playerId, info_.displayName});
  return response;
}

void ApiConnection::closeSession() {
  // A session restored from the file has no access token yet; get one so the server ends it too.
  if (accessToken_.empty()) resumeSession();
  // The result is ignored: signing out also works offline, where only the local copy goes.
  if (!accessToken_.empty()) send("DELETE", "/v1/sessions/current", nullptr, &accessToken_);
  forget(false);
}

void ApiConnection::forget(bool lost) {
  accessToken_.clear();
  refreshToken_.clear();
  info_ = {};
  store_.clear();
  // An earlier loss stays set until takeSessionLost reads it, even when closeSession then forgets
  // with false.
  sessionLost_ = sessionLost_ || lost;
}

bool ApiConnection::takeSessionLost() {
  const bool lost = sessionLost_;
  sessionLost_ = false;
  return lost;
}

}  // namespace tb
