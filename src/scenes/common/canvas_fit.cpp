/*
 * Scales the canvas by height when the window is proportionally wider than the reference,
 * otherwise by width. Without a canvas or a positive screen size it changes nothing, which also
 * avoids dividing by zero.
 */
#include "scenes/common/canvas_fit.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas.h"

namespace tb::scenes {

void CanvasFit::fit() {
  auto* canvas = gameObject().getComponent<Canvas>();
  const Vec2 screen(static_cast<float>(world().input().screenWidth()),
                    static_cast<float>(world().input().screenHeight()));
  if (!canvas || screen.x <= 0.0f || screen.y <= 0.0f) return;
  const bool wider = screen.x / screen.y > canvas->referenceWidth / canvas->referenceHeight;
  canvas->matchWidthOrHeight = wider ? 1.0f : 0.0f;
}

}  // namespace tb::scenes
