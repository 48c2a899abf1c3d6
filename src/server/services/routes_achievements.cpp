/*
 * Lists a player's achievements and takes reports of progress or increments. A report is checked
 * completely first, then turned into an update function that the store applies to the record
 * together with the request id. Both the list and the report answer through achievementJson, so an
 * achievement looks the same in either reply.
 */
#include <cmath>

#include "server/services/achievement_rules.h"
#include "server/services/input_rules.h"
#include "server/services/routes.h"

namespace tb::services {
namespace {

// The group takes one path segment, so the id cannot contain a slash; report reads it as
// matches[1].
constexpr const char* kProgressPath = R"(/v1/achievements/([^/]+)/progress)";
constexpr const char* kIncrementPath = R"(/v1/achievements/([^/]+)/increment)";

Json achievementJson(const AchievementDefinition& def, const AchievementRecord& record) {
  return {{"id", def.id},
          {"incremental", def.incremental()},
          {"currentSteps", record.steps},
          {"totalSteps", def.totalSteps},
          {"unlocked", record.unlockedMs != 0},
          {"unlockedAt", record.unlockedMs}};
}

Reply list(ServiceContext& ctx, const SessionRecord& session) {
  const auto records = ctx.storage.loadAchievements(session.playerKey);
  Json out = Json::array();
  // The catalog drives the list, so its order is kept and stored records with ids outside it are
  // left out.
  for (const auto& def : achievementCatalog()) {
    // Stands for an achievement the player has no record of: zero steps and locked.
    AchievementRecord record{def.id, 0, 0};
    for (const auto& r : records)
      if (r.id == def.id) record = r;
    out.push_back(achievementJson(def, record));
  }
  return okReply({{"achievements", std::move(out)}});
}

// A report names its request: a retry of the same request id changes nothing a second time.
Reply report(ServiceContext& ctx, const HttpRequest& req, const SessionRecord& session, bool increment) {
  const AchievementDefinition* def = findAchievement(std::string(req.matches[1]));
  if (!def) return errorReply(404, "unknown_achievement", "there is no achievement of that name");
  Json body;
  std::string requestId;
  Reply error;
  if (!parseObject(req, body, error) || !readString(body, "requestId", requestId, error)) return error;
  if (!isValidRequestId(requestId))
    return errorReply(400, "invalid_request", "\"requestId\" has 8 to 64 letters, digits, '_' or '-'");
  // The two kinds of report differ only in this function. It is handed to the store instead of a
  // finished record, so the change is worked out from the record the store supplies, not from one
  // read earlier here.
  std::function<void(AchievementRecord&)> update;
  const std::int64_t now = ctx.now();
  if (increment) {
    std::int64_t steps = 0;
    if (!readInteger(body, "steps", steps, error)) return error;
    if (!def->incremental()) return errorReply(400, "not_incremental", "this achievement is unlocked, not incremented");
    // Both ends are allowed; zero and negative steps are refused, so an increment cannot take
    // progress back.
    if (steps < 1 || steps > ctx.config.limits.maxIncrementSteps)
      return errorReply(400, "invalid_request",
                        "\"steps\" lies between 1 and " + std::to_string(ctx.config.limits.maxIncrementSteps));
    // Captures `steps` and `now` by value, so running it again would use the same amount and the
    // same time.
    update = [def, steps, now](AchievementRecord& r) { applyIncrement(*def, r, steps, now); };
  } else {
    double progress = 0;
    if (!readNumber(body, "progress", progress, error)) return error;
    // NaN compares false with both bounds and would pass them, hence the separate finite check.
    if (!std::isfinite(progress) || progress < 0 || progress > 100)
      return errorReply(400, "invalid_request", "\"progress\" lies between 0 and 100");
    update = [def, progress, now](AchievementRecord& r) { applyProgress(*def, r, progress, now); };
  }
  // Filled in by the store. A repeated request still gets a 200 with the record, and this flag
  // tells the client it was a repeat.
  bool duplicate = false;
  const AchievementRecord record =
      ctx.storage.applyAchievement(session.playerKey, requestId, def->id, update, now, duplicate);
  Json out = achievementJson(*def, record);
  out["duplicate"] = duplicate;
  return okReply(std::move(out));
}

}  // namespace

void addAchievementRoutes(Router& router, ServiceContext& ctx) {
  router.add("GET", "/v1/achievements",
             playerRoute(ctx, [&ctx](const HttpRequest&, const SessionRecord& s) { return list(ctx, s); }));
  router.add("POST", kProgressPath, playerRoute(ctx, [&ctx](const HttpRequest& req, const SessionRecord& s) {
               return report(ctx, req, s, false);
             }));
  router.add("POST", kIncrementPath, playerRoute(ctx, [&ctx](const HttpRequest& req, const SessionRecord& s) {
               return report(ctx, req, s, true);
             }));
}

}  // namespace tb::services
