/*
 * Carries each client from connection to removal and runs the periodic work that sends out what
 * its messages changed. An accepted connection gets a session, and its messages pass a rate budget
 * and decoding before they reach a handler. Until hello has tied the session to an application
 * version, other messages are refused. Every way out ends in removeSession, which undoes what the
 * session holds in its room, lobby, player count and address. The tick relays due streams, updates
 * lobbies and closes connections that never said hello, then tells the transport how long it may
 * wait.
 */
#include "server/rooms/server_logic.h"

#include <algorithm>
#include <ctime>

#include "platform/core/log.h"
#include "server/rooms/protocol/codec.h"
#include "server/rooms/protocol/overloaded.h"

namespace tb::rooms {

ServerLogic::ServerLogic(const RoomsServerConfig& config, ServerCounters& counters)
    : config_(config), counters_(counters), addresses_(config), logBudget_(1.0, 10.0, Clock::now()) {
  // At 20 Hz the interval is 50 ms, which gives 50 slots of 1 ms. Above 1000 Hz the division
  // yields 0, so the slot count is held at one or more: flushDueRooms takes a remainder by it.
  const auto interval = std::chrono::milliseconds(1000 / std::max(1, config.streamRateHz));
  flushSlots_.resize(static_cast<std::size_t>(std::max<std::int64_t>(1, interval / kFlushSlot)));
  flushEpoch_ = Clock::now();
}

// Null once the peer is gone. The pointer survives other sessions coming and going, but not the
// erasing of its own.
Session* ServerLogic::session(PeerId peer) {
  auto it = sessions_.find(peer);
  return it == sessions_.end() ? nullptr : &it->second;
}

// Sessions keep a pointer to the result. That holds because map entries don't move, and
// flushLobbies erases an app only when it has no players, rooms or lobby members.
AppSpace& ServerLogic::appFor(const std::string& version) {
  auto it = apps_.find(version);
  if (it == apps_.end()) {
    it = apps_.emplace(version, AppSpace{}).first;
    it->second.version = version;
  }
  return it->second;
}

void ServerLogic::onConnected(PeerId peer, const std::string& address) {
  const Clock::time_point now = Clock::now();
  AddressState* from = nullptr;
  const Admission admission = addresses_.admit(address, now, &from);
  if (admission != Admission::Accepted) {
    counters_.connectsRefused.fetch_add(1, std::memory_order_relaxed);
    if (admission == Admission::TooFast) logAbout(*from, "rooms: refusing " + address + ": reconnecting too fast", now);
    transport_->disconnect(
        peer, static_cast<std::uint32_t>(admission == Admission::TooFast ? DisconnectReason::RateLimited
                                                                         : DisconnectReason::TooManyFromAddress));
    return;
  }
  // No session will exist to give back the place that admit took for this address, so it is
  // released here.
  if (static_cast<int>(sessions_.size()) >= config_.maxConnections) {
    addresses_.release(*from);
    transport_->disconnect(peer, static_cast<std::uint32_t>(DisconnectReason::ServerFull));
    return;
  }
  Session s;
  s.peer = peer;
  s.address = address;
  s.from = from;
  s.connectedAt = now;
  s.bucket = TokenBucket(config_.requestsPerSecond, config_.requestBurst, now);
  sessions_.emplace(peer, std::move(s));
  counters_.connections = static_cast<int>(sessions_.size());
}

// After close the session is already erased, so a later disconnect event for the same peer finds
// nothing and changes nothing.
void ServerLogic::onDisconnected(PeerId peer, std::uint32_t, bool) { removeSession(peer); }

void ServerLogic::removeSession(PeerId peer) {
  Session* s = session(peer);
  if (!s) return;
  // Comes first, while the session and its app are still whole; the lobby entry is erased after
  // it.
  if (s->room) leaveRoom(*s, false);
  if (s->pending) pending_[s->pending].peer = 0;  // its answer finds nobody waiting
  for (auto& [name, waiting] : claiming_) std::erase_if(waiting, [&](const auto& w) { return w.first == peer; });
  if (s->app) {
    s->app->lobby.erase(peer);
    // Only hello raises this count, so only a session that completed it may lower it.
    if (s->ready) --s->app->players;
  }
  addresses_.release(*s->from);
  sessions_.erase(peer);
  counters_.connections = static_cast<int>(sessions_.size());
}

// Destroys the session: the reference passed in is dangling afterwards, so callers must return
// without touching it. The peer is copied out first for the same reason.
void ServerLogic::close(Session& s, DisconnectReason reason) {
  PeerId peer = s.peer;
  transport_->disconnect(peer, static_cast<std::uint32_t>(reason));
  removeSession(peer);
}

void ServerLogic::onMessage(PeerId peer, std::uint8_t, std::span<const std::uint8_t> bytes) {
  Session* s = session(peer);
  if (!s) return;
  counters_.messagesIn.fetch_add(1, std::memory_order_relaxed);
  counters_.bytesIn.fetch_add(bytes.size(), std::memory_order_relaxed);
  const Clock::time_point now = Clock::now();
  // On false the session has been closed and no longer exists.
  if (!withinBudget(*s, now)) return;
  std::string why;
  // Streams are most of the traffic: checked in full, then relayed from views into the packet.
  if (peekMessageType(bytes) == MessageType::StreamWrite) {
    if (!decodeStreamWrite(bytes, incoming_, &why)) return rejectMalformed(*s, bytes, why);
    counters_.decodeWait.record(Clock::now() - transport_->readSince());
    if (saidHello(*s)) writeStreams(*s, incoming_, now);
    return;
  }
  std::optional<ClientMessage> message = decodeClientMessage(bytes, &why);
  if (!message) return rejectMalformed(*s, bytes, why);
  counters_.decodeWait.record(Clock::now() - transport_->readSince());
  // A hello skips the saidHello check, being the one message allowed before it. When saidHello
  // returns false the session may already be closed, and dispatch is not reached.
  if (std::holds_alternative<msg::Hello>(*message) || saidHello(*s)) dispatch(*s, *message);
}

bool ServerLogic::withinBudget(Session& s, Clock::time_point now) {
  // Charged for when the message may have arrived, not for when this thread got to it.
  const Clock::time_point since = transport_->readSince();
  // The connection's own bucket is asked first, so a message it refuses takes nothing from the
  // budget of its address.
  const bool connectionOk = s.bucket.take(since, now);
  if (connectionOk && addresses_.charge(*s.from, since, now)) return true;
  counters_.rateLimited.fetch_add(1, std::memory_order_relaxed);
  counters_.dropped.fetch_add(1, std::memory_order_relaxed);
  logAbout(*s.from,
           "rooms: closing " + s.address + ": " +
               (connectionOk ? "request rate of its address exceeded" : "request rate exceeded"),
           now);
  close(s, DisconnectReason::RateLimited);
  return false;
}

// One line a second overall, after a burst of ten, besides the limit per address. The held-back
// count spans all addresses: after three suppressed lines, the next one printed ends with "(3
// similar lines held back)".
void ServerLogic::logAbout(AddressState& address, const std::string& line, Clock::time_point now) {
  if (!addresses_.mayLog(address, now) || !logBudget_.take(now)) {
    ++linesHeldBack_;
    return;
  }
  if (linesHeldBack_ == 0) return log(line);
  log(line + " (" + std::to_string(linesHeldBack_) + " similar lines held back)");
  linesHeldBack_ = 0;
}

void ServerLogic::rejectMalformed(Session& s, std::span<const std::uint8_t> bytes, const std::string& why) {
  // When even the type can't be read, the error names Hello as the request.
  const auto type = peekMessageType(bytes).value_or(MessageType::Hello);
  const RoomsError code =
      bytes.size() > wire::kMaxMessageBytes ? RoomsError::MessageTooLarge : RoomsError::InvalidMessage;
  refuse(s, type, code, why);
  // Shares its count with saidHello. With a limit of 3, two bad messages are only answered and the
  // third is answered and then closes the connection.
  if (++s.badMessages >= config_.maxBadMessages) {
    logAbout(*s.from, "rooms: closing " + s.address + ": too many malformed messages", Clock::now());
    counters_.dropped.fetch_add(1, std::memory_order_relaxed);
    close(s, DisconnectReason::ProtocolViolation);
  }
}

void ServerLogic::refuse(Session& s, MessageType request, RoomsError code, const std::string& text) {
  counters_.refused.fetch_add(1, std::memory_order_relaxed);
  msg::Error e;
  e.request = request;
  e.code = code;
  e.message = text.substr(0, wire::kMaxMessageText);
  sendTo(s.peer, e);
}

bool ServerLogic::saidHello(Session& s) {
  if (s.ready) return true;
  // Everything but hello needs an app version; treated like a malformed message.
  refuse(s, MessageType::Hello, RoomsError::NotConnected, "say hello first");
  if (++s.badMessages >= config_.maxBadMessages) close(s, DisconnectReason::ProtocolViolation);
  return false;
}

void ServerLogic::dispatch(Session& s, ClientMessage& message) {
  std::visit(Overloaded{
                 [&](msg::Hello& m) { hello(s, m); },
                 [&](msg::JoinLobby&) { joinLobby(s); },
                 [&](msg::LeaveLobby&) { leaveLobby(s); },
                 [&](msg::CreateRoom& m) { createRoom(s, MessageType::CreateRoom, m.name, m.options); },
                 [&](msg::JoinRoom& m) { joinRoom(s, MessageType::JoinRoom, m.name); },
                 [&](msg::JoinOrCreateRoom& m) { joinOrCreateRoom(s, m); },
                 [&](msg::LeaveRoom&) {
                   if (requireRoom(s, MessageType::LeaveRoom)) leaveRoom(s, true);
                 },
                 [&](msg::SetNickName& m) { setNickName(s, m); },
                 [&](msg::SetRoomProperties& m) { setRoomProperties(s, m); },
                 [&](msg::SetRoomFlags& m) { setRoomFlags(s, m); },
                 [&](msg::SetPlayerProperties& m) { setPlayerProperties(s, m); },
                 [&](msg::CloseConnection& m) { closeConnection(s, m); },
                 [&](msg::CreateObject& m) { createObject(s, m); },
                 [&](msg::RemoveObject& m) { removeObject(s, m); },
                 [&](msg::StreamWrite&) {},  // never here: onMessage takes streams its own way
                 [&](msg::LoadScene& m) { loadScene(s, m); },
             },
             message);
}

void ServerLogic::hello(Session& s, msg::Hello& m) {
  // A second hello is refused but the connection stays, so a session never changes app or gets
  // counted twice.
  if (s.ready) {
    refuse(s, MessageType::Hello, RoomsError::InvalidMessage, "hello was already said");
    return;
  }
  if (m.protocolVersion < wire::kOldestProtocolVersion || m.protocolVersion > wire::kProtocolVersion ||
      m.appVersion.empty()) {
    refuse(s, MessageType::Hello, RoomsError::InvalidArgument,
           m.appVersion.empty() ? "an application version is required" : "unsupported protocol version");
    close(s, DisconnectReason::ProtocolMismatch);
    return;
  }
  // ready and app are set together, which is what lets handlers behind saidHello use the app
  // unchecked.
  s.ready = true;
  s.protocol = m.protocolVersion;
  s.nickName = std::move(m.nickName);
  s.app = &appFor(m.appVersion);
  ++s.app->players;
  msg::Welcome w;
  w.protocolVersion = s.protocol;  // the client's own: an older client is served as it speaks
  // Taken after the increment, so the newcomer is included.
  w.playersOnline = online(*s.app);
  sendTo(s.peer, w);
}

void ServerLogic::checkHandshakes(Clock::time_point now) {
  // Collected first because close erases from sessions_, which would invalidate the loop's
  // iterator.
  std::vector<PeerId> late;
  const auto limit = std::chrono::milliseconds(config_.handshakeTimeoutMs);
  for (auto& [peer, s] : sessions_)
    if (!s.ready && now - s.connectedAt > limit) late.push_back(peer);
  for (PeerId peer : late)
    if (Session* s = session(peer)) close(*s, DisconnectReason::HandshakeTimeout);
}

// The clock measures the calling thread, so this must run on the network thread. If the call
// fails, the last sample stays.
void ServerLogic::sampleCpu() {
  timespec ts{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0)
    counters_.cpuSeconds = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::chrono::milliseconds ServerLogic::onTick(Clock::time_point now) {
  if (directory_) onDirectoryAnswers();
  flushDueRooms(now);
  if (now >= nextLobbyFlush_) {
    flushLobbies();
    // Counted from now rather than from the missed due time, so a stall leads to one update, not a
    // burst of them.
    nextLobbyFlush_ = now + std::chrono::milliseconds(config_.lobbyUpdateMs);
  }
  if (now >= nextSweep_) {
    addresses_.sweep(now);
    nextSweep_ = now + std::chrono::seconds(1);
  }
  if (now >= nextHousekeeping_) {
    checkHandshakes(now);
    sampleCpu();
    nextHousekeeping_ = now + std::chrono::milliseconds(100);
  }
  // nextSweep_ is left out: housekeeping wakes the loop at least every 100 ms, so a sweep is late
  // by about that much at most.
  auto next = std::min({nextFlushDue(), nextLobbyFlush_, nextHousekeeping_});
  // Answers of the directory arrive from its own thread: looked for often while some are due.
  if (directory_ && directory_->waiting()) next = std::min(next, now + std::chrono::milliseconds(2));
  // Rounded up: waking a little early would only find nothing due yet.
  return std::chrono::ceil<std::chrono::milliseconds>(next - now);
}

// Records every relay that flushRoom started since the last flush; clearing keeps each from being
// counted twice.
void ServerLogic::onFlushed(Clock::time_point now) {
  for (Clock::time_point started : flushedRooms_) counters_.encodeToFlush.record(now - started);
  flushedRooms_.clear();
}

void ServerLogic::sendBytes(std::span<const PeerId> peers, std::uint8_t channel, std::span<const std::uint8_t> bytes) {
  if (peers.empty()) return;
  // Counted per recipient: 200 bytes to 3 peers add 3 messages and 600 bytes.
  counters_.messagesOut.fetch_add(peers.size(), std::memory_order_relaxed);
  counters_.bytesOut.fetch_add(bytes.size() * peers.size(), std::memory_order_relaxed);
  transport_->send(peers, channel, bytes);
}

void ServerLogic::sendTo(PeerId peer, const ServerMessage& message) {
  encode(message, encoded_);
  sendBytes(std::span<const PeerId>(&peer, 1), wire::kReliableChannel, encoded_);
}

// Encodes once for all recipients. It overwrites peers_ and encoded_, which flushRoom and
// sendRelay also use, so it must not be called while either is still in use there.
void ServerLogic::sendToRoom(const Room& room, const ServerMessage& message, int exceptActor) {
  peers_.clear();
  for (const Member& m : room.members())
    if (m.actor != exceptActor) peers_.push_back(m.peer);
  encode(message, encoded_);
  sendBytes(peers_, wire::kReliableChannel, encoded_);
}

}  // namespace tb::rooms
