#pragma once
// The main menu (build index 2): the bear sitting in its glade, the player's name, coins and
// rank, the play button and the round buttons for settings, records, the leaderboard, the
// achievements and signing in or out.
namespace tb {
class World;
}

namespace tb::scenes {

inline constexpr const char* kMainMenuSceneName = "MainMenu";

void buildMainMenuScene(World& world);

}  // namespace tb::scenes
