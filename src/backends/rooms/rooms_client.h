#pragma once
// The rooms service over ENet. All state lives on the main thread: requests are encoded here and
// queued to the network thread; server messages come back through the MainThreadQueue and are
// applied between frames, so the game reads a consistent room at any time without locks.
#include <memory>
#include <optional>

#include "backends/rooms/client_link.h"
#include "backends/rooms/listener_set.h"
#include "backends/rooms/rooms_client_config.h"
#include "platform/core/main_thread_queue.h"
#include "platform/services/guarded_poster.h"
#include "platform/services/rooms_service.h"

namespace tb::rooms {

class RoomsClient : public RoomsService {
 public:
  RoomsClient(RoomsClientConfig config, MainThreadQueue& mainThread);
  ~RoomsClient() override;
  RoomsClient(const RoomsClient&) = delete;
  RoomsClient& operator=(const RoomsClient&) = delete;

  void addListener(RoomsListener* listener) override { listeners_.add(listener); }
  void removeListener(RoomsListener* listener) override { listeners_.remove(listener); }

  bool connect(std::string_view appVersion) override;
  void disconnect() override;
  bool isConnected() const override;
  ClientState state() const override { return state_; }
  std::string serverAddress() const override;
  int playersOnline() const override { return playersOnline_; }

  void setNickName(std::string_view nickName) override;
  const std::string& nickName() const override { return nickName_; }

  bool joinLobby() override;
  bool inLobby() const override { return inLobby_; }
  // Rebuilt when a list update is complete and emptied on entering a room, so copy what has to
  // outlive the next update.
  const std::vector<RoomInfo>& roomList() const override { return roomList_; }

  bool createRoom(std::string_view name, const RoomOptions& options) override;
  bool joinRoom(std::string_view name) override;
  bool joinOrCreateRoom(std::string_view name, const RoomOptions& options) override;
  bool leaveRoom() override;
  bool inRoom() const override { return state_ == ClientState::Joined; }
  // Null while a room is still staging or being left, even though room_ is filled then. The
  // pointer leads to a member that takeRoom resets, so it must not be kept between frames.
  const RoomState* currentRoom() const override { return inRoom() ? &room_ : nullptr; }

  bool setRoomProperties(const Properties& changes) override;
  bool setRoomOpen(bool open) override;
  bool setRoomVisible(bool visible) override;
  bool setPlayerProperties(int actorNumber, const Properties& changes) override;

  const std::vector<RoomPlayer>& playerList() const override { return players_; }
  const RoomPlayer* localPlayer() const override { return findPlayer(localActor_); }
  const RoomPlayer* findPlayer(int actorNumber) const override;
  // Without the inRoom() test this could already be true while the room is staging, or still true
  // while it is being left.
  bool isMasterClient() const override { return inRoom() && room_.masterActorNumber == localActor_; }
  bool closeConnection(int actorNumber) override;

  std::uint32_t createNetObject(std::string_view templateName, const NetVec3& position,
                                const NetQuat& rotation) override;
  bool removeNetObject(int id) override;
  bool writeStream(int id, const StreamValues& values) override;
  const NetObject* findNetObject(int id) const override;
  std::vector<const NetObject*> netObjects() const override;

  // Takes effect at the next onRoomReady or onSceneLoaded; turning it on inside a room does not
  // request the scene already set there.
  void setAutomaticallySyncScene(bool enabled) override { syncScene_ = enabled; }
  bool automaticallySyncScene() const override { return syncScene_; }
  void loadScene(std::string_view scene) override;

 private:
  // Requests (rooms_client.cpp).
  bool send(const ClientMessage& message);
  bool canRequestRoom() const;
  bool enterRequest(const ClientMessage& message);
  using SentValues = std::map<std::string, PropertyValue, std::less<>>;
  Properties unsentChanges(const Properties& current, SentValues& sent, const Properties& changes);
  void post(std::function<void()> task);

