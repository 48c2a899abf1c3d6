/*
 * Registers the service bundle and the services it points to with a world, under their interface
 * types, so game code can look them up there.
 */
#include "platform/services/platform_services.h"

#include "platform/core/world.h"
#include "platform/services/ads_service.h"
#include "platform/services/app_update_service.h"
#include "platform/services/game_services.h"
#include "platform/services/notification_service.h"
#include "platform/services/rooms_service.h"
#include "platform/services/screen_capture.h"
#include "platform/services/share_service.h"
#include "platform/services/vibration_service.h"

namespace tb {

void PlatformServices::provideTo(World& world) {
  // The world is given the address of this bundle, so the bundle has to stay in place while the
  // world is in use.
  world.provide<PlatformServices>(this);
  world.provide<AdsService>(ads);
  world.provide<GameServices>(gameServices);
  world.provide<RoomsService>(rooms);
  world.provide<AppUpdateService>(appUpdate);
  world.provide<VibrationService>(vibration);
  world.provide<ShareService>(share);
  world.provide<NotificationService>(notifications);
  world.provide<ScreenCapture>(screenCapture);
}

}  // namespace tb
