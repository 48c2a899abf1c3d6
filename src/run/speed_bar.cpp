/*
 * Lights the bar in two passes over its children, in child order.
 */
#include "run/speed_bar.h"

#include "platform/core/game_object.h"

namespace tb {

void showSpeedBarLevel(GameObject* bar, int level) {
  if (!bar) return;
  const auto& children = bar->children();
  for (const auto& segment : children)
    if (segment->name() != "sp" && segment->name() != "sp2") segment->setActive(false);
  // With children sp, a, b and level 2, sp takes position 1, so only a lights.
  int position = 1;
  for (const auto& segment : children) {
    if (position <= level) segment->setActive(true);
    ++position;
  }
}

}  // namespace tb
