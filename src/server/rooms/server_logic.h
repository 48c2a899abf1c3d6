#pragma once
// The service logic of the rooms server. It runs entirely on the transport's network thread, so
// no request ever races another: a room's last seat goes to whichever join arrives first.
#include <atomic>
#include <map>
#include <memory>
#include <set>
#include <unordered_map>
#include <unordered_set>

#include "server/rooms/address_limits.h"
#include "server/rooms/directory/room_directory.h"
#include "server/rooms/latency_histogram.h"
#include "server/rooms/net/enet_transport.h"
#include "server/rooms/protocol/disconnect_reason.h"
#include "server/rooms/room.h"
#include "server/rooms/rooms_server_config.h"
#include "server/rooms/token_bucket.h"

namespace tb::rooms {

struct AppSpace;

struct Session {
  PeerId peer = 0;
  std::string address;
  AddressState* from = nullptr;
  Clock::time_point connectedAt{};
  bool ready = false;  // said hello
  int protocol = 0;
  std::string nickName;
  AppSpace* app = nullptr;
  bool inLobby = false;
  bool lobbyBeforeRoom = false;  // goes back to the lobby on leaving its room
  Room* room = nullptr;
  int actor = 0;
  std::uint64_t pending = 0;  // a room request waiting for the directory
  TokenBucket bucket;
  int badMessages = 0;
};

// Clients of one application version: they share rooms and a lobby, and see nobody else.
struct AppSpace {
  std::string version;
  std::map<std::string, std::unique_ptr<Room>, std::less<>> rooms;
  std::unordered_set<PeerId> lobby;
  std::set<std::string> changedRooms;  // to announce at the next lobby update
  std::set<std::string> removedRooms;  // deleted while listed: announced as removed
  int players = 0;
  int announcedPlayers = 0;  // with the other servers' players, when in a fleet
  std::uint64_t nextOrder = 1;
  // Rooms of the other servers of the fleet as this server's lobby last listed them, and their
  // players.
  std::map<std::string, Bytes> remoteListed;
  int remotePlayers = 0;
};

struct ServerCounters {
  std::atomic<int> connections{0};
  std::atomic<int> rooms{0};
  std::atomic<std::uint64_t> messagesIn{0};
  std::atomic<std::uint64_t> rateLimited{0};  // messages refused by a budget
  std::atomic<std::uint64_t> connectsRefused{0};
  std::atomic<std::uint64_t> messagesOut{0};
  std::atomic<std::uint64_t> bytesIn{0};
  std::atomic<std::uint64_t> bytesOut{0};
  std::atomic<std::uint64_t> refused{0};  // error replies sent
  std::atomic<std::uint64_t> dropped{0};  // connections closed for misbehaving
  std::atomic<double> cpuSeconds{0.0};    // of the network thread
  // Where a message's time goes on the server: from when it may have reached the socket to its
  // decoding; a stream value's wait for its room's relay; from a relay's encoding to the socket.
  LatencyHistogram decodeWait;
  LatencyHistogram batchingWait;
  LatencyHistogram encodeToFlush;
};

class ServerLogic : public TransportHandler {
 public:
  ServerLogic(const RoomsServerConfig& config, ServerCounters& counters);
  void attach(EnetTransport& transport) { transport_ = &transport; }
  // In a fleet: rooms are claimed and found through the shared directory. Before the transport
  // starts.
  void attachDirectory(RoomDirectory& directory) { directory_ = &directory; }

  void onConnected(PeerId peer, const std::string& address) override;
  void onMessage(PeerId peer, std::uint8_t channel, std::span<const std::uint8_t> bytes) override;
  void onDisconnected(PeerId peer, std::uint32_t reason, bool wasConnected) override;
  std::chrono::milliseconds onTick(Clock::time_point now) override;
  void onFlushed(Clock::time_point now) override;

 private:
  // Connection lifecycle (server_logic.cpp).
  void dispatch(Session& s, ClientMessage& message);
  bool saidHello(Session& s);
  void hello(Session& s, msg::Hello& m);
  void rejectMalformed(Session& s, std::span<const std::uint8_t> bytes, const std::string& why);
  void refuse(Session& s, MessageType request, RoomsError code, const std::string& text);
  void close(Session& s, DisconnectReason reason);
  void removeSession(PeerId peer);
  void checkHandshakes(Clock::time_point now);
  bool withinBudget(Session& s, Clock::time_point now);
  // Lines about misbehaving clients: few per address, few in all, however many misbehave.
  void logAbout(AddressState& address, const std::string& line, Clock::time_point now);
  void sampleCpu();

  // Rooms and membership (server_rooms.cpp).
  void createRoom(Session& s, MessageType request, const std::string& name, const RoomOptions& options);
  void openRoom(Session& s, const std::string& name, const RoomOptions& options, std::uint64_t order);
  void joinRoom(Session& s, MessageType request, const std::string& name);
  void joinOrCreateRoom(Session& s, msg::JoinOrCreateRoom& m);
  void enterRoom(Session& s, Room& room, bool created);
  void leaveRoom(Session& s, bool tellLeaver);
  void deleteRoom(AppSpace& app, Room& room);
  void joinFailed(Session& s, MessageType request, RoomsError code, const std::string& text);
  bool requireRoom(Session& s, MessageType request);

