#pragma once
// Whether anybody sees or hears a world. A world that is only played for what it reaches (a
// server checking a reported run, a headless replay) provides one with `shown` false, and the
// components whose per-frame work only feeds the picture skip that work there: the particles'
// motion, the bear's bone poses. Nothing the game reads may come from such work, or a check
// would no longer play the run the player played.
#include "platform/core/world.h"

namespace tb {

struct Presentation {
  bool shown = true;
};

// True unless the world was told that nobody watches it. A lookup: components ask once, when they
// wake.
inline bool isShown(const World& world) {
  const Presentation* p = world.service<Presentation>();
  return !p || p->shown;
}

}  // namespace tb
