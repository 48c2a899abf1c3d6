// Server events applied to the client's view, on the main thread, and the callbacks they make.
// The view changes only here: a write becomes visible when the server echoes it, so every
// client holds the same values in the same order.
#include <algorithm>

#include "backends/rooms/rooms_client.h"
#include "platform/core/log.h"
#include "server/rooms/protocol/codec.h"
#include "server/rooms/protocol/overloaded.h"

namespace tb::rooms {

// Events carry the epoch of the link that produced them. Reopening or losing a link increases
// epoch_, so whatever an earlier link left in the queue no longer matches and is dropped, as is
// anything that arrives once the state is Disconnected.
void RoomsClient::onLinkEvent(std::uint64_t epoch, LinkEvent& event) {
  if (epoch != epoch_ || state_ == ClientState::Disconnected) return;
  if (auto* down = std::get_if<LinkDisconnected>(&event)) {
    onLinkDown(down->cause);
    return;
  }
  apply(std::get<ServerMessage>(event));
}

// Handlers take the message by non-const reference because several move strings, rooms or
// properties out of it; treat it as consumed afterwards. Stats, room flags and nickname changes
// update the view without a callback, so the game notices them at its next read.
void RoomsClient::apply(ServerMessage& message) {
  std::visit(Overloaded{
                 [&](msg::Welcome& m) { onWelcome(m); },
                 [&](msg::Error& m) { onError(m); },
                 [&](msg::RoomList& m) { onRoomList(m); },
                 [&](msg::Stats& m) { playersOnline_ = m.playersOnline; },
                 [&](msg::RoomJoined& m) { onRoomJoined(m); },
                 [&](msg::RoomJoinFailed& m) { onJoinFailed(m); },
                 [&](msg::RoomReady&) { onRoomReady(); },
                 [&](msg::LeftRoom& m) { onLeftRoom(m); },
                 [&](msg::PlayerJoined& m) { onPlayerJoined(m); },
                 [&](msg::PlayerLeft& m) { onPlayerLeft(m); },
                 [&](msg::MasterChanged& m) { onMasterChanged(m); },
                 [&](msg::RoomPropertiesChanged& m) { onRoomPropertiesChanged(m); },
                 [&](msg::RoomFlagsChanged& m) {
                   room_.isOpen = m.open;
                   room_.isVisible = m.visible;
                 },
                 [&](msg::PlayerPropertiesChanged& m) { onPlayerPropertiesChanged(m); },
                 [&](msg::NickNameChanged& m) {
                   if (RoomPlayer* p = player(m.actor)) p->nickName = m.nickName;
                 },
                 [&](msg::ObjectCreated& m) { onObjectCreated(m); },
                 [&](msg::ObjectRemoved& m) { onObjectRemoved(m); },
                 [&](msg::StreamRelay& m) { onStreams(m); },
                 [&](msg::SceneLoaded& m) { onSceneLoaded(m); },
                 [&](msg::Redirect& m) { onRedirect(m); },
             },
             message);
}

// Tells three arrivals apart. During a redirect or the way home state_ stays Joining, so only a
// first connect, in state Connecting, reaches the bottom and fires onConnectedToMaster.
void RoomsClient::onWelcome(const msg::Welcome& m) {
  if (returningHome_ && state_ == ClientState::Joining && pendingEnter_) {
    // Back where we started; the request failed, the connection did not.
    returningHome_ = false;
    playersOnline_ = m.playersOnline;
    // hello_ is replayed unchanged on every reopening for a move, so a nickname that differs from
    // helloNickName_ has to follow as its own message.
    if (nickName_ != helloNickName_) send(msg::SetNickName{nickName_});
    if (inLobby_) send(msg::JoinLobby{});
    failPendingEnter(RoomsError::RoomNotFound, "the room's server cannot be reached");
    return;
  }
  if (redirecting_ && state_ == ClientState::Joining && pendingEnter_) {
    // Arrived where the room lives: back into the lobby when we were in one (leaving the room
    // returns there), then the same request again. The game saw none of the move.
    redirecting_ = false;
    playersOnline_ = m.playersOnline;
    if (nickName_ != helloNickName_) send(msg::SetNickName{nickName_});
    if (inLobby_) send(msg::JoinLobby{});
    // pendingEnter_ stays set after this send; onRoomReady or onJoinFailed clears it. A failure on
    // the new server can therefore still be reported for the right kind of request.
    send(*pendingEnter_);
    return;
  }
  if (state_ != ClientState::Connecting) return;
  state_ = ClientState::ConnectedToMaster;
  playersOnline_ = m.playersOnline;
  if (nickName_ != helloNickName_) send(msg::SetNickName{nickName_});  // renamed while connecting
  log("rooms: connected to " + serverAddress());
  listeners_.each([](RoomsListener& l) { l.onConnectedToMaster(); });
}

void RoomsClient::onError(const msg::Error& m) {
  // A refused hello is only noted here, without telling the listeners; onLinkDown does the retry.
  // Once helloVersion_ is the oldest version this test fails, and a further refusal is logged and
  // passed on like any other error.
  if (state_ == ClientState::Connecting && m.request == MessageType::Hello &&
      helloVersion_ > wire::kOldestProtocolVersion) {
    helloRefused_ = true;  // the disconnect that follows is answered by saying the older hello
    return;
  }
  // Streams of an object removed a moment ago are refused routinely; not worth a callback.
  if (m.request == MessageType::StreamWrite) return;
  log(std::string("rooms: ") + messageTypeName(m.request) + " refused: " + m.message);
  listeners_.each([&](RoomsListener& l) { l.onOperationRefused(m.code, m.message); });
}

// Merges room changes into listed_ and publishes roomList_ once the batch is complete. With three
// messages whose `more` is true, true, false, listed_ grows with each, but roomList_ and the
// callbacks change only on the third.
void RoomsClient::onRoomList(msg::RoomList& m) {
  playersOnline_ = m.playersOnline;
  if (m.reset) listed_.clear();
  for (auto& r : m.rooms) {
    if (r.removed)
      listed_.erase(r.name);
    else
      listed_.insert_or_assign(r.name, std::move(r));
  }
  if (m.more) return;

  // listed_ iterates by name, while the game gets rooms by their `order` value. The pointers stay
  // valid because listed_ isn't modified before the loop below has copied from them.
  std::vector<const msg::ListedRoom*> ordered;
  for (const auto& [name, r] : listed_) ordered.push_back(&r);
  std::sort(ordered.begin(), ordered.end(), [](auto* a, auto* b) { return a->order < b->order; });
  roomList_.clear();
  for (const auto* r : ordered)
    roomList_.push_back(RoomInfo{r->name, r->open, r->playerCount, r->maxPlayers, r->properties});

  // Must be read before inLobby_ is set. A client already in the lobby gets onRoomListUpdate
  // alone, and one in state Joining keeps that state, so a list arriving mid-request does not
  // disturb it.
  const bool entered = !inLobby_;
  inLobby_ = true;
  if (state_ == ClientState::ConnectedToMaster) state_ = ClientState::JoinedLobby;
  if (entered) listeners_.each([](RoomsListener& l) { l.onJoinedLobby(); });
  listeners_.each([&](RoomsListener& l) { l.onRoomListUpdate(roomList_); });
}

// Starts staging: state_ is left alone, so inRoom() stays false while players and objects arrive
// silently, until onRoomReady. The room and localActor_ must be stored first, since onPlayerJoined
// and onObjectCreated compare against them to set isLocal, isMasterClient and isMine.
void RoomsClient::onRoomJoined(msg::RoomJoined& m) {
  staging_ = true;
  created_ = m.created;
  roomOrder_ = m.roomOrder;
  room_ = std::move(m.room);
  localActor_ = m.localActor;
  players_.clear();
  objects_.clear();
  sentRoom_.clear();
  sentPlayers_.clear();
  sentOpen_.reset();
  sentVisible_.reset();
  inLobby_ = false;
  listed_.clear();
  roomList_.clear();
}

// Ends staging and reports the finished room. State, pending request and player count are settled
// before the first callback, so a listener in onCreatedRoom or onJoinedRoom already sees the full
// room.
void RoomsClient::onRoomReady() {
  if (!staging_) return;
  staging_ = false;
  pendingEnter_.reset();
  state_ = ClientState::Joined;
  room_.playerCount = static_cast<int>(players_.size());
  if (created_) listeners_.each([](RoomsListener& l) { l.onCreatedRoom(); });
  listeners_.each([](RoomsListener& l) { l.onJoinedRoom(); });
  if (syncScene_ && !room_.scene.empty()) {
    // The local copy gives each listener the same scene name even if an earlier callback changes
    // room_.
    const std::string scene = room_.scene;
    listeners_.each([&](RoomsListener& l) { l.onSceneLoadRequested(scene); });
  }
  // Callbacks may alter objects_, which could invalidate an iterator held across them. Walking a
  // list of ids and looking each one up again avoids that and skips objects that have gone.
  std::vector<int> ids;
  for (const auto& [id, o] : objects_) ids.push_back(id);
  for (int id : ids) {
    auto it = objects_.find(id);  // a callback may have left the room meanwhile
    if (it == objects_.end()) continue;
    const NetObject copy = it->second;
    listeners_.each([&](RoomsListener& l) { l.onNetObjectCreated(copy); });
  }
}

// Serves both the server's refusal and failPendingEnter. The state falls back to the lobby or
// master before the callbacks run. JoinOrCreateRoom failures are reported through
// onJoinRoomFailed, just like JoinRoom.
void RoomsClient::onJoinFailed(const msg::RoomJoinFailed& m) {
  if (state_ != ClientState::Joining) return;
  pendingEnter_.reset();
  state_ = inLobby_ ? ClientState::JoinedLobby : ClientState::ConnectedToMaster;
  log(std::string("rooms: ") + messageTypeName(m.request) + " failed: " + m.message);
  if (m.request == MessageType::CreateRoom)
    listeners_.each([&](RoomsListener& l) { l.onCreateRoomFailed(m.code, m.message); });
  else
    listeners_.each([&](RoomsListener& l) { l.onJoinRoomFailed(m.code, m.message); });
}

// Moves the objects out and resets the room fields, but leaves state_ and inLobby_ to the caller.
// Call it before changing state_, because wasInRoom is worked out from the old value.
RoomsClient::Departure RoomsClient::takeRoom() {
  Departure gone;
  gone.wasInRoom = state_ == ClientState::Joined || state_ == ClientState::Leaving || staging_;
  for (auto& [id, o] : objects_) gone.objects.push_back(std::move(o));
  objects_.clear();
  players_.clear();
  room_ = RoomState{};
  localActor_ = 0;
  roomOrder_ = 0;
  staging_ = false;
  sentRoom_.clear();
  sentPlayers_.clear();
  sentOpen_.reset();
  sentVisible_.reset();
  return gone;
}

// Runs after the caller has set the new state, so listeners find no current room and can rely only
// on the copies passed to them. Object removals come before onLeftRoom.
void RoomsClient::announce(const Departure& gone) {
  for (const NetObject& o : gone.objects) listeners_.each([&](RoomsListener& l) { l.onNetObjectRemoved(o); });
  if (gone.wasInRoom) listeners_.each([](RoomsListener& l) { l.onLeftRoom(); });
}

void RoomsClient::onLeftRoom(const msg::LeftRoom& m) {
  // Joined is accepted as well as Leaving, so the server can take the client out of a room without
  // a request to leave.
  if (state_ != ClientState::Leaving && state_ != ClientState::Joined) return;
  Departure gone = takeRoom();
  inLobby_ = m.inLobby;
  state_ = m.inLobby ? ClientState::JoinedLobby : ClientState::ConnectedToMaster;
  announce(gone);
}

// A lost link ends in one of three ways: a failed redirect goes home, a refused hello is retried
// in the oldest version, and anything else is a real disconnect that the listeners hear about.
void RoomsClient::onLinkDown(DisconnectCause cause) {
  if (redirecting_ && state_ == ClientState::Joining) {
    // The server holding the room is gone (the directory had not noticed yet): go home.
    log("rooms: " + serverAddress() + " cannot be reached, back to " + homeHost_ + ":" + std::to_string(homePort_));
    redirecting_ = false;
    // state_ remains Joining and the request stays pending; onWelcome from the home server then
    // fails it. If home is unreachable too, redirecting_ is already false and the next loss takes
    // the ordinary disconnect path.
    returningHome_ = true;
    config_.host = homeHost_;
    config_.port = homePort_;
    ++epoch_;
    link_.open(epoch_, hello_);
    return;
  }
  if (helloRefused_ && state_ == ClientState::Connecting) {
    helloRefused_ = false;
    helloVersion_ = wire::kOldestProtocolVersion;
    log("rooms: " + serverAddress() + " speaks an older protocol; saying hello in version " +
        std::to_string(helloVersion_));
    // The new bytes replace hello_, so a later redirect on this connection also speaks the older
    // version.
    hello_ = encodeHello(helloAppVersion_);
    ++epoch_;
    link_.open(epoch_, hello_);
    return;
  }
  returningHome_ = false;
  log(std::string("rooms: disconnected: ") + disconnectCauseName(cause));
  Departure gone = takeRoom();
  state_ = ClientState::Disconnected;
  inLobby_ = false;
  listed_.clear();
  roomList_.clear();
  // Increased before the callbacks, so events left over from the dead link stay ignored even if a
  // listener reconnects at once.
  ++epoch_;
  announce(gone);
  listeners_.each([&](RoomsListener& l) { l.onDisconnected(cause); });
}

void RoomsClient::onPlayerJoined(msg::PlayerJoined& m) {
  if (!staging_ && state_ != ClientState::Joined && state_ != ClientState::Leaving) return;
  // A repeated join for a known actor is ignored, which keeps actor numbers unique in players_.
  if (player(m.actor)) return;
  RoomPlayer p;
  p.actorNumber = m.actor;
  p.nickName = std::move(m.nickName);
  p.customProperties = std::move(m.properties);
  p.isLocal = m.actor == localActor_;
  p.isMasterClient = m.actor == room_.masterActorNumber;
  // Keeps players_ sorted by actor number: with 1, 3 and 7 present, actor 5 goes in front of 7.
  auto at = std::lower_bound(players_.begin(), players_.end(), p.actorNumber,
                             [](const RoomPlayer& a, int actor) { return a.actorNumber < actor; });
  at = players_.insert(at, std::move(p));
  room_.playerCount = static_cast<int>(players_.size());
  if (staging_) return;
  // A callback may change players_ and invalidate `at`, so listeners get a copy.
  const RoomPlayer copy = *at;
  listeners_.each([&](RoomsListener& l) { l.onPlayerEntered(copy); });
}

void RoomsClient::onPlayerLeft(const msg::PlayerLeft& m) {
  auto it =
      std::find_if(players_.begin(), players_.end(), [&](const RoomPlayer& p) { return p.actorNumber == m.actor; });
  if (it == players_.end()) return;
  const RoomPlayer gone = *it;
  players_.erase(it);
  // Forgets what was last sent for this actor, so the record does not outlive the player.
  sentPlayers_.erase(m.actor);
  room_.playerCount = static_cast<int>(players_.size());
  listeners_.each([&](RoomsListener& l) { l.onPlayerLeft(gone); });
}

// An actor not in players_ still becomes the recorded master, without a callback; if that player
// joins later, onPlayerJoined sets the flag from masterActorNumber.
void RoomsClient::onMasterChanged(const msg::MasterChanged& m) {
  if (!inRoom() && state_ != ClientState::Leaving) return;
  room_.masterActorNumber = m.actor;
  for (auto& p : players_) p.isMasterClient = p.actorNumber == m.actor;
  RoomPlayer* master = player(m.actor);
  if (!master) return;
  const RoomPlayer copy = *master;
  listeners_.each([&](RoomsListener& l) { l.onMasterClientSwitched(copy); });
}

void RoomsClient::onRoomPropertiesChanged(const msg::RoomPropertiesChanged& m) {
  if (!inRoom() && state_ != ClientState::Leaving) return;
  // A null value deletes its key: {a:1, b:2} with changes {a:null, c:3} becomes {b:2, c:3}.
  // Listeners receive the changes as sent, nulls included.
  for (const auto& [key, value] : m.changes) {
    if (isNull(value))
      room_.customProperties.erase(key);
    else
      room_.customProperties.insert_or_assign(key, value);
  }
  listeners_.each([&](RoomsListener& l) { l.onRoomPropertiesUpdate(m.changes); });
}

void RoomsClient::onPlayerPropertiesChanged(const msg::PlayerPropertiesChanged& m) {
  RoomPlayer* target = player(m.target);
  if (!target) return;
  for (const auto& [key, value] : m.changes) {
    if (isNull(value))
      target->customProperties.erase(key);
    else
      target->customProperties.insert_or_assign(key, value);
  }
  const RoomPlayer copy = *target;
  listeners_.each([&](RoomsListener& l) { l.onPlayerPropertiesUpdate(copy, m.changes); });
}

void RoomsClient::onObjectCreated(msg::ObjectCreated& m) {
  if (!staging_ && state_ != ClientState::Joined && state_ != ClientState::Leaving) return;
  NetObject o;
  o.id = m.id;
  o.templateName = std::move(m.templateName);
  o.ownerActorNumber = m.owner;
  o.position = m.position;
  o.rotation = m.rotation;
  o.isMine = m.owner == localActor_;
  // Request numbers are counted by each client, so another client's number could equal one of
  // ours; 0 marks objects that are not this client's.
  o.createRequest = o.isMine ? m.request : 0;
  // A stream that cannot be decoded leaves the values empty; the object is created all the same.
  if (!m.stream.empty()) o.stream = decodeStreamValues(m.stream).value_or(StreamValues{});
  auto [it, fresh] = objects_.insert_or_assign(o.id, std::move(o));
  if (staging_) return;
  const NetObject copy = it->second;
  listeners_.each([&](RoomsListener& l) { l.onNetObjectCreated(copy); });
}

void RoomsClient::onObjectRemoved(const msg::ObjectRemoved& m) {
  auto it = objects_.find(m.id);
  if (it == objects_.end()) return;
  // Taken out before the erase, which destroys the map entry the listeners still need to hear
  // about.
  const NetObject gone = std::move(it->second);
  objects_.erase(it);
  link_.dropStream(m.id);
  listeners_.each([&](RoomsListener& l) { l.onNetObjectRemoved(gone); });
}

void RoomsClient::onStreams(const msg::StreamRelay& m) {
  if (!inRoom() || m.roomOrder != roomOrder_) return;  // a late stream from a room left before
  for (const StreamEntry& e : m.entries) {
    auto it = objects_.find(e.id);
    // Looked up per entry because a callback for an earlier one may have removed objects. Relayed
    // values never overwrite an object this client owns, and an undecodable entry is skipped
    // without losing the rest.
    if (it == objects_.end() || it->second.isMine) continue;
    std::optional<StreamValues> values = decodeStreamValues(e.values);
    if (!values) continue;
    it->second.stream = std::move(*values);
    const NetObject copy = it->second;
    listeners_.each([&](RoomsListener& l) { l.onNetObjectStream(copy); });
  }
}

void RoomsClient::onSceneLoaded(const msg::SceneLoaded& m) {
  if (!inRoom()) return;
  // Recorded even when scene syncing is off, so the room's scene stays current; only the load
  // request depends on syncScene_.
  room_.scene = m.scene;
  if (!syncScene_) return;
  listeners_.each([&](RoomsListener& l) { l.onSceneLoadRequested(m.scene); });
}

void RoomsClient::onRedirect(const msg::Redirect& m) {
  if (state_ != ClientState::Joining || !pendingEnter_ || redirecting_) return;
  // For example, A sends the client to B and B names C: the request fails here, and the client
  // stays connected to B.
  if (redirected_) {
    // Sent on twice for one request: the servers disagree about the room; give up on it.
    failPendingEnter(RoomsError::RoomNotFound, "the room moved while joining");
    return;
  }
  log("rooms: the room is on " + m.host + ":" + std::to_string(m.port) + ", moving there");
  redirected_ = true;
  redirecting_ = true;
  config_.host = m.host;
  config_.port = static_cast<std::uint16_t>(m.port);
  link_.close();
  // With redirecting_ already true, a late disconnect from the old link would look to onLinkDown
  // like an unreachable target and send the client home. The new epoch filters it out.
  ++epoch_;
  link_.open(epoch_, hello_);
}

// pendingEnter_ must hold a request, as both callers check. Its type is read before onJoinFailed
// clears it, and decides which failure callback the game gets.
void RoomsClient::failPendingEnter(RoomsError code, const std::string& message) {
  msg::RoomJoinFailed failed;
  failed.request = std::holds_alternative<msg::CreateRoom>(*pendingEnter_) ? MessageType::CreateRoom
                   : std::holds_alternative<msg::JoinRoom>(*pendingEnter_) ? MessageType::JoinRoom
                                                                           : MessageType::JoinOrCreateRoom;
  failed.code = code;
  failed.message = message;
  onJoinFailed(failed);
}

}  // namespace tb::rooms
