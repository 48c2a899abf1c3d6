// The requests of the rooms client: each is checked against the client's state, encoded, and
// queued to the network thread. Outcomes come back as server events (rooms_client_events.cpp).
#include "backends/rooms/rooms_client.h"

#include "platform/core/log.h"
#include "server/rooms/protocol/codec.h"
#include "server/rooms/protocol/disconnect_reason.h"

namespace tb::rooms {
namespace {

// Cuts to the wire's name limit without splitting a UTF-8 sequence.
std::string clampName(std::string_view name) {
  if (name.size() <= wire::kMaxNameBytes) return std::string(name);
  // name[n] is the first byte to be cut off. While it is a continuation byte (10xxxxxx) the cut
  // would fall inside a character, so it moves back to the lead byte and the whole character goes:
  // a three-byte one that starts one byte before the limit shortens the name to limit - 1.
  std::size_t n = wire::kMaxNameBytes;
  while (n > 0 && (static_cast<unsigned char>(name[n]) & 0xC0) == 0x80) --n;
  return std::string(name.substr(0, n));
}

}  // namespace

// homeHost_ and homePort_ keep the configured address so connect() can put it back into config_.
// Each event travels with an epoch, which tells late events of an ended connection from those of
// the current one.
RoomsClient::RoomsClient(RoomsClientConfig config, MainThreadQueue& mainThread)
    : config_(std::move(config)),
      homeHost_(config_.host),
      homePort_(config_.port),
      poster_(mainThread),
      link_(config_, [this](std::uint64_t epoch, LinkEvent event) {
        // On the network thread: the event crosses to the main thread.
        poster_.post([this, epoch, event = std::move(event)]() mutable { onLinkEvent(epoch, event); });
      }) {}

// The transport's thread is joined before the poster goes, so nothing posts into freed state;
// what it posted meanwhile is dropped with the poster.
RoomsClient::~RoomsClient() {
  if (transport_) transport_->stop();
}

void RoomsClient::post(std::function<void()> task) { poster_.post(std::move(task)); }

// True means the attempt was taken up; even a network that fails to start is then reported through
// the listeners. False means nothing was started: the client was not disconnected, or its hello
// would be malformed.
bool RoomsClient::connect(std::string_view appVersion) {
  if (state_ != ClientState::Disconnected) return false;
  helloVersion_ = wire::kProtocolVersion;  // the server may have been upgraded since
  helloRefused_ = false;
  // encodeHello() writes helloVersion_ into the message, so the version has to be reset first.
  Bytes bytes = encodeHello(appVersion.empty() ? config_.appVersion : std::string(appVersion));
  std::string why;
  if (!decodeClientMessage(bytes, &why)) {
    logWarning("rooms: cannot connect: " + why);
    return false;
  }
  config_.host = homeHost_;
  config_.port = homePort_;
  hello_ = bytes;
  if (!transport_) {
    TransportConfig t;
    t.maxPeers = 4;  // a closing connection may still hold a slot while the next one opens
    t.timeoutMs = static_cast<std::uint32_t>(config_.timeoutMs);
    t.connectTimeoutMs = static_cast<std::uint32_t>(config_.connectTimeoutMs);
    t.shutdownReason = static_cast<std::uint32_t>(DisconnectReason::ClientRequest);
    auto transport = std::make_unique<EnetTransport>(t, link_);
    // Attached before start(), since the link's callbacks may run on the network thread from then
    // on.
    link_.attach(*transport);
    if (!transport->start(&why)) {
      logWarning("rooms: cannot start the network: " + why);
      // Posted rather than called, so no listener runs inside connect(). The state stays
      // Disconnected and transport_ empty, so the next connect() tries a new transport.
      post(
          [this] { listeners_.each([](RoomsListener& l) { l.onDisconnected(DisconnectCause::ExceptionOnConnect); }); });
      return true;
    }
    transport_ = std::move(transport);
  }
  ++epoch_;
  state_ = ClientState::Connecting;
  link_.open(epoch_, std::move(bytes));
  return true;
}

// Besides encoding, it records the nickname and version this hello carries, since nickName_ may
// change while the connection is being made.
Bytes RoomsClient::encodeHello(const std::string& appVersion) {
  msg::Hello hello;
  hello.protocolVersion = helloVersion_;
  hello.appVersion = appVersion;
  hello.nickName = nickName_;
  helloNickName_ = nickName_;
  helloAppVersion_ = appVersion;
  return encode(hello);
}

// The state is cleared at once, while the listeners hear of it later from the queue: first that
// the room is gone, then the connection. Raising the epoch sets apart events of the old connection
// that are still under way.
void RoomsClient::disconnect() {
  if (state_ == ClientState::Disconnected) return;
  link_.close();
  ++epoch_;
  Departure gone = takeRoom();
  state_ = ClientState::Disconnected;
  inLobby_ = false;
  listed_.clear();
  roomList_.clear();
  post([this, gone = std::move(gone)] {
    announce(gone);
    listeners_.each([](RoomsListener& l) { l.onDisconnected(DisconnectCause::ClientDisconnect); });
  });
}

// Joining and Leaving count as connected, so a new nickname is still sent while a room request is
// pending.
bool RoomsClient::isConnected() const {
  switch (state_) {
    case ClientState::Disconnected:
    case ClientState::Connecting:
    case ClientState::Disconnecting:
      return false;
    default:
      return true;
  }
}

std::string RoomsClient::serverAddress() const { return config_.host + ":" + std::to_string(config_.port); }

bool RoomsClient::send(const ClientMessage& message) {
  Bytes bytes = encode(message);
  // The server's own decoder: whatever it would reject as malformed never leaves this client.
  std::string why;
  if (!decodeClientMessage(bytes, &why)) {
    logWarning("rooms: request not sent: " + why);
    return false;
  }
  link_.send(std::move(bytes));
  return true;
}

// Joining, Joined and Leaving are refused, which allows one room request at a time and none from
// inside a room.
bool RoomsClient::canRequestRoom() const {
  return state_ == ClientState::ConnectedToMaster || state_ == ClientState::JoinedLobby;
}

// The state moves to Joining only after send() succeeds, so a message refused there leaves the
// client free to ask again. A joinRoom() right after a successful createRoom() returns false.
bool RoomsClient::enterRequest(const ClientMessage& message) {
  if (!canRequestRoom() || !send(message)) return false;
  state_ = ClientState::Joining;
  pendingEnter_ = message;
  redirected_ = false;
  return true;
}

// While not connected the name is only stored, and the next connect() puts it in its hello.
void RoomsClient::setNickName(std::string_view nickName) {
  nickName_ = clampName(nickName);
  if (isConnected()) send(msg::SetNickName{nickName_});
}

bool RoomsClient::joinLobby() { return canRequestRoom() && send(msg::JoinLobby{}); }

bool RoomsClient::createRoom(std::string_view name, const RoomOptions& options) {
  return enterRequest(msg::CreateRoom{std::string(name), options});
}

bool RoomsClient::joinRoom(std::string_view name) { return enterRequest(msg::JoinRoom{std::string(name)}); }

bool RoomsClient::joinOrCreateRoom(std::string_view name, const RoomOptions& options) {
  return enterRequest(msg::JoinOrCreateRoom{std::string(name), options});
}

bool RoomsClient::leaveRoom() {
  if (state_ != ClientState::Joined || !send(msg::LeaveRoom{})) return false;
  state_ = ClientState::Leaving;
  return true;
}

// Returns the changes worth sending. With 5 in both current and sent, setting 5 again is skipped;
// if another player has since made it 7, current no longer matches and 5 goes out. A value sent
// but not yet in current goes out again as well.
Properties RoomsClient::unsentChanges(const Properties& current, SentValues& sent, const Properties& changes) {
  Properties unsent;
  for (const auto& [key, value] : changes) {
    auto have = current.find(key);
    // A null value asks for removal, so it is confirmed when the key is absent.
    const bool confirmed = isNull(value) ? have == current.end() : (have != current.end() && have->second == value);
    auto last = sent.find(key);
    const bool alreadySent = last != sent.end() && last->second == value;
    // Skipped only when the server's view already holds it and it came from us: a value that
    // someone else overwrote since is sent again.
    if (!(confirmed && alreadySent)) unsent.emplace(key, value);
  }
  return unsent;
}

bool RoomsClient::setRoomProperties(const Properties& changes) {
  if (!inRoom()) return false;
  Properties unsent = unsentChanges(room_.customProperties, sentRoom_, changes);
  if (unsent.empty()) return true;
  if (!send(msg::SetRoomProperties{unsent})) return false;
  // Recorded only after a successful send, so a failed change does not pass for sent later. room_
  // itself is left alone here.
  for (auto& [key, value] : unsent) sentRoom_.insert_or_assign(key, value);
  return true;
}

bool RoomsClient::setRoomOpen(bool open) {
  if (!inRoom()) return false;
  // Both have to match: room_ holds the present flag, and sentOpen_ shows that this client asked
  // for it.
  if (room_.isOpen == open && sentOpen_ == open) return true;
  if (!send(msg::SetRoomFlags{open, std::nullopt})) return false;
  sentOpen_ = open;
  return true;
}

bool RoomsClient::setRoomVisible(bool visible) {
  if (!inRoom()) return false;
  if (room_.isVisible == visible && sentVisible_ == visible) return true;
  if (!send(msg::SetRoomFlags{std::nullopt, visible})) return false;
  sentVisible_ = visible;
  return true;
}

bool RoomsClient::setPlayerProperties(int actorNumber, const Properties& changes) {
  if (!inRoom()) return false;
  RoomPlayer* target = player(actorNumber);
  if (!target) return false;
  SentValues& sent = sentPlayers_[actorNumber];
  Properties unsent = unsentChanges(target->customProperties, sent, changes);
  if (unsent.empty()) return true;
  if (!send(msg::SetPlayerProperties{actorNumber, unsent})) return false;
  for (auto& [key, value] : unsent) sent.insert_or_assign(key, value);
  return true;
}

bool RoomsClient::closeConnection(int actorNumber) { return inRoom() && send(msg::CloseConnection{actorNumber}); }

// Returns the request number, or 0 on failure, which is why the counter skips 0 when it wraps. The
// object is not added to objects_ here, so the caller has a number but no object yet.
std::uint32_t RoomsClient::createNetObject(std::string_view templateName, const NetVec3& position,
                                           const NetQuat& rotation) {
  if (!inRoom()) return 0;
  if (++nextRequest_ == 0) ++nextRequest_;
  msg::CreateObject m;
  m.request = nextRequest_;
  m.templateName = std::string(templateName);
  m.position = position;
  m.rotation = rotation;
  return send(m) ? m.request : 0;
}

bool RoomsClient::removeNetObject(int id) { return inRoom() && objects_.count(id) && send(msg::RemoveObject{id}); }

// Only the object's owner may write. The link keeps the latest unsent values per object, so a
// second write before the next send replaces the first: use it for state, not for events that must
// all arrive.
bool RoomsClient::writeStream(int id, const StreamValues& values) {
  if (!inRoom()) return false;
  auto it = objects_.find(id);
  if (it == objects_.end() || !it->second.isMine) return false;
  Bytes bytes = encodeStreamValues(values);
  if (!decodeStreamValues(bytes)) return false;  // too long, or a non-finite number
  it->second.stream = values;
  link_.setStream(id, std::move(bytes));
  return true;
}

// The pointer leads into players_, so it must not be kept across changes to the player list.
const RoomPlayer* RoomsClient::findPlayer(int actorNumber) const {
  for (const auto& p : players_)
    if (p.actorNumber == actorNumber) return &p;
  return nullptr;
}

RoomPlayer* RoomsClient::player(int actor) { return const_cast<RoomPlayer*>(findPlayer(actor)); }

const NetObject* RoomsClient::findNetObject(int id) const {
  auto it = objects_.find(id);
  return it == objects_.end() ? nullptr : &it->second;
}

std::vector<const NetObject*> RoomsClient::netObjects() const {
  std::vector<const NetObject*> out;
  out.reserve(objects_.size());
  for (const auto& [id, o] : objects_) out.push_back(&o);
  return out;
}

// The listeners are asked to load the scene on any client that calls this, but only a master
// client with syncScene_ set tells the server, and room_.scene follows only if that send succeeds.
// The name is copied because the posted task may outlive the caller's view.
void RoomsClient::loadScene(std::string_view scene) {
  std::string name(scene);
  if (isMasterClient() && syncScene_ && send(msg::LoadScene{name})) room_.scene = name;
  post([this, name] { listeners_.each([&](RoomsListener& l) { l.onSceneLoadRequested(name); }); });
}

}  // namespace tb::rooms
