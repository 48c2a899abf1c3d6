#pragma once
// The bear's animator controller and the countdown display's animation.
#include <memory>

namespace tb {
class AnimatorController;
}

namespace tb::scenes::run {

// Layer 0 the gait and falls, layer 1 the tired pose, layer 2 the jump pose (weights set by
// the run controller).
std::shared_ptr<const AnimatorController> bearController();
// "countStartAnim" and the digits after it, ending hidden.
std::shared_ptr<const AnimatorController> countdownController();

}  // namespace tb::scenes::run
