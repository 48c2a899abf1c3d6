/*
 * Handles registration, sign-in, token refresh and sign-out. The first three read the JSON body,
 * check it against the store and end in sessionReply, which makes a token pair and leaves saving
 * its hashes to a callback: a new session for registration and sign-in, a rotation of the existing
 * one for refresh. The signed-in routes work from the session record that playerRoute passes in.
 */
#include "server/services/input_rules.h"
#include "server/services/routes.h"
#include "server/services/tokens.h"

namespace tb::services {
namespace {

struct Credentials {
  std::string name;
  std::string password;
};

// The chain stops at the first failure, so `error` describes that one; `out` may then be half
// filled.
bool readCredentials(const HttpRequest& req, Credentials& out, Reply& error) {
  Json body;
  return parseObject(req, body, error) && readString(body, "displayName", out.name, error) &&
         readString(body, "password", out.password, error);
}

// Issues a fresh pair of tokens; only their hashes reach the store.
Reply sessionReply(ServiceContext& ctx, const std::string& publicId, const std::string& displayName,
                   const std::function<void(const SessionHashes&)>& keep, int status = 200) {
  // One clock reading serves both expiries. Lifetimes are converted to milliseconds, so one hour
  // would add 3,600,000.
  const std::int64_t now = ctx.now();
  const std::string access = randomToken();
  const std::string refresh = randomToken();
  SessionHashes hashes{
      hashToken(access), hashToken(refresh),
      now + std::chrono::duration_cast<std::chrono::milliseconds>(ctx.config.accessTokenLifetime).count(),
      now + std::chrono::duration_cast<std::chrono::milliseconds>(ctx.config.refreshTokenLifetime).count()};
  // Runs before the reply is built, so a store call that throws here lets no tokens out.
  keep(hashes);
  return okReply({{"playerId", publicId},
                  {"displayName", displayName},
                  {"accessToken", access},
                  {"accessExpiresAt", hashes.accessExpiresMs},
                  {"refreshToken", refresh},
                  {"refreshExpiresAt", hashes.refreshExpiresMs}},
                 status);
}

Reply registerAccount(ServiceContext& ctx, const HttpRequest& req) {
  Credentials creds;
  Reply error;
  if (!readCredentials(req, creds, error)) return error;
  if (auto reason = checkDisplayName(creds.name); !reason.empty()) return errorReply(400, "invalid_name", reason);
  if (auto reason = checkPassword(creds.password); !reason.empty()) return errorReply(400, "weak_password", reason);
  // Looked up before hashing, so a taken name costs no password hash. This does not reserve the
  // name; createPlayer has the last word.
  if (ctx.storage.findPlayerByName(creds.name)) return errorReply(409, "name_taken", "that name is already taken");
  const std::string hash = ctx.hasher.hash(creds.password);
  // An empty hash means hashing failed and must not be stored as a password.
  if (hash.empty()) return errorReply(503, "busy", "the server is short of memory; try again");
  // A new random id on the rare collision; the name itself may also have been taken meanwhile.
  for (int attempt = 0; attempt < 3; ++attempt) {
    auto player = ctx.storage.createPlayer(randomHex(8), creds.name, hash, ctx.now());
    if (player) {
      return sessionReply(
          ctx, player->publicId, player->displayName,
          [&](const SessionHashes& h) { ctx.storage.createSession(player->key, h, ctx.now()); }, 201);
    }
    // createPlayer gives no reason for failing. If the name now exists, another registration won
    // and trying again is pointless; otherwise the next turn draws a new id, up to three in all.
    if (ctx.storage.findPlayerByName(creds.name)) return errorReply(409, "name_taken", "that name is already taken");
  }
  return errorReply(500, "internal", "could not create the account");
}

Reply signIn(ServiceContext& ctx, const HttpRequest& req) {
  Credentials creds;
  Reply error;
  if (!readCredentials(req, creds, error)) return error;
  // One reply serves an unknown name, a wrong password and an overlong one, so the client is not
  // told which it was.
  const Reply refused = errorReply(401, "bad_credentials", "the name or the password is wrong");
  // Counts bytes, and turns long input away before any hashing work.
  if (creds.password.size() > 128) return refused;
  auto player = ctx.storage.findPlayerByName(creds.name);
  if (!player) {
    // An unknown name still goes through the hasher, so it is not answered at once where a known
    // name would take a verification.
    ctx.hasher.verifyDummy(creds.password);
    return refused;
  }
  if (!ctx.hasher.verify(player->passwordHash, creds.password)) return refused;
  // The plain password is at hand only now that it has been verified, so this is the moment to
  // replace an outdated hash. If hashing fails, the old hash stays and the sign-in still succeeds.
  if (ctx.hasher.needsRehash(player->passwordHash)) {
    if (auto stronger = ctx.hasher.hash(creds.password); !stronger.empty())
      ctx.storage.updatePasswordHash(player->key, stronger);
  }
  return sessionReply(ctx, player->publicId, player->displayName,
                      [&](const SessionHashes& h) { ctx.storage.createSession(player->key, h, ctx.now()); });
}

Reply refresh(ServiceContext& ctx, const HttpRequest& req) {
  Json body;
  std::string token;
  Reply error;
  if (!parseObject(req, body, error) || !readString(body, "refreshToken", token, error)) return error;
  const Reply refused = errorReply(401, "invalid_token", "the refresh token is not valid; sign in again");
  const std::string oldHash = hashToken(token);
  auto session = ctx.storage.findSessionByRefresh(oldHash);
  if (!session) return refused;
  // A token expiring exactly now is already refused, and its session is removed on the way.
  if (session->refreshExpiresMs <= ctx.now()) {
    ctx.storage.deleteSession(session->sessionId);
    return refused;
  }
  // Set by the callback while sessionReply runs. When the store reports that it did not rotate,
  // the new pair is dropped and the client gets 401, so it never receives tokens the store did not
  // take.
  bool rotated = false;
  Reply reply = sessionReply(ctx, session->publicId, session->displayName, [&](const SessionHashes& h) {
    rotated = ctx.storage.rotateSession(session->sessionId, oldHash, h);
  });
  return rotated ? reply : refused;
}

}  // namespace

void addAccountRoutes(Router& router, ServiceContext& ctx) {
  router.add("POST", "/v1/accounts",
             publicRoute(
                 ctx, [&ctx](const HttpRequest& req) { return registerAccount(ctx, req); }, true));
  router.add("POST", "/v1/sessions",
             publicRoute(
                 ctx, [&ctx](const HttpRequest& req) { return signIn(ctx, req); }, true));
  router.add("POST", "/v1/sessions/refresh",
             publicRoute(
                 ctx, [&ctx](const HttpRequest& req) { return refresh(ctx, req); }, true));
  // Deletes the session the request was authenticated with; no id is read from the request.
  router.add("DELETE", "/v1/sessions/current", playerRoute(ctx, [&ctx](const HttpRequest&, const SessionRecord& s) {
               ctx.storage.deleteSession(s.sessionId);
               return Reply{204, Json::object(), {}};
             }));
  router.add("GET", "/v1/me", playerRoute(ctx, [](const HttpRequest&, const SessionRecord& s) {
               return okReply({{"playerId", s.publicId}, {"displayName", s.displayName}});
             }));
}

}  // namespace tb::services
