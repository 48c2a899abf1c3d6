#pragma once
// What the battle's screens share: the parts of the battle panels found by their paths, and the
// run labels that the battle screens take off and put back.
#include "platform/core/object_ref.h"

namespace tb {

class Animator;
class GameObject;
class RunController;

namespace battle_screens {

// The element at `path` under `root`; null when either is missing.
GameObject* partOf(const Ref<GameObject>& root, const char* path);
// The animator on the element at `path` under `root`, if any.
Animator* animatorAt(const Ref<GameObject>& root, const char* path);
// Switches the Image or the Text drawn on an element on or off (the element itself stays).
void enableImage(GameObject* element, bool on);
void enableText(GameObject* element, bool on);

// The distance label, the speed bar and the boost gauge.
void showRunLabels(RunController& tc, bool visible);

// The die panel over the whole screen (its place while anything of it shows).
void placeFullScreen(const Ref<GameObject>& element);

}  // namespace battle_screens
}  // namespace tb
