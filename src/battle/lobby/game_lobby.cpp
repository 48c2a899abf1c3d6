/*
 * Draws an immediate-mode lobby panel and turns its presses into requests to the rooms service.
 * Each pass of onGui reads the connection state and createdRooms afresh, then calls the create or
 * join methods. They share joiningRoom with the panel: while it is up, presses do nothing.
 */
#include "battle/lobby/game_lobby.h"

#include <string>

#include "platform/core/log.h"
#include "platform/ui/rect.h"

namespace tb {

namespace {

constexpr int kListedRooms = 6;  // rows of the panel's list

}  // namespace

void GameLobby::reflect(Reflector<GameLobby>& r) {
  r.field("playerName", &GameLobby::playerName)
      .field("gameVersion", &GameLobby::gameVersion)
      .field("roomName", &GameLobby::roomName)
      .field("joiningRoom", &GameLobby::joiningRoom)
      .property("createdRooms", [](const GameLobby& c) { return static_cast<int>(c.createdRooms.size()); })
      .op("CreateRoom", &GameLobby::CreateRoom)
      .op("JoinRoom", &GameLobby::JoinRoom)
      .op("JoinRandomRoom", &GameLobby::JoinRandomRoom);
}

void GameLobby::CreateRoom() {
  RoomsService* service = rooms();
  if (!service || roomName.empty()) return;
  // Raised before the request and lowered here only if the service refuses it at once; after an
  // accepted request this method leaves it up.
  joiningRoom = true;
  if (!service->createRoom(roomName, lobbyRoomOptions())) joiningRoom = false;
}

void GameLobby::JoinRoom(int index) {
  RoomsService* service = rooms();
  // The index is a position in the current createdRooms: with three rooms, 0 to 2 pass and
  // anything else is ignored.
  if (!service || index < 0 || index >= static_cast<int>(createdRooms.size())) return;
  joiningRoom = true;
  if (!service->joinRoom(createdRooms[static_cast<std::size_t>(index)].name)) joiningRoom = false;
}

// Status, the create and random-join buttons, then one join button per listed room.
void GameLobby::onGui(ImmediateGui& gui) {
  const RoomsService* service = rooms();
  if (!service || service->inRoom()) return;
  const float w = static_cast<float>(gui.screenWidth()), h = static_cast<float>(gui.screenHeight());
  const float row = h * 0.06f;
  gui.fontSize = static_cast<int>(row * 0.5f);
  float y = h * 0.15f;
  gui.label(Rect{w * 0.05f, y, w * 0.9f, row}, std::string(clientStateName(service->state())) + " · " +
                                                   std::to_string(service->playersOnline()) + " online · version " +
                                                   gameVersion);
  y += row * 1.2f;
  const bool ready = service->inLobby() && !joiningRoom;
  // The button call comes before the ready test, so the button is still drawn while its press is
  // ignored.
  if (gui.button(Rect{w * 0.05f, y, w * 0.43f, row}, "Create " + roomName) && ready) CreateRoom();
  if (gui.button(Rect{w * 0.52f, y, w * 0.43f, row}, "Join random") && ready) JoinRandomRoom();
  y += row * 1.4f;
  // On a screen 1000 high, rows start at 306 and step by 66, so the sixth ends at 696.
  for (int i = 0; i < static_cast<int>(createdRooms.size()) && i < kListedRooms; ++i) {
    const RoomInfo& room = createdRooms[static_cast<std::size_t>(i)];
    const std::string text =
        room.name + "  " + std::to_string(room.playerCount) + "/" + std::to_string(room.maxPlayers);
    if (gui.button(Rect{w * 0.05f, y, w * 0.9f, row}, text) && ready) JoinRoom(i);
    y += row * 1.1f;
  }
}

}  // namespace tb
