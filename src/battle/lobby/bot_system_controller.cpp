#include "battle/lobby/bot_system_controller.h"

#include "platform/core/log.h"

namespace tb {

void botSystemController::reflect(Reflector<botSystemController>& r) {
  r.field("playerName", &botSystemController::playerName)
      .field("gameVersion", &botSystemController::gameVersion)
      .field("roomName", &botSystemController::roomName)
      .field("joiningRoom", &botSystemController::joiningRoom)
      .field("botLevel", &botSystemController::botLevel)
      .property("createdRooms", [](const botSystemController& c) { return static_cast<int>(c.createdRooms.size()); });
}

// Someone else is online: meet them in the named room, made if it is not there yet.
void botSystemController::afterRoomList() {
  RoomsService* service = rooms();
  // In the lobby only: not in a room, nor on the way into one.
  if (!service || service->state() != ClientState::JoinedLobby) return;
  if (service->playersOnline() <= 1 || roomName.empty()) return;
  joiningRoom = true;
  log("Joining or creating " + roomName);
  if (!service->joinOrCreateRoom(roomName, lobbyRoomOptions())) joiningRoom = false;
}

}  // namespace tb
