#pragma once
// The two small scenes the lobby controllers load in their rooms ("level" for GameLobby,
// "GameLevel" for botSystemController): a waiting room on a glade with the room's players as
// bears under their names, the room's name and a LEAVE button. And the debug hook that puts one
// of the controllers into the main menu (setting debug.lobby_controller).
#include <string>

namespace tb {
class World;
}

namespace tb::scenes {

inline constexpr int kLevelScene = 5;
inline constexpr const char* kLevelSceneName = "level";
inline constexpr int kGameLevelScene = 6;
inline constexpr const char* kGameLevelSceneName = "GameLevel";

void buildLevelScene(World& world);
void buildGameLevelScene(World& world);

// Which lobby controller the main menu carries for testing them: "GameLobby",
// "botSystemController" or none (the app provides it from debug.lobby_controller).
struct LobbyControllerSetting {
  std::string controller;
};

// Adds the object "LobbyController" with the controller the setting names, when it names one.
void addDebugLobbyController(World& world);

}  // namespace tb::scenes
