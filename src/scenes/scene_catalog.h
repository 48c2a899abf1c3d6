#pragma once
// The game's scenes by build index, and the one function that registers their builders.
namespace tb {
class World;
}

namespace tb::scenes {

inline constexpr int kStartScene = 0;
inline constexpr int kTutorialScene = 1;
inline constexpr int kMainMenuScene = 2;
inline constexpr int kCustomScene = 3;
inline constexpr int kRunScene = 4;
// A small scene of engine objects that the scenario runner's own tests use.
inline constexpr int kDemoScene = 10;

// Registers every scene of the build with the world (scene data by build index and name).
void registerScenes(World& world);

// The scene the game opens on.
int firstScene();

}  // namespace tb::scenes
