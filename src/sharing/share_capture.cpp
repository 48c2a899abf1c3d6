/*
 * Hides the given objects, waits for the frame to be drawn without them, writes it as a PNG and
 * shows them again.
 */
#include "sharing/share_capture.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/screen_capture.h"
#include "sharing/share_settings.h"

namespace tb {

std::filesystem::path shareImagePath(const World& world) {
  return shareSettingsOf(world).cacheFolder / kShareImageName;
}

// `saved` is written after the wait, so the caller's path must outlive the routine; `hide` is held
// by value, so a temporary list will do.
Routine captureShareImage(World& world, std::vector<Ref<GameObject>> hide, std::filesystem::path& saved) {
  saved.clear();
  std::vector<Ref<GameObject>> hidden;
  for (const Ref<GameObject>& element : hide)
    if (GameObject* o = element.get(); o && o->activeSelf()) {
      o->setActive(false);
      hidden.push_back(element);
    }

  co_await endOfFrame();
  {
    ScreenCapture* screen = world.service<ScreenCapture>();
    const RgbaImage image = screen ? screen->captureFrame() : RgbaImage{};
    const std::filesystem::path path = shareImagePath(world);
    if (!screen)
      log("share: no screen capture on this platform");
    else if (writePng(path, image))
      saved = path;
  }  // the frame's pixels go before the share sheet opens

  // Objects can be destroyed during the wait, so each reference is resolved again.
  for (const Ref<GameObject>& element : hidden)
    if (GameObject* o = element.get()) o->setActive(true);
}

}  // namespace tb
