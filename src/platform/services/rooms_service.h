#pragma once
// The real-time rooms service as the game sees it: connection, lobby, rooms with custom
// properties, players, networked objects with owner-written state streams, and scene sync.
// Plain data and an abstract class only, so the game never depends on how it is carried.
#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tb {

struct NetVec3 {
  float x = 0.0f, y = 0.0f, z = 0.0f;
  bool operator==(const NetVec3&) const = default;
};

struct NetQuat {
  float x = 0.0f, y = 0.0f, z = 0.0f, w = 1.0f;
  bool operator==(const NetQuat&) const = default;
};

// A custom property value. Writing the null value (std::monostate) removes the key.
using PropertyValue = std::variant<std::monostate, std::int64_t, double, std::string, bool>;
using Properties = std::map<std::string, PropertyValue, std::less<>>;

inline bool isNull(const PropertyValue& v) { return std::holds_alternative<std::monostate>(v); }

// One field of a state stream; a stream is the owner's fields in a fixed order.
using StreamValue = std::variant<float, std::int32_t, std::string, NetVec3, NetQuat>;
using StreamValues = std::vector<StreamValue>;

struct RoomOptions {
  bool isOpen = true;
  bool isVisible = true;
  int maxPlayers = 0;  // 0: as many as the server allows
  Properties customProperties;
  std::vector<std::string> lobbyProperties;   // keys shown with the room in the lobby's list
  std::vector<std::string> sharedPlayerKeys;  // player keys any member may write onto another player
  std::vector<std::string> masterRoomKeys;    // room keys only the room's master may write
};

// A room as the lobby lists it: only the lobby-visible properties are present.
struct RoomInfo {
  std::string name;
  bool isOpen = true;
  int playerCount = 0;
  int maxPlayers = 0;
  Properties customProperties;
};

struct RoomPlayer {
  int actorNumber = 0;   // the player's room number, given by the server, never reused in a room
  std::string nickName;  // unique within the room: the server numbers a repeated one ("Ann (2)")
  Properties customProperties;
  bool isLocal = false;
  bool isMasterClient = false;
};

struct RoomState {
  std::string name;
  bool isOpen = true;
  bool isVisible = true;
  int maxPlayers = 0;
  int playerCount = 0;
  int masterActorNumber = 0;
  Properties customProperties;
  std::vector<std::string> lobbyProperties;
  std::vector<std::string> sharedPlayerKeys;
  std::vector<std::string> masterRoomKeys;
  std::string scene;  // the master's last synced scene load, "" when none
};

struct NetObject {
  int id = 0;  // given by the server, unique within the room
  std::string templateName;
  int ownerActorNumber = 0;
  NetVec3 position;
  NetQuat rotation;
  StreamValues stream;              // the latest stream received (or written, on the owner)
  std::uint32_t createRequest = 0;  // on the creator: the number createNetObject returned
  bool isMine = false;
};

enum class DisconnectCause {
  None,
  ClientDisconnect,    // this client asked to disconnect
  ExceptionOnConnect,  // the server could not be reached
  ServerFull,          // refused: the server or this address has no room for another connection
  ConnectionRefused,   // refused: incompatible protocol
  Timeout,             // the server stopped answering
  Kicked,              // the room's master closed this connection
  ProtocolViolation,   // the server rejected this client's messages too often
  RateLimited,         // this client sent faster than the server allows
  ServerShutdown,
};

inline const char* disconnectCauseName(DisconnectCause cause) {
  switch (cause) {
    case DisconnectCause::None:
      return "None";
    case DisconnectCause::ClientDisconnect:
      return "ClientDisconnect";
    case DisconnectCause::ExceptionOnConnect:
      return "ExceptionOnConnect";
    case DisconnectCause::ServerFull:
      return "ServerFull";
    case DisconnectCause::ConnectionRefused:
      return "ConnectionRefused";
    case DisconnectCause::Timeout:
      return "Timeout";
    case DisconnectCause::Kicked:
      return "Kicked";
    case DisconnectCause::ProtocolViolation:
      return "ProtocolViolation";
    case DisconnectCause::RateLimited:
      return "RateLimited";
    case DisconnectCause::ServerShutdown:
      return "ServerShutdown";
  }
  return "Unknown";
}

// Why the server refused an operation (failure callbacks carry it with a message).
enum class RoomsError : int {
  None = 0,
  InvalidMessage = 1,
  MessageTooLarge = 2,
  NotConnected = 3,
  NotInRoom = 4,
  AlreadyInRoom = 5,
  RoomNotFound = 6,
  RoomFull = 7,
  RoomClosed = 8,
  RoomExists = 9,
  InvalidArgument = 10,
  TooManyRooms = 11,
  TooManyProperties = 12,
  TooManyObjects = 13,
  NotOwner = 14,
  NotMaster = 15,
  KeyNotShared = 16,
  PlayerNotFound = 17,
  ObjectNotFound = 18,
  // The fleet's shared directory cannot be reached: nothing that needs it (creating a room, a
  // room on another server) can be done until it is back.
  DirectoryUnavailable = 19,
};

enum class ClientState {
  Disconnected,
  Connecting,
  ConnectedToMaster,
  JoinedLobby,
  Joining,
  Joined,
  Leaving,
  Disconnecting,
};

