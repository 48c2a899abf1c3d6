/*
 * Turns lane numbers into x positions by looking up the scene's marker objects by name on each
 * call.
 */
#include "battle/lanes.h"

#include "battle/protocol/battle_protocol.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"

namespace tb::battle {

std::optional<float> markerX(const World& world, int lane) {
  if (lane < 0) return std::nullopt;
  const GameObject* marker = world.findByName(laneMarkerName(lane));
  if (!marker) return std::nullopt;
  return marker->transform().position().x;
}

float laneX(const World& world, int lane, float fallback) {
  // With markers 0 to 4, lane 6 tries 6 and 5, then takes 4. A negative lane skips the loop and
  // gives the fallback.
  for (int n = lane; n >= 0; --n)
    if (std::optional<float> x = markerX(world, n)) return *x;
  return fallback;
}

}  // namespace tb::battle
