#pragma once
// The start scene (build index 0): the game-services glue that lives from here on, a title card,
// and the loader that goes on to the tutorial or the main menu.
namespace tb {
class World;
}

namespace tb::scenes {

inline constexpr const char* kStartSceneName = "Start";

void buildStartScene(World& world);

}  // namespace tb::scenes