  // Properties, flags, nicknames, kicks and scenes (server_properties.cpp).
  void setRoomProperties(Session& s, const msg::SetRoomProperties& m);
  void setRoomFlags(Session& s, const msg::SetRoomFlags& m);
  void setPlayerProperties(Session& s, const msg::SetPlayerProperties& m);
  void setNickName(Session& s, const msg::SetNickName& m);
  void closeConnection(Session& s, const msg::CloseConnection& m);
  void loadScene(Session& s, const msg::LoadScene& m);

  // Networked objects and streams (server_objects.cpp).
  void createObject(Session& s, const msg::CreateObject& m);
  void removeObject(Session& s, const msg::RemoveObject& m);
  void writeStreams(Session& s, std::span<const StreamEntryView> entries, Clock::time_point now);
  void removeObjectsOf(Room& room, int actor);
  void queueFlush(Room& room);
  void unqueueFlush(Room& room);
  void flushDueRooms(Clock::time_point now);
  Clock::time_point nextFlushDue() const;
  void flushRoom(Room& room, Clock::time_point now);
  void sendRelay(std::span<const PeerId> to, const Room& room, std::span<const StreamEntryView> entries);

  // Lobby (server_lobby.cpp).
  void joinLobby(Session& s);
  void leaveLobby(Session& s);
  void sendRoomList(Session& s);
  void roomChanged(AppSpace& app, Room& room);
  void flushLobbies();
  void sendListParts(const std::vector<PeerId>& to, bool reset, int playersOnline, const std::vector<Bytes>& entries);

  // The fleet's shared directory (server_fleet.cpp).
  void claimName(Session& s, MessageType request, const std::string& name, const RoomOptions& options);
  bool sendToLighterServer(Session& s);
  void findElsewhere(Session& s, MessageType request, const std::string& name);
  bool waitForClaim(Session& s, MessageType request, const std::string& name);
  void onDirectoryAnswers();
  void onClaimed(const DirectoryAnswer& a);
  void onFound(const DirectoryAnswer& a);
  void sendElsewhere(Session& s, MessageType request, const DirectoryAnswer& a, RoomsError otherwise);
  void collectRemote(AppSpace& app, std::vector<Bytes>& entries);
  int online(const AppSpace& app) const { return app.players + app.remotePlayers; }

  // Sending.
  void sendTo(PeerId peer, const ServerMessage& message);
  void sendToRoom(const Room& room, const ServerMessage& message, int exceptActor = 0);
  void sendBytes(std::span<const PeerId> peers, std::uint8_t channel, std::span<const std::uint8_t> bytes);

  AppSpace& appFor(const std::string& version);
  Session* session(PeerId peer);
  Session* sessionOf(const Member& member) { return session(member.peer); }

  const RoomsServerConfig& config_;
  ServerCounters& counters_;
  EnetTransport* transport_ = nullptr;
  RoomDirectory* directory_ = nullptr;
  struct PendingEnter {
    PeerId peer = 0;
    MessageType request = MessageType::JoinRoom;
    std::string app;
    std::string name;
    RoomOptions options;
  };
  std::map<std::uint64_t, PendingEnter> pending_;  // by token
  std::uint64_t nextToken_ = 0;
  // Names being claimed by this server, and who asked to join them meanwhile.
  std::map<std::pair<std::string, std::string>, std::vector<std::pair<PeerId, MessageType>>> claiming_;
  std::unordered_map<PeerId, Session> sessions_;
  std::map<std::string, AppSpace, std::less<>> apps_;
  // Rooms with streams to relay, by flush phase: one slot per millisecond of the interval.
  static constexpr auto kFlushSlot = std::chrono::milliseconds(1);
  std::vector<std::vector<Room*>> flushSlots_;
  Clock::time_point flushEpoch_{};
  std::int64_t nextSlot_ = 0;  // counted from the epoch
  int nextPhase_ = 0;
  AddressLimits addresses_;
  TokenBucket logBudget_;
  int linesHeldBack_ = 0;
  int roomCount_ = 0;

  // Scratch kept between messages, so the hot paths allocate nothing once warmed up.
  std::vector<StreamEntryView> incoming_;
  std::vector<StreamEntryView> relayed_;
  std::vector<int> owners_;
  std::vector<StreamEntryView> others_;
  std::vector<PeerId> peers_;
  Bytes encoded_;
  std::vector<Clock::time_point> flushedRooms_;  // relay starts waiting for the socket flush
  Clock::time_point nextLobbyFlush_{};
  Clock::time_point nextHousekeeping_{};
  Clock::time_point nextSweep_{};
};

}  // namespace tb::rooms
