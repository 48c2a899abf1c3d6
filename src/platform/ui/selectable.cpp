/*
 * Works out a control's state from its flag, its canvas groups, the event system and the focus,
 * and turns that state into a tint. Nothing is cached, so a change to any of these shows at the
 * next read.
 */
#include "platform/ui/selectable.h"

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/image.h"

namespace tb {

bool Selectable::isInteractable() const {
  const Component& c = component();
  return interactable && c.isActiveAndEnabled() && groupStateOf(c.gameObject()).interactable;
}

Selectable::State Selectable::currentState() const {
  // The order of the tests is the priority: a disabled control reports Disabled even while a touch
  // holds it, and Pressed wins over the focus.
  if (!isInteractable()) return State::Disabled;
  const EventSystem* events = component().world().system<EventSystem>();
  if (events && events->isPressed(component())) return State::Pressed;
  if (hasFocus()) return State::Highlighted;
  return State::Normal;
}

Colour Selectable::tint() const {
  switch (currentState()) {
    case State::Highlighted:
      return colors.highlightedColor;
    case State::Pressed:
      return colors.pressedColor;
    case State::Disabled:
      return colors.disabledColor;
    case State::Normal:
      break;
  }
  return colors.normalColor;
}

const Graphic* Selectable::resolvedTargetGraphic() const {
  if (const Component* c = targetGraphic.get()) return asGraphic(c);
  return component().gameObject().getComponent<Image>();
}

}  // namespace tb
