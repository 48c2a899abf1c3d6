// Creating, joining and leaving rooms, and what every member hears about it.
#include <algorithm>

#include "server/rooms/protocol/codec.h"
#include "server/rooms/server_logic.h"

namespace tb::rooms {

// On false the refusal has already gone out, so the caller just returns.
bool ServerLogic::requireRoom(Session& s, MessageType request) {
  if (s.room) return true;
  refuse(s, request, RoomsError::NotInRoom, "not in a room");
  return false;
}

// The count is relaxed because it orders no other memory. Returning void lets callers write
// `return joinFailed(...)`.
void ServerLogic::joinFailed(Session& s, MessageType request, RoomsError code, const std::string& text) {
  counters_.refused.fetch_add(1, std::memory_order_relaxed);
  msg::RoomJoinFailed f;
  f.request = request;
  f.code = code;
  f.message = text;
  sendTo(s.peer, f);
}

// `request` is carried along so that a failure names the message that asked, CreateRoom or
// JoinOrCreateRoom.
void ServerLogic::createRoom(Session& s, MessageType request, const std::string& name, const RoomOptions& options) {
  if (s.room) return joinFailed(s, request, RoomsError::AlreadyInRoom, "already in a room");
  if (s.pending) return joinFailed(s, request, RoomsError::AlreadyInRoom, "a room request is under way");
  if (name.empty()) return joinFailed(s, request, RoomsError::InvalidArgument, "a room needs a name");
  AppSpace& app = *s.app;
  // A name listed in claiming_ is taken too, even though app.rooms holds no such room yet.
  if (app.rooms.count(name) || claiming_.count({app.version, name}))
    return joinFailed(s, request, RoomsError::RoomExists, "a room of that name exists");
  if (roomCount_ >= config_.maxRooms) return joinFailed(s, request, RoomsError::TooManyRooms, "the server is full");
  if (Room::countAfter({}, options.customProperties) > static_cast<std::size_t>(config_.maxRoomProperties))
    return joinFailed(s, request, RoomsError::TooManyProperties, "too many room properties");
  // In a fleet the name must be free on every server first; the room opens once it is ours.
  if (directory_ && request == MessageType::CreateRoom && sendToLighterServer(s)) return;
  // With a directory no order number is drawn here; nextOrder advances below only when the room
  // opens at once.
  if (directory_) return claimName(s, request, name, options);
  openRoom(s, name, options, app.nextOrder++);
}

void ServerLogic::openRoom(Session& s, const std::string& name, const RoomOptions& options, std::uint64_t order) {
  AppSpace& app = *s.app;
  // Zero or less means the server's cap, and a larger wish is cut to it: with a cap of 20, 0 and
  // 50 both give 20, while 4 stays 4.
  int maxPlayers =
      options.maxPlayers <= 0 ? config_.maxPlayersPerRoom : std::min(options.maxPlayers, config_.maxPlayersPerRoom);
  auto room = std::make_unique<Room>(name, order, options, maxPlayers);
  // Rooms take the flush phases in turn: with 4 slots they get 0, 1, 2, 3, then 0 again.
  // flushSlots_ must not be empty, or the modulo divides by zero.
  room->setFlushPhase(nextPhase_);
  nextPhase_ = (nextPhase_ + 1) % static_cast<int>(flushSlots_.size());
  // The reference outlives the move because only the pointer moves, not the Room. The name must be
  // free by now: emplace would not replace an existing entry.
  Room& r = *room;
  app.rooms.emplace(name, std::move(room));
  ++roomCount_;
  counters_.rooms = roomCount_;
  enterRoom(s, r, true);
}

void ServerLogic::joinRoom(Session& s, MessageType request, const std::string& name) {
  if (s.room) return joinFailed(s, request, RoomsError::AlreadyInRoom, "already in a room");
  if (s.pending) return joinFailed(s, request, RoomsError::AlreadyInRoom, "a room request is under way");
  auto it = s.app->rooms.find(name);
  // A miss is final only without a directory; with one, the request is handed on instead of
  // refused.
  if (it == s.app->rooms.end()) {
    if (directory_ && waitForClaim(s, request, name)) return;
    if (directory_) return findElsewhere(s, request, name);
    return joinFailed(s, request, RoomsError::RoomNotFound, "no room of that name");
  }
  Room& room = *it->second;
  if (!room.open()) return joinFailed(s, request, RoomsError::RoomClosed, "the room is closed");
  if (room.full()) return joinFailed(s, request, RoomsError::RoomFull, "the room is full");
  enterRoom(s, room, false);
}

// An existing room that is closed or full fails the request; no second room is made. Since the
// request type is not CreateRoom, createRoom skips sendToLighterServer.
void ServerLogic::joinOrCreateRoom(Session& s, msg::JoinOrCreateRoom& m) {
  if (s.app->rooms.count(m.name) || claiming_.count({s.app->version, m.name}))
    joinRoom(s, MessageType::JoinOrCreateRoom, m.name);
  else
    createRoom(s, MessageType::JoinOrCreateRoom, m.name, m.options);
}

void ServerLogic::enterRoom(Session& s, Room& room, bool created) {
  // Saved before leaveLobby, because leaveRoom uses it to decide whether the session returns to
  // the lobby.
  s.lobbyBeforeRoom = s.inLobby;
  if (s.inLobby) leaveLobby(s);
  Member& me = room.add(s.peer, s.nickName);
  // A plain pointer into app.rooms, which owns the room; leaveRoom clears it before the room can
  // be deleted.
  s.room = &room;
  s.actor = me.actor;

  // The joiner gets the whole room, then its players and objects, then the end mark.
  msg::RoomJoined joined;
  joined.created = created;
  joined.localActor = me.actor;
  joined.roomOrder = room.order();
  joined.room = room.state();
  sendTo(s.peer, joined);
  // The joiner was added above, so its own entry is in this list as well.
  for (const Member& m : room.members()) {
    msg::PlayerJoined p;
    p.actor = m.actor;
    p.nickName = m.nickName;
    p.properties = m.properties;
    sendTo(s.peer, p);
  }
  for (const auto& [id, o] : room.objects()) {
    msg::ObjectCreated c;
    c.id = id;
    c.templateName = o.templateName;
    c.owner = o.owner;
    c.position = o.position;
    c.rotation = o.rotation;
    c.request = o.request;
    c.stream = o.stream;
    sendTo(s.peer, c);
  }
  sendTo(s.peer, msg::RoomReady{});

  msg::PlayerJoined entered;
  entered.actor = me.actor;
  entered.nickName = me.nickName;
  sendToRoom(room, entered, me.actor);
  roomChanged(*s.app, room);
}

// The session must be in a room, as s.room is dereferenced unchecked. Without tellLeaver there is
// neither an answer nor a return to the lobby.
void ServerLogic::leaveRoom(Session& s, bool tellLeaver) {
  Room& room = *s.room;
  // The actor is copied before the session is cleared, since the removals below still need it.
  const int actor = s.actor;
  s.room = nullptr;
  s.actor = 0;

  // The leaver's objects go first, so nobody holds an object whose owner is unknown.
  removeObjectsOf(room, actor);
  const bool masterChanged = room.remove(actor);
  if (!room.empty()) {
    sendToRoom(room, msg::PlayerLeft{actor});
    // Sent after PlayerLeft, so members know the old master is gone before they hear of the new
    // one.
    if (masterChanged) sendToRoom(room, msg::MasterChanged{room.master()});
  }
  AppSpace& app = *s.app;
  // deleteRoom destroys the room, so nothing after this may touch `room`.
  if (room.empty())
    deleteRoom(app, room);
  else
    roomChanged(app, room);

  if (!tellLeaver) return;
  msg::LeftRoom left;
  left.inLobby = s.lobbyBeforeRoom;
  sendTo(s.peer, left);
  if (s.lobbyBeforeRoom) joinLobby(s);
}

// Everything needed from the room is read before the erase. The name is copied because the later
// steps use it when the room no longer exists.
void ServerLogic::deleteRoom(AppSpace& app, Room& room) {
  unqueueFlush(room);
  const std::string name = room.name();
  // A deleted room must not stay listed as changed; only a listed one is reported as removed.
  app.changedRooms.erase(name);
  if (room.listed()) app.removedRooms.insert(name);
  app.rooms.erase(name);  // `room` is gone from here on
  if (directory_) directory_->release(app.version, name);
  --roomCount_;
  counters_.rooms = roomCount_;
}

}  // namespace tb::rooms
