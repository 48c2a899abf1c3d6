/*
 * Serves the health check, the latest app version and the lookup of display names by player id.
 * The first two are public and answer without touching the store; the lookup splits its query
 * parameter, checks the count and then asks the store once for all ids.
 */
#include "server/services/routes.h"

namespace tb::services {
namespace {

// Empty pieces are skipped: "a,,b" gives "a" and "b", and "," gives an empty list, which profiles
// refuses.
std::vector<std::string> splitIds(const std::string& text) {
  std::vector<std::string> ids;
  std::size_t start = 0;
  while (start <= text.size()) {
    const auto comma = text.find(',', start);
    const auto end = comma == std::string::npos ? text.size() : comma;
    if (end > start) ids.push_back(text.substr(start, end - start));
    // Without a further comma, `end` is the text size, so this moves past it and ends the loop.
    start = end + 1;
  }
  return ids;
}

Reply profiles(ServiceContext& ctx, const HttpRequest& req) {
  const auto ids = splitIds(req.param("ids"));
  if (ids.empty()) return errorReply(400, "invalid_request", "\"ids\" lists player ids separated by commas");
  // Repeated ids count each time, since splitIds keeps them.
  if (static_cast<int>(ids.size()) > ctx.config.limits.maxProfileIds)
    return errorReply(400, "invalid_request",
                      "at most " + std::to_string(ctx.config.limits.maxProfileIds) + " ids in one request");
  Json players = Json::array();
  // Entries come in the store's order, so each carries its playerId.
  for (const auto& p : ctx.storage.findProfiles(ids))
    players.push_back({{"playerId", p.publicId}, {"displayName", p.displayName}});
  return okReply({{"players", std::move(players)}});
}

}  // namespace

void addInfoRoutes(Router& router, ServiceContext& ctx) {
  router.add("GET", "/v1/health", publicRoute(ctx, [](const HttpRequest&) { return okReply({{"status", "ok"}}); }));
  router.add(
      "GET", "/v1/app/version", publicRoute(ctx, [&ctx](const HttpRequest&) {
        return okReply({{"latestVersion", ctx.config.latestAppVersion}, {"versionCode", ctx.config.latestVersionCode}});
      }));
  // Display names are public, as on any leaderboard; the caller must still be signed in.
  router.add("GET", "/v1/players",
             playerRoute(ctx, [&ctx](const HttpRequest& req, const SessionRecord&) { return profiles(ctx, req); }));
}

}  // namespace tb::services