inline const char* clientStateName(ClientState state) {
  switch (state) {
    case ClientState::Disconnected:
      return "Disconnected";
    case ClientState::Connecting:
      return "Connecting";
    case ClientState::ConnectedToMaster:
      return "ConnectedToMaster";
    case ClientState::JoinedLobby:
      return "JoinedLobby";
    case ClientState::Joining:
      return "Joining";
    case ClientState::Joined:
      return "Joined";
    case ClientState::Leaving:
      return "Leaving";
    case ClientState::Disconnecting:
      return "Disconnecting";
  }
  return "Unknown";
}

// Events of the service. Every callback runs on the game's main thread, between frames.
// Override only what you need; a listener may add or remove listeners from inside a callback.
class RoomsListener {
 public:
  virtual ~RoomsListener() = default;
  virtual void onConnectedToMaster() {}
  virtual void onDisconnected(DisconnectCause) {}
  virtual void onJoinedLobby() {}
  virtual void onRoomListUpdate(const std::vector<RoomInfo>& /*rooms*/) {}
  virtual void onCreatedRoom() {}
  virtual void onCreateRoomFailed(RoomsError, const std::string& /*message*/) {}
  virtual void onJoinedRoom() {}
  virtual void onJoinRoomFailed(RoomsError, const std::string& /*message*/) {}
  virtual void onLeftRoom() {}
  virtual void onPlayerEntered(const RoomPlayer&) {}
  virtual void onPlayerLeft(const RoomPlayer&) {}
  virtual void onMasterClientSwitched(const RoomPlayer& /*newMaster*/) {}
  virtual void onRoomPropertiesUpdate(const Properties& /*changed*/) {}
  virtual void onPlayerPropertiesUpdate(const RoomPlayer& /*target*/, const Properties& /*changed*/) {}
  virtual void onNetObjectCreated(const NetObject&) {}
  virtual void onNetObjectRemoved(const NetObject&) {}
  virtual void onNetObjectStream(const NetObject&) {}
  virtual void onSceneLoadRequested(const std::string& /*scene*/) {}
  // An operation that has no failure callback of its own was refused by the server.
  virtual void onOperationRefused(RoomsError, const std::string& /*message*/) {}
};

// Operations return false when the client is not in a state to send them (nothing is sent then);
// true means the request went out, and its outcome arrives through the listener.
class RoomsService {
 public:
  virtual ~RoomsService() = default;

  virtual void addListener(RoomsListener* listener) = 0;
  virtual void removeListener(RoomsListener* listener) = 0;

  // Connects to the configured server; an empty version takes the configured one.
  virtual bool connect(std::string_view appVersion) = 0;
  virtual void disconnect() = 0;
  virtual bool isConnected() const = 0;  // connected to master (in a lobby or a room or neither)
  virtual ClientState state() const = 0;
  virtual std::string serverAddress() const = 0;
  virtual int playersOnline() const = 0;  // players connected to the server with this app version

  virtual void setNickName(std::string_view nickName) = 0;
  virtual const std::string& nickName() const = 0;

  virtual bool joinLobby() = 0;
  virtual bool inLobby() const = 0;
  virtual const std::vector<RoomInfo>& roomList() const = 0;

  virtual bool createRoom(std::string_view name, const RoomOptions& options) = 0;
  virtual bool joinRoom(std::string_view name) = 0;
  virtual bool joinOrCreateRoom(std::string_view name, const RoomOptions& options) = 0;
  virtual bool leaveRoom() = 0;
  virtual bool inRoom() const = 0;
  virtual const RoomState* currentRoom() const = 0;  // null when not in a room

  virtual bool setRoomProperties(const Properties& changes) = 0;
  virtual bool setRoomOpen(bool open) = 0;
  virtual bool setRoomVisible(bool visible) = 0;
  virtual bool setPlayerProperties(int actorNumber, const Properties& changes) = 0;

  // Players in room-number order; the local player is among them.
  virtual const std::vector<RoomPlayer>& playerList() const = 0;
  virtual const RoomPlayer* localPlayer() const = 0;
  virtual const RoomPlayer* findPlayer(int actorNumber) const = 0;
  virtual bool isMasterClient() const = 0;
  virtual bool closeConnection(int actorNumber) = 0;  // master only; the server removes that player

  // Returns a request number (0 when nothing was sent); the created object carries it.
  virtual std::uint32_t createNetObject(std::string_view templateName, const NetVec3& position,
                                        const NetQuat& rotation) = 0;
  virtual bool removeNetObject(int id) = 0;
  // Owner only. The latest values are sent at the configured send rate.
  virtual bool writeStream(int id, const StreamValues& values) = 0;
  virtual const NetObject* findNetObject(int id) const = 0;
  virtual std::vector<const NetObject*> netObjects() const = 0;  // in id order

  // Clients that sync scenes follow the master's scene loads; a client joining a room with a
  // synced scene is asked to load it.
  virtual void setAutomaticallySyncScene(bool enabled) = 0;
  virtual bool automaticallySyncScene() const = 0;
  // Asks this client's listeners to load the scene and, on the master, the other members too.
  virtual void loadScene(std::string_view scene) = 0;
};

}  // namespace tb
