/*
 * Hands out a reference into the world's local storage, so callers change the count directly.
 */
#include "run/ad_initiator.h"

#include "platform/core/world.h"

namespace tb {
namespace {

struct InterstitialPacing {
  int sceneCounter = 0;
};

}  // namespace

int& AdInitiator::sceneCounter(World& world) { return world.local<InterstitialPacing>().sceneCounter; }

}  // namespace tb
