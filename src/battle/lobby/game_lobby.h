#pragma once
// GameLobby: joins the lobby under the application version "0.9" with scene sync on (clients in
// its rooms follow the master's scene loads), and loads the scene "level" in a room it created.
// A small immediate-mode panel lists the rooms and offers create, join and random join.
#include "battle/lobby/lobby_controller.h"
#include "platform/ui/immediate_gui.h"

namespace tb {

class GameLobby : public Behaviour<GameLobby, LobbyController>, public GuiDrawer {
 public:
  static constexpr std::string_view kTypeName = "GameLobby";
  static void reflect(Reflector<GameLobby>& r);
  static constexpr const char* kVersion = "0.9";
  static constexpr const char* kScene = "level";

  GameLobby() { gameVersion = kVersion; }

  // The panel's buttons.
  void CreateRoom();
  void JoinRoom(int index);
  void JoinRandomRoom() { joinRandomRoom(); }

  void onGui(ImmediateGui& gui) override;

 protected:
  bool syncsScenes() const override { return true; }
  const char* sceneOnCreate() const override { return kScene; }
};

}  // namespace tb
