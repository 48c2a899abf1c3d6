/*
 * Matches the knob's x to the parent's toggle at start and on every late update.
 */
#include "scenes/common/switch_knob.h"

#include "platform/core/game_object.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/toggle.h"

namespace tb::scenes {

void SwitchKnob::place() {
  GameObject* sw = gameObject().transform().parent() ? &gameObject().transform().parent()->gameObject() : nullptr;
  const Toggle* toggle = sw ? sw->getComponent<Toggle>() : nullptr;
  auto* rect = gameObject().getComponent<RectTransform>();
  // Without a parent toggle or its own RectTransform the knob stays put.
  if (!toggle || !rect) return;
  rect->anchoredPosition.x = toggle->isOn() ? onX : offX;
}

}  // namespace tb::scenes
