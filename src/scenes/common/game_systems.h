#pragma once
// The engine systems every world of the game runs with (physics, the interface's event system and
// immediate pass, resources, camera shakes, the run's bears): the game in a window or headless,
// and the server's replays of runs.
namespace tb {
class World;
}

namespace tb::scenes {

void addGameSystems(World& world);

}  // namespace tb::scenes
