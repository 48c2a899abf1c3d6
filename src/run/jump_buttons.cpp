/*
 * Hides the listed buttons in each frame where at least one cover is open and shows them
 * otherwise, calling setActive only when a button's state has to change.
 */
#include "run/jump_buttons.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "run/widgets.h"

namespace tb {

void JumpButtons::reflect(Reflector<JumpButtons>& r) {
  r.reference("buttons", &JumpButtons::buttons).reference("covers", &JumpButtons::covers);
}

void JumpButtons::lateUpdate() {
  const bool covered =
      std::any_of(covers.begin(), covers.end(), [](const Ref<GameObject>& c) { return widgets::isOpen(c); });
  for (const Ref<GameObject>& b : buttons) {
    GameObject* button = b.get();
    if (button && button->activeSelf() == covered) button->setActive(!covered);
  }
}

}  // namespace tb
