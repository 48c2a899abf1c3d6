#pragma once
// The platform services of the game in a window: the rooms client and the game-services
// client, each against the configured server or, when none is configured, against the same
// server started inside the game on loopback; the desktop's house ads, its share (clipboard and
// default viewer), its update notice (the server's latest version, the download page) and
// reminders shown by the desktop's notification service, kept in the data folder.
#include <filesystem>
#include <memory>

#include "app/rooms_hosting.h"
#include "app/settings.h"
#include "backends/ads/desktop_ads_service.h"
#include "backends/desktop/desktop_opener.h"
#include "backends/game_services/embedded_game_services.h"
#include "backends/game_services/http_game_services.h"
#include "backends/notifications/desktop_notification_service.h"
#include "backends/share/desktop_share_service.h"
#include "backends/update/desktop_app_update_service.h"
#include "platform/core/world.h"

namespace tb {

// The share of ad requests the house ads fill, from `ads.fill_rate`: a number from 0 to 1, else
// a warning and every request filled.
float adFillRate(const Settings& settings);

struct LiveServices {
  LiveServices(const Settings& settings, const std::filesystem::path& dataDir, World& world);
  ~LiveServices();

  std::unique_ptr<RoomsHosting> rooms;
  std::unique_ptr<EmbeddedGameServices> embeddedServices;
  std::unique_ptr<HttpGameServices> gameServices;
  std::unique_ptr<DesktopAdsService> ads;
  std::unique_ptr<DesktopOpener> opener;
  std::unique_ptr<DesktopShareService> share;
  std::unique_ptr<DesktopAppUpdateService> appUpdate;
  std::unique_ptr<DesktopNotificationService> notifications;
};

}  // namespace tb
