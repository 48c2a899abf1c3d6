/*
 * Chooses which side of the reference canvas is matched, again at each update, so a resized window
 * is picked up without an event.
 */
#include "backends/game_services/screens/screen_fit.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/ui/canvas.h"

namespace tb::screens {

void ScreenFit::fit() {
  Canvas* canvas = getComponent<Canvas>();
  const Input& in = input();
  // Leaves the canvas as it was while a size is unknown, and keeps zero out of both divisions.
  if (!canvas || in.screenWidth() <= 0 || in.screenHeight() <= 0 || canvas->referenceHeight <= 0.0f) return;
  const float aspect = static_cast<float>(in.screenWidth()) / static_cast<float>(in.screenHeight());
  // With a 720x1280 reference (0.56), a 1280x720 window (1.78) gives 1, the height; a 720x1600 one
  // (0.45) gives 0, the width.
  canvas->matchWidthOrHeight = aspect > canvas->referenceWidth / canvas->referenceHeight ? 1.0f : 0.0f;
}

}  // namespace tb::screens
