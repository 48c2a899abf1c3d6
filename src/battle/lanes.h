#pragma once
// The lanes of the battle track: the x of lane marker "Slot" + n. Every client places the same
// lane at the same marker. A lane beyond the scene's markers takes the last marker there is, so
// a bear or a pick-up always lands on the track.
#include <optional>

namespace tb {
class World;
}

namespace tb::battle {

// The marker's x, or nothing when the scene has no marker for that lane.
std::optional<float> markerX(const World& world, int lane);
// The lane's x as above, falling back to the last marker below it, or to `fallback` when the
// scene has no markers at all.
float laneX(const World& world, int lane, float fallback);

}  // namespace tb::battle
