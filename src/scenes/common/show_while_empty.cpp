/*
 * Polls the caption late in each frame and calls setActive only when the wanted state differs.
 */
#include "scenes/common/show_while_empty.h"

#include "platform/core/game_object.h"

namespace tb::scenes {

void ShowWhileEmpty::lateUpdate() {
  GameObject* target = shown.get();
  if (!target) return;
  const Text* text = caption.get();
  const bool empty = !text || text->text.empty();
  if (target->activeSelf() != empty) target->setActive(empty);
}

}  // namespace tb::scenes
