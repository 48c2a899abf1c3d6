/*
 * Takes scores for a leaderboard and serves pages of it. Both handlers check the board id before
 * anything else and leave ranking and the choice of the best score to the store; they check ranges
 * and shape the JSON.
 */
#include "server/services/achievement_rules.h"
#include "server/services/routes.h"

namespace tb::services {
namespace {

// Shared by POST and GET; the router tells them apart by method.
constexpr const char* kScoresPath = R"(/v1/leaderboards/([^/]+)/scores)";

Json scoreJson(const ScoreEntry& e) {
  return {{"playerId", e.publicId}, {"value", e.value}, {"formattedValue", std::to_string(e.value)}, {"rank", e.rank}};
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
  // Stops at the first failure, so an unknown board gives 404 even when the body is malformed.
  if (!readBoard(req, board, error) || !parseObject(req, body, error) || !readInteger(body, "score", score, error))
    return error;
  const auto& limits = ctx.config.limits;
  // Both limits are themselves valid scores.
  if (score < limits.minScore || score > limits.maxScore)
    return errorReply(
        400, "score_out_of_range",
        "a score lies between " + std::to_string(limits.minScore) + " and " + std::to_string(limits.maxScore));
  // The best may exceed the score just sent: with 500 on record, a report of 300 answers best 500
  // and improved false.
  const ScoreSubmission result = ctx.storage.submitScore(board, session.playerKey, score, ctx.now());
  return okReply(
      {{"best", result.best}, {"formattedBest", std::to_string(result.best)}, {"improved", result.improved}});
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
  // The player's own entry is independent of the page, so it can appear beside an empty list when
  // the offset lies past the end; it is null when the player has no score on this board.
  return okReply({{"leaderboardId", board},
                  {"total", page.total},
                  {"offset", offset},
                  {"scores", std::move(scores)},
                  {"player", page.own ? scoreJson(*page.own) : Json(nullptr)}});
}

}  // namespace

void addLeaderboardRoutes(Router& router, ServiceContext& ctx) {
  router.add("POST", kScoresPath,
             playerRoute(ctx, [&ctx](const HttpRequest& req, const SessionRecord& s) { return submit(ctx, req, s); }));
  router.add("GET", kScoresPath,
             playerRoute(ctx, [&ctx](const HttpRequest& req, const SessionRecord& s) { return list(ctx, req, s); }));
}

}  // namespace tb::services
