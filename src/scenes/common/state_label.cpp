/*
 * Copies the text paired with the animator's current state into a child Text at each late update.
 */
#include "scenes/common/state_label.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/text.h"

namespace tb::scenes {

void StateLabel::lateUpdate() {
  const Animator* animator = gameObject().getComponent<Animator>();
  Text* text = gameObject().getComponentInChildren<Text>(true);
  if (!animator || !text) return;
  const std::string state = animator->currentState(0);
  // An unlisted state leaves the text unchanged; of duplicate names, the last wins.
  for (const auto& [name, shown] : texts)
    if (name == state) text->text = shown;
}

}  // namespace tb::scenes
