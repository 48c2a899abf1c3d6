#pragma once
// The way a play button leads on: pressed, it stops taking taps and drops off the screen under
// gravity; once it has fallen for a while the next scene loads. Started by the screen's own
// component, so it dies with that screen.
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"

namespace tb {

class GameObject;
class World;

// `gravity` in canvas units per second squared; then the scene of build index `nextScene`.
Routine fallThenLoad(World& world, Ref<GameObject> button, float seconds, float gravity, int nextScene);

}  // namespace tb
