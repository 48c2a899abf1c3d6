#pragma once
// Every message of the rooms protocol as plain structs. One ENet packet carries one message,
// a msgpack array whose first element is the message type (docs/protocol.md).
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <variant>
#include <vector>

#include "platform/services/rooms_service.h"

namespace tb::rooms {

using Bytes = std::vector<std::uint8_t>;

enum class MessageType : std::uint8_t {
  // client to server
  Hello = 1,
  JoinLobby = 2,
  LeaveLobby = 3,
  CreateRoom = 4,
  JoinRoom = 5,
  JoinOrCreateRoom = 6,
  LeaveRoom = 7,
  SetNickName = 8,
  SetRoomProperties = 9,
  SetRoomFlags = 10,
  SetPlayerProperties = 11,
  CloseConnection = 12,
  CreateObject = 13,
  RemoveObject = 14,
  StreamWrite = 15,
  LoadScene = 16,
  // server to client
  Welcome = 64,
  Error = 65,
  RoomList = 66,
  Stats = 67,
  RoomJoined = 68,
  RoomJoinFailed = 69,
  RoomReady = 70,
  LeftRoom = 71,
  PlayerJoined = 72,
  PlayerLeft = 73,
  MasterChanged = 74,
  RoomPropertiesChanged = 75,
  RoomFlagsChanged = 76,
  PlayerPropertiesChanged = 77,
  NickNameChanged = 78,
  ObjectCreated = 79,
  ObjectRemoved = 80,
  StreamRelay = 81,
  SceneLoaded = 82,
  Redirect = 83,
};

const char* messageTypeName(MessageType type);

struct StreamEntry {
  int id = 0;
  Bytes values;  // encodeStreamValues output, checked by the server before it is relayed
  bool operator==(const StreamEntry&) const = default;
};

// An entry whose values live elsewhere (a received packet, a room's object), for the server's
// hot path that neither copies nor allocates.
struct StreamEntryView {
  int id = 0;
  std::span<const std::uint8_t> values;
};

namespace msg {

// ---- client to server ----
struct Hello {
  int protocolVersion = 0;
  std::string appVersion;
  std::string nickName;
};
struct JoinLobby {};
struct LeaveLobby {};
struct CreateRoom {
  std::string name;
  RoomOptions options;
};
struct JoinRoom {
  std::string name;
};
struct JoinOrCreateRoom {
  std::string name;
  RoomOptions options;
};
struct LeaveRoom {};
struct SetNickName {
  std::string nickName;
};
struct SetRoomProperties {
  Properties changes;
};
struct SetRoomFlags {
  std::optional<bool> open;
  std::optional<bool> visible;
};
struct SetPlayerProperties {
  int actor = 0;
  Properties changes;
};
struct CloseConnection {
  int actor = 0;
};
struct CreateObject {
  std::uint32_t request = 0;
  std::string templateName;
  NetVec3 position;
  NetQuat rotation;
};
struct RemoveObject {
  int id = 0;
};
struct StreamWrite {
  std::vector<StreamEntry> entries;
};
struct LoadScene {
  std::string scene;
};

// ---- server to client ----
struct Welcome {
  int protocolVersion = 0;
  int playersOnline = 0;
};
struct Error {
  MessageType request = MessageType::Hello;
  RoomsError code = RoomsError::None;
  std::string message;
};
struct ListedRoom {
  std::string name;
  std::uint64_t order = 0;  // creation order, the listing order
  bool removed = false;     // gone or hidden since the last list
  bool open = true;
  int playerCount = 0;
  int maxPlayers = 0;
  Properties properties;  // lobby-visible ones only
};
struct RoomList {
  bool reset = false;  // first part of a whole list: forget every room known so far
  bool more = false;   // further parts of this list follow
  int playersOnline = 0;
  std::vector<ListedRoom> rooms;
};
struct Stats {
  int playersOnline = 0;
};
struct RoomJoined {
  bool created = false;
  int localActor = 0;
  std::uint64_t roomOrder = 0;  // tags this room's stream relays
  RoomState room;               // playerCount is not carried: the players follow as PlayerJoined
};
struct RoomJoinFailed {
  MessageType request = MessageType::JoinRoom;
  RoomsError code = RoomsError::None;
  std::string message;
};
struct RoomReady {};
struct LeftRoom {
  bool inLobby = false;  // the client was in the lobby before joining and is back in it
};
struct PlayerJoined {
  int actor = 0;
  std::string nickName;
  Properties properties;
};
struct PlayerLeft {
  int actor = 0;
};
struct MasterChanged {
  int actor = 0;
};
struct RoomPropertiesChanged {
  int writer = 0;
  Properties changes;
};
struct RoomFlagsChanged {
  bool open = true;
  bool visible = true;
};
struct PlayerPropertiesChanged {
  int writer = 0;
  int target = 0;
  Properties changes;
};
struct NickNameChanged {
  int actor = 0;
  std::string nickName;
};
struct ObjectCreated {
  int id = 0;
  std::string templateName;
  int owner = 0;
  NetVec3 position;
  NetQuat rotation;
  std::uint32_t request = 0;  // the creator's request number
  Bytes stream;               // latest stream, empty when none yet
};
struct ObjectRemoved {
  int id = 0;
};
struct StreamRelay {
  // Streams travel apart from the reliable messages, so a late one from a room just left
  // must not land on an object of the next room with the same id.
  std::uint64_t roomOrder = 0;
  std::vector<StreamEntry> entries;
};
struct SceneLoaded {
  std::string scene;
};
// The room asked for lives on another server of the fleet: the client connects there and asks
// again. Sent only to clients that speak protocol 3.
struct Redirect {
  std::string host;
  int port = 0;
};

}  // namespace msg

using ClientMessage =
    std::variant<msg::Hello, msg::JoinLobby, msg::LeaveLobby, msg::CreateRoom, msg::JoinRoom, msg::JoinOrCreateRoom,
                 msg::LeaveRoom, msg::SetNickName, msg::SetRoomProperties, msg::SetRoomFlags, msg::SetPlayerProperties,
                 msg::CloseConnection, msg::CreateObject, msg::RemoveObject, msg::StreamWrite, msg::LoadScene>;

using ServerMessage =
    std::variant<msg::Welcome, msg::Error, msg::RoomList, msg::Stats, msg::RoomJoined, msg::RoomJoinFailed,
                 msg::RoomReady, msg::LeftRoom, msg::PlayerJoined, msg::PlayerLeft, msg::MasterChanged,
                 msg::RoomPropertiesChanged, msg::RoomFlagsChanged, msg::PlayerPropertiesChanged, msg::NickNameChanged,
                 msg::ObjectCreated, msg::ObjectRemoved, msg::StreamRelay, msg::SceneLoaded, msg::Redirect>;

}  // namespace tb::rooms
