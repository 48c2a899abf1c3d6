/*
 * Scales an element by a rectified sine while its animator's layer 0 is in a listed state.
 */
#include "scenes/common/state_pulse.h"

#include <algorithm>
#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

namespace tb::scenes {

void StatePulse::lateUpdate() {
  const Animator* animator = gameObject().getComponent<Animator>();
  if (!animator) return;
  const std::string state = animator->currentState(0);
  const bool on = std::find(states.begin(), states.end(), state) != states.end();
  // Resetting the phase starts each pulse from normal size; the beat peaks at phase 0.5, where
  // amount 0.12 gives scale 1.12.
  phase_ = on ? phase_ + time().deltaTime * beatsPerSecond : 0.0f;
  const float beat = on ? std::abs(std::sin(phase_ * 3.14159265f)) : 0.0f;
  transform().setLocalScale(Vec3(1.0f + amount * beat));
}

}  // namespace tb::scenes
