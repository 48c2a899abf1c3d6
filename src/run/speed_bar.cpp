#include "run/speed_bar.h"

#include "platform/core/game_object.h"

namespace tb {

void showSpeedBarLevel(GameObject* bar, int level) {
  if (!bar) return;
  // Each segment is given its final state once: hiding every segment and showing the first ones
  // again ran a deactivation and an activation of every shown segment on each fixed step.
  int position = 1;
  for (const auto& segment : bar->children()) {
    if (position <= level)
      segment->setActive(true);
    else if (segment->name() != "sp" && segment->name() != "sp2")
      segment->setActive(false);
    ++position;
  }
}

}  // namespace tb
