#pragma once
// What the two small lobby controllers share (GameLobby, botSystemController): each connects
// to the rooms service on its own with its own application version, joins the default lobby,
// keeps the room list, and when it created a room takes its nickname and loads its scene there
// through the service. A failed create or join clears `joiningRoom`. They share no state with
// the battle's RoomController, set no room or player properties (so their rooms carry no race
// settings), and act only while an object carrying one is in the loaded scene.
#include <string>
#include <vector>

#include "platform/core/component.h"
#include "platform/services/rooms_service.h"

namespace tb {

class LobbyController : public Component, public RoomsListener {
 public:
  std::string playerName = "Player 1";
  std::string gameVersion;
  std::string roomName = "Room 1";
  std::vector<RoomInfo> createdRooms;  // the lobby's latest list
  bool joiningRoom = false;

  void awake() override;
  void onDestroy() override;

  void onConnectedToMaster() override;
  void onRoomListUpdate(const std::vector<RoomInfo>& rooms) override;
  void onCreatedRoom() override;
  void onCreateRoomFailed(RoomsError error, const std::string& message) override;
  void onJoinRoomFailed(RoomsError error, const std::string& message) override;

  // The open room the service lists with a seat free, at random; false (and no longer joining)
  // when there is none.
  bool joinRandomRoom();

 protected:
  LobbyController() = default;
  LobbyController(const LobbyController&) = default;

  RoomsService* rooms() const;
  // Before connecting: whether this controller has the service follow the master's scenes.
  virtual bool syncsScenes() const = 0;
  // The scene its room loads once it created it.
  virtual const char* sceneOnCreate() const = 0;
  // After each room list: what the controller does with it.
  virtual void afterRoomList() {}

 private:
  bool listening_ = false;
};

// The room both controllers make: listed, open, at most 10 players, no properties.
RoomOptions lobbyRoomOptions();

}  // namespace tb
