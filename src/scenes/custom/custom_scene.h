#pragma once
// The customisation scene "Custom" (build index 3): the bear on a pedestal with what it wears,
// the catalogue list by kind with its page dots, the coins, and the way on to the run or back
// to the main menu.
namespace tb {
class World;
}

namespace tb::scenes {

inline constexpr const char* kCustomSceneName = "Custom";

void buildCustomScene(World& world);

}  // namespace tb::scenes
