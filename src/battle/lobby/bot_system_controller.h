#pragma once
// botSystemController: joins the lobby under the application version "1.0" and, as soon as the
// service counts another player online and the client is in no room, joins or creates roomName
// ("Room 1"); it loads the scene "GameLevel" in a room it created. It does not follow the
// master's scene loads: a client that joined an existing room loads nothing itself.
#include "battle/lobby/lobby_controller.h"

namespace tb {

class botSystemController : public Behaviour<botSystemController, LobbyController> {
 public:
  static constexpr std::string_view kTypeName = "botSystemController";
  static void reflect(Reflector<botSystemController>& r);
  static constexpr const char* kVersion = "1.0";
  static constexpr const char* kScene = "GameLevel";

  botSystemController() { gameVersion = kVersion; }

  int botLevel = 1;  // kept for the scene data; nothing reads it

 protected:
  bool syncsScenes() const override { return false; }
  const char* sceneOnCreate() const override { return kScene; }
  void afterRoomList() override;
};

}  // namespace tb
