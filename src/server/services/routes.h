#pragma once
// The endpoints, one group per file. docs/services-api.md describes each.
#include "server/services/router.h"

namespace tb::services {

void addAccountRoutes(Router& router, ServiceContext& ctx);
void addSavedGameRoutes(Router& router, ServiceContext& ctx);
void addLeaderboardRoutes(Router& router, ServiceContext& ctx);
void addAchievementRoutes(Router& router, ServiceContext& ctx);
void addInfoRoutes(Router& router, ServiceContext& ctx);

}  // namespace tb::services
