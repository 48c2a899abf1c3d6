/*
 * Tries the routes in the order they were added and runs the first whose pattern and method both
 * fit. A path match with another method is only noted for the Allow header, so a later route can
 * still take the request.
 */
#include "server/services/router.h"

namespace tb::services {

void Router::add(std::string method, const std::string& pattern, RouteHandler handler) {
  routes_.push_back({std::move(method), std::regex(pattern), std::move(handler)});
}

Reply Router::dispatch(HttpRequest& request) const {
  std::string allowed;
  std::smatch groups;
  for (const Route& route : routes_) {
    if (!std::regex_match(request.path, groups, route.pattern)) continue;
    if (route.method != request.method) {
      if (allowed.find(route.method) == std::string::npos) allowed += (allowed.empty() ? "" : ", ") + route.method;
      continue;
    }
    // Group 0 is the whole path, so a handler finds its first captured part in matches[1].
    request.matches.assign(groups.begin(), groups.end());
    return route.handler(request);
  }
  if (allowed.empty()) return errorReply(404, "not_found", "no such endpoint");
  Reply reply = errorReply(405, "method_not_allowed", "the endpoint does not take this method");
  reply.headers.emplace_back("Allow", allowed);
  return reply;
}

}  // namespace tb::services
