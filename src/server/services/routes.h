#pragma once
// The endpoints, one group per file. docs/services-api.md describes each.
#include "server/services/service_context.h"

namespace tb::services {

void addAccountRoutes(httplib::Server& server, ServiceContext& ctx);
void addSavedGameRoutes(httplib::Server& server, ServiceContext& ctx);
void addLeaderboardRoutes(httplib::Server& server, ServiceContext& ctx);
void addAchievementRoutes(httplib::Server& server, ServiceContext& ctx);
void addInfoRoutes(httplib::Server& server, ServiceContext& ctx);

}  // namespace tb::services
