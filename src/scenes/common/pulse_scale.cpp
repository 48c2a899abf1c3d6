/*
 * Scales the object by a sine wave that follows the animator's normalized time, and shows the size
 * recorded at the start whenever the state does not match.
 */
#include "scenes/common/pulse_scale.h"

#include <cmath>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"

namespace tb::scenes {

void PulseScale::reflect(Reflector<PulseScale>& r) {
  r.field("state", &PulseScale::state).field("amount", &PulseScale::amount);
}

void PulseScale::start() { rest_ = transform().localScale(); }

void PulseScale::lateUpdate() {
  const Animator* animator = gameObject().getComponent<Animator>();
  float factor = 1.0f;
  if (animator && (state.empty() || animator->isInState(state))) {
    // One beat per play of the state.
    constexpr float kTurn = 6.2831853f;
    // With amount 0.08 the factor is 1.08 at time 0.25, 1 at 0.5 and 0.92 at 0.75.
    factor += amount * std::sin(kTurn * animator->normalizedTime());
  }
  // Multiplies the recorded size, not the current one, so the changes never add up.
  transform().setLocalScale(rest_ * factor);
}

}  // namespace tb::scenes
