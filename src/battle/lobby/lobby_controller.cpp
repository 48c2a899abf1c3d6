/*
 * Drives a lobby controller through the events of the rooms service. awake registers it as a
 * listener and starts the connection; the master connection leads to the lobby, whose room lists
 * fill createdRooms, and joinRandomRoom picks from that copy. The joiningRoom flag is raised
 * before a join request and lowered again by whichever failure path is hit.
 */
#include "battle/lobby/lobby_controller.h"

#include "platform/core/log.h"
#include "platform/core/random.h"
#include "platform/core/world.h"

namespace tb {

namespace {

constexpr int kRoomSeats = 10;

}  // namespace

RoomOptions lobbyRoomOptions() {
  RoomOptions o;
  o.isVisible = true;
  o.isOpen = true;
  o.maxPlayers = kRoomSeats;
  return o;
}

RoomsService* LobbyController::rooms() const { return world().service<RoomsService>(); }

void LobbyController::awake() {
  RoomsService* service = rooms();
  if (!service) {
    log(std::string(typeInfo().name) + ": no rooms service");
    return;
  }
  service->addListener(this);
  // Remembered so that onDestroy unregisters only what was registered here; without a service
  // awake returns earlier and this stays false.
  listening_ = true;
  if (syncsScenes()) service->setAutomaticallySyncScene(true);
  if (!service->isConnected()) {
    service->connect(gameVersion);
  } else if (!service->inLobby() && !service->inRoom()) {
    service->joinLobby();  // connected already: no connected-to-master event will come
  }
}

void LobbyController::onDestroy() {
  if (RoomsService* service = rooms(); service && listening_) service->removeListener(this);
  listening_ = false;
}

void LobbyController::onConnectedToMaster() {
  log("OnConnectedToMaster");
  if (RoomsService* service = rooms()) service->joinLobby();
}

void LobbyController::onRoomListUpdate(const std::vector<RoomInfo>& list) {
  // Stored before the hook runs, so an override of afterRoomList already sees the new list.
  createdRooms = list;
  afterRoomList();
}

void LobbyController::onCreatedRoom() {
  RoomsService* service = rooms();
  if (!service) return;
  service->setNickName(playerName);
  service->loadScene(sceneOnCreate());
}

void LobbyController::onCreateRoomFailed(RoomsError, const std::string& message) {
  log("Create room failed: " + message);
  joiningRoom = false;
}

void LobbyController::onJoinRoomFailed(RoomsError, const std::string& message) {
  log("Join room failed: " + message);
  joiningRoom = false;
}

bool LobbyController::joinRandomRoom() {
  std::vector<const RoomInfo*> open;
  // A maxPlayers of 0 means no limit. With 10 seats, a room of 9 players qualifies and one of 10
  // does not.
  for (const RoomInfo& r : createdRooms)
    if (r.isOpen && (r.maxPlayers == 0 || r.playerCount < r.maxPlayers)) open.push_back(&r);
  RoomsService* service = rooms();
  if (open.empty() || !service) {
    log("Join random room failed: no open room");
    joiningRoom = false;
    return false;
  }
  // Raised before the request, so a failure reported during the call can still clear it.
  joiningRoom = true;
  const RoomInfo& pick = *open[static_cast<std::size_t>(random().range(0, static_cast<int>(open.size())))];
  if (service->joinRoom(pick.name)) return true;
  joiningRoom = false;
  return false;
}

}  // namespace tb
