/*
 * Chooses between the world's share settings, used whole when they name a cache folder, and a
 * fallback folder under the system's temporary directory.
 */
#include "sharing/share_settings.h"

#include <system_error>

#include "platform/core/world.h"

namespace tb {

ShareSettings shareSettingsOf(const World& world) {
  if (const ShareSettings* s = world.service<ShareSettings>(); s && !s->cacheFolder.empty()) return *s;
  ShareSettings fallback;
  if (const ShareSettings* s = world.service<ShareSettings>()) fallback.storeLink = s->storeLink;
  // With an error_code, a failed lookup yields an empty path instead of throwing.
  std::error_code ec;
  fallback.cacheFolder = std::filesystem::temp_directory_path(ec) / "tottlebear-cache";
  return fallback;
}

}  // namespace tb
