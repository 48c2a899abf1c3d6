/*
 * Stops a play button from taking taps, drops it faster each frame, then loads the next scene; the
 * button is looked up again every frame, so the scene still loads if the button is gone.
 */
#include "profile/play_button_fall.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/rect_transform.h"

namespace tb {

Routine fallThenLoad(World& world, Ref<GameObject> button, float seconds, float gravity, int nextScene) {
  if (GameObject* b = button.get())
    if (auto* control = b->getComponent<Button>()) control->interactable = false;
  float elapsed = 0.0f, speed = 0.0f;
  while (elapsed < seconds) {
    const float dt = world.time().deltaTime;
    elapsed += dt;
    // Speed grows before the move: with 0.02 s frames and a gravity of 2400, the first two drops
    // are 0.96 and 1.92 units.
    speed += gravity * dt;
    if (GameObject* b = button.get())
      if (auto* rect = b->getComponent<RectTransform>()) rect->anchoredPosition.y -= speed * dt;
    co_await nextFrame();
  }
  world.loadScene(nextScene);
}

}  // namespace tb