  // Server events (rooms_client_events.cpp).
  void onLinkEvent(std::uint64_t epoch, LinkEvent& event);
  void apply(ServerMessage& message);
  void onWelcome(const msg::Welcome& m);
  void onError(const msg::Error& m);
  void onRoomList(msg::RoomList& m);
  void onRoomJoined(msg::RoomJoined& m);
  void onRoomReady();
  void onJoinFailed(const msg::RoomJoinFailed& m);
  void onLeftRoom(const msg::LeftRoom& m);
  void onPlayerJoined(msg::PlayerJoined& m);
  void onPlayerLeft(const msg::PlayerLeft& m);
  void onMasterChanged(const msg::MasterChanged& m);
  void onRoomPropertiesChanged(const msg::RoomPropertiesChanged& m);
  void onPlayerPropertiesChanged(const msg::PlayerPropertiesChanged& m);
  void onObjectCreated(msg::ObjectCreated& m);
  void onObjectRemoved(const msg::ObjectRemoved& m);
  void onStreams(const msg::StreamRelay& m);
  void onSceneLoaded(const msg::SceneLoaded& m);
  void onRedirect(const msg::Redirect& m);
  void failPendingEnter(RoomsError code, const std::string& message);
  Bytes encodeHello(const std::string& appVersion);
  void onLinkDown(DisconnectCause cause);

  // What leaving a room leaves behind for the listeners to hear about.
  struct Departure {
    std::vector<NetObject> objects;
    bool wasInRoom = false;
  };
  // Call it before changing state_, which it reads to fill wasInRoom.
  Departure takeRoom();  // forgets the room at once
  void announce(const Departure& gone);
  RoomPlayer* player(int actor);

  RoomsClientConfig config_;  // host and port: the server talked to now
  std::string homeHost_;      // where connect() goes: a redirect lasts until the next connect
  std::uint16_t homePort_;
  GuardedPoster poster_;  // before link_: the link's thread posts through it
  ClientLink link_;
  std::unique_ptr<EnetTransport> transport_;
  ListenerSet listeners_;

  ClientState state_ = ClientState::Disconnected;
  std::uint64_t epoch_ = 0;  // events of an older connection are ignored
  std::string nickName_;
  std::string helloNickName_;
  Bytes hello_;  // said again to the server a redirect sends us to
  // The protocol this connection speaks: the newest first, the oldest still spoken once a
  // server refused the newest (a server not upgraded yet).
  int helloVersion_ = wire::kProtocolVersion;
  std::string helloAppVersion_;
  bool helloRefused_ = false;
  // The room request under way, asked again of the server that holds the room; one redirect
  // per request, so two servers with stale views cannot bounce a client between them.
  std::optional<ClientMessage> pendingEnter_;
  bool redirecting_ = false;
  bool redirected_ = false;
  bool returningHome_ = false;  // the server we were sent to could not be reached
  int playersOnline_ = 0;
  bool syncScene_ = false;
  std::uint32_t nextRequest_ = 0;

  bool inLobby_ = false;
  // Lobby rooms by name, kept up to date by additions and removals; roomList_ is the sorted copy
  // shown to the game.
  std::map<std::string, msg::ListedRoom, std::less<>> listed_;
  std::vector<RoomInfo> roomList_;

  bool staging_ = false;  // between RoomJoined and RoomReady
  // Remembered from RoomJoined until onRoomReady, which calls onCreatedRoom only when it is set.
  bool created_ = false;
  // Compared with the number in each StreamRelay to tell this room's streams from an earlier
  // room's; 0 once the room is gone.
  std::uint64_t roomOrder_ = 0;
  RoomState room_;
  int localActor_ = 0;
  // Sorted by actorNumber, whatever order the players arrive in.
  std::vector<RoomPlayer> players_;
  std::map<int, NetObject> objects_;
  // What this client last sent, so repeating an unchanged value costs nothing.
  SentValues sentRoom_;
  std::map<int, SentValues> sentPlayers_;
  // Empty means nothing was sent in this room yet, which differs from having sent false. Like the
  // maps above, it is cleared on entering and leaving a room, since values sent to one room say
  // nothing about the next.
  std::optional<bool> sentOpen_;
  std::optional<bool> sentVisible_;
};

}  // namespace tb::rooms
