/*
 * Takes score reports for a leaderboard, lists its pages and hands out the recorded run ranked
 * above the caller's. Each handler reads its input through helpers that return false and fill an
 * error reply, so the first failed check ends the request with that reply. A report that brings a
 * recording waits for a verdict from the verification pool before its score goes to the storage; a
 * refused run or a full queue ends the request with nothing stored.
 */
#include <sodium.h>

#include "platform/core/log.h"
#include "server/services/achievement_rules.h"
#include "server/services/routes.h"
#include "server/services/run_verifier.h"
#include "server/services/tokens.h"

namespace tb::services {
namespace {

// The one group takes a single path segment, such as `x` in /v1/leaderboards/x/scores, and
// readBoard picks it up as matches[1].
constexpr const char* kScoresPath = R"(/v1/leaderboards/([^/]+)/scores)";
constexpr const char* kRunAbovePath = R"(/v1/leaderboards/([^/]+)/runs/above)";

Json scoreJson(const ScoreEntry& e) {
  return {{"playerId", e.publicId},
          {"value", e.value},
          {"formattedValue", std::to_string(e.value)},
          {"rank", e.rank},
          {"verified", e.verified}};
}

// The recording a report brings, base64 in "run". False with a 400 when it is not base64.
bool readRun(const Json& body, std::vector<std::uint8_t>& run, Reply& error) {
  const auto it = body.find("run");
  // A missing or null "run" is a success that leaves `run` empty, which submit takes as a report
  // without a recording.
  if (it == body.end() || it->is_null()) return true;
  if (!it->is_string()) {
    error = errorReply(400, "invalid_request", "\"run\" must be a base64 text");
    return false;
  }
  const std::string& text = it->get_ref<const std::string&>();
  // Four base64 characters carry three bytes. The division rounds down, so three spare bytes cover
  // a partial last group: 10 characters give 10 / 4 * 3 + 3 = 9 bytes of room.
  run.resize(text.size() / 4 * 3 + 3);
  std::size_t length = 0;
  // An empty text is an error, unlike a missing run. With no characters to ignore and no end
  // pointer, libsodium also fails on line breaks and on anything after the encoded data.
  if (text.empty() || sodium_base642bin(run.data(), run.size(), text.data(), text.size(), nullptr, &length, nullptr,
                                        sodium_base64_VARIANT_ORIGINAL) != 0) {
    error = errorReply(400, "invalid_request", "\"run\" must be a base64 text");
    return false;
  }
  // Cuts the spare room off again, so the verifier sees the decoded bytes alone: "QUJD" gets 6
  // bytes of room and ends as 3.
  run.resize(length);
  return true;
}

bool readBoard(const HttpRequest& req, std::string& id, Reply& error) {
  id = req.matches[1];
  if (isKnownLeaderboard(id)) return true;
  error = errorReply(404, "unknown_leaderboard", "there is no leaderboard of that name");
  return false;
}

Reply submit(ServiceContext& ctx, const HttpRequest& req, const SessionRecord& session) {
  std::string board;
  std::int64_t score = 0;
  Json body;
  Reply error;
  std::vector<std::uint8_t> run;
  // The order decides which error a client sees: an unknown board answers 404 before the body is
  // even parsed.
  if (!readBoard(req, board, error) || !parseObject(req, body, error) || !readInteger(body, "score", score, error) ||
      !readRun(body, run, error))
    return error;
  const auto& limits = ctx.config.limits;
  // Both limits are themselves allowed. Checking here, ahead of the pool, means an out-of-range
  // score costs no replay.
  if (score < limits.minScore || score > limits.maxScore)
    return errorReply(
        400, "score_out_of_range",
        "a score lies between " + std::to_string(limits.minScore) + " and " + std::to_string(limits.maxScore));
  // A report without a run (older games) or one this server cannot replay keeps its score,
  // marked unverified; a run that does not reach its score keeps nothing.
  std::string unverified = run.empty() ? "the report brought no run" : "";
  bool verified = false;
  const std::size_t runBytes = run.size();
  std::string kept;  // the run to keep with a verified best
  // The copy has to be made before `run` is moved into the pool below. A recording over the size
  // limit is still checked, but `kept` stays empty.
  if (!run.empty() && runBytes <= ctx.config.limits.maxKeptRunBytes) kept.assign(run.begin(), run.end());
  if (!run.empty()) {
    std::optional<std::future<RunVerdict>> pending =
        ctx.verification ? ctx.verification->submit(std::move(run), score) : std::nullopt;
    // `pending` is empty both without a pool and with a full queue, so the missing pool must be
    // ruled out first; otherwise such a server would answer 503 to each report with a run.
    if (!ctx.verification) {
      unverified = "this server replays no runs";
    } else if (!pending) {
      Reply busy = errorReply(503, "verification_busy", "too many runs are being checked; report again shortly");
      busy.headers.push_back({"Retry-After", "5"});
      return busy;
    } else {
      // Blocks this request's thread until a worker delivers the verdict. The wait includes the
      // time in the queue, which the check's own budget does not cover.
      const RunVerdict verdict = pending->get();
      if (verdict.kind == RunVerdict::Kind::Refused) {
        tb::logWarning("leaderboard: refused a run of player " + std::to_string(session.playerKey) + " for " +
                       std::to_string(score) + " on " + board + ": " + verdict.reason);
        return errorReply(422, "run_not_verified", verdict.reason);
      }
      verified = verdict.kind == RunVerdict::Kind::Verified;
      if (!verified) unverified = verdict.reason;
    }
  }
  const ScoreSubmission result = ctx.storage.submitScore(board, session.playerKey, score, ctx.now(), verified, kept);
  Json reply = {{"best", result.best},
                {"formattedBest", std::to_string(result.best)},
                {"improved", result.improved},
                {"verified", result.verified}};
  // This reason follows the verdict on the present report, while "verified" above comes from the
  // storage's result.
  if (!verified) reply["unverified"] = unverified;
  return okReply(std::move(reply));
}

Reply list(ServiceContext& ctx, const HttpRequest& req, const SessionRecord& session) {
  std::string board;
  std::int64_t offset = 0, limit = 0;
  Reply error;
  if (!readBoard(req, board, error) || !queryInteger(req, "offset", 0, 0, 10'000'000, offset, error) ||
      !queryInteger(req, "limit", 25, 1, ctx.config.limits.maxPageSize, limit, error))
    return error;
  const ScorePage page = ctx.storage.loadScores(board, session.playerKey, offset, limit);
  Json scores = Json::array();
  for (const auto& e : page.entries) scores.push_back(scoreJson(e));
  // "player" is null when the page holds no row of the caller's own, so clients find the key
  // either way.
  return okReply({{"leaderboardId", board},
                  {"total", page.total},
                  {"offset", offset},
                  {"scores", std::move(scores)},
                  {"player", page.own ? scoreJson(*page.own) : Json(nullptr)}});
}

// The verified run of the player ranked just above the caller, for a ghost race.
Reply runAbove(ServiceContext& ctx, const HttpRequest& req, const SessionRecord& session) {
  std::string board;
  Reply error;
  if (!readBoard(req, board, error)) return error;
  const std::optional<KeptRun> kept = ctx.storage.loadRunAbove(board, session.playerKey);
  if (!kept) return errorReply(404, "no_run", "no verified run ranks above yours");
  return okReply({{"playerId", kept->publicId},
                  {"displayName", kept->displayName},
                  {"value", kept->value},
                  {"formattedValue", std::to_string(kept->value)},
                  {"run", toBase64(kept->run)}});
}

}  // namespace

// The handlers capture `ctx` by reference and run long after this returns, so the context must
// outlive the router's use of them.
void addLeaderboardRoutes(Router& router, ServiceContext& ctx) {
  router.add("POST", kScoresPath,
             playerRoute(ctx, [&ctx](const HttpRequest& req, const SessionRecord& s) { return submit(ctx, req, s); }));
  router.add("GET", kScoresPath,
             playerRoute(ctx, [&ctx](const HttpRequest& req, const SessionRecord& s) { return list(ctx, req, s); }));
  router.add("GET", kRunAbovePath, playerRoute(ctx, [&ctx](const HttpRequest& req, const SessionRecord& s) {
               return runAbove(ctx, req, s);
             }));
}

}  // namespace tb::services
