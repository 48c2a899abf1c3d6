/*
 * The path lookups and the image and text switches pass nulls along: an empty root, a path that
 * finds nothing or an element without the wanted component ends in null or in no action, so
 * partOf's result can go straight into enableImage or enableText unchecked.
 */
#include "battle/screens/screen_parts.h"

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "run/run_controller.h"
#include "run/widgets.h"

namespace tb::battle_screens {

GameObject* partOf(const Ref<GameObject>& root, const char* path) {
  GameObject* r = root.get();
  return r ? r->find(path) : nullptr;
}

Animator* animatorAt(const Ref<GameObject>& root, const char* path) {
  GameObject* o = partOf(root, path);
  return o ? o->getComponent<Animator>() : nullptr;
}

void enableImage(GameObject* element, bool on) {
  if (Image* image = element ? element->getComponent<Image>() : nullptr) image->setEnabled(on);
}

void enableText(GameObject* element, bool on) {
  if (!element) return;
  Text* text = element->getComponent<Text>();
  // The element's own Text wins; its children are searched only when it has none.
  if (!text) text = element->getComponentInChildren<Text>(true);
  if (text) text->setEnabled(on);
}

void showRunLabels(RunController& tc, bool visible) {
  widgets::show(tc.stepText, visible);
  widgets::show(tc.SpeedBar, visible);
  widgets::show(tc.SupersonicBar, visible);
}

void placeFullScreen(const Ref<GameObject>& element) { widgets::place(element, {0.0f, 0.0f}, {0.0f, 0.0f}); }

}  // namespace tb::battle_screens
