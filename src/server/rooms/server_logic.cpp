#include "server/rooms/server_logic.h"

#include <algorithm>
#include <ctime>

#include "platform/core/log.h"
#include "server/rooms/protocol/codec.h"
#include "server/rooms/protocol/overloaded.h"

namespace tb::rooms {

ServerLogic::ServerLogic(const RoomsServerConfig& config, ServerCounters& counters)
    : config_(config), counters_(counters) {}

Session* ServerLogic::session(PeerId peer) {
  auto it = sessions_.find(peer);
  return it == sessions_.end() ? nullptr : &it->second;
}

AppSpace& ServerLogic::appFor(const std::string& version) {
  auto it = apps_.find(version);
  if (it == apps_.end()) {
    it = apps_.emplace(version, AppSpace{}).first;
    it->second.version = version;
  }
  return it->second;
}

void ServerLogic::onConnected(PeerId peer, const std::string& address) {
  int& fromAddress = perAddress_[address];
  if (fromAddress >= config_.maxConnectionsPerAddress) {
    transport_->disconnect(peer, static_cast<std::uint32_t>(DisconnectReason::TooManyFromAddress));
    if (fromAddress == 0) perAddress_.erase(address);
    return;
  }
  if (static_cast<int>(sessions_.size()) >= config_.maxConnections) {
    transport_->disconnect(peer, static_cast<std::uint32_t>(DisconnectReason::ServerFull));
    if (fromAddress == 0) perAddress_.erase(address);
    return;
  }
  ++fromAddress;
  Session s;
  s.peer = peer;
  s.address = address;
  s.connectedAt = Clock::now();
  s.bucket = TokenBucket(config_.requestsPerSecond, config_.requestBurst, s.connectedAt);
  sessions_.emplace(peer, std::move(s));
  counters_.connections = static_cast<int>(sessions_.size());
}

void ServerLogic::onDisconnected(PeerId peer, std::uint32_t, bool) { removeSession(peer); }

void ServerLogic::removeSession(PeerId peer) {
  Session* s = session(peer);
  if (!s) return;
  if (s->room) leaveRoom(*s, false);
  if (s->app) {
    s->app->lobby.erase(peer);
    if (s->ready) --s->app->players;
  }
  auto addr = perAddress_.find(s->address);
  if (addr != perAddress_.end() && --addr->second <= 0) perAddress_.erase(addr);
  sessions_.erase(peer);
  counters_.connections = static_cast<int>(sessions_.size());
}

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
  if (!s->bucket.take(Clock::now())) {
    log("rooms: closing " + s->address + ": request rate exceeded");
    counters_.dropped.fetch_add(1, std::memory_order_relaxed);
    close(*s, DisconnectReason::RateLimited);
    return;
  }
  std::string why;
  std::optional<ClientMessage> message = decodeClientMessage(bytes, &why);
  if (!message) {
    rejectMalformed(*s, bytes, why);
    return;
  }
  dispatch(*s, *message);
}

void ServerLogic::rejectMalformed(Session& s, std::span<const std::uint8_t> bytes, const std::string& why) {
  const auto type = peekMessageType(bytes).value_or(MessageType::Hello);
  const RoomsError code =
      bytes.size() > wire::kMaxMessageBytes ? RoomsError::MessageTooLarge : RoomsError::InvalidMessage;
  refuse(s, type, code, why);
  if (++s.badMessages >= config_.maxBadMessages) {
    log("rooms: closing " + s.address + ": too many malformed messages");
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

void ServerLogic::dispatch(Session& s, ClientMessage& message) {
  if (!s.ready && !std::holds_alternative<msg::Hello>(message)) {
    // Everything but hello needs an app version; treated like a malformed message.
    refuse(s, MessageType::Hello, RoomsError::NotConnected, "say hello first");
    if (++s.badMessages >= config_.maxBadMessages) close(s, DisconnectReason::ProtocolViolation);
    return;
  }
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
                 [&](msg::StreamWrite& m) { writeStreams(s, m); },
                 [&](msg::LoadScene& m) { loadScene(s, m); },
             },
             message);
}

void ServerLogic::hello(Session& s, msg::Hello& m) {
  if (s.ready) {
    refuse(s, MessageType::Hello, RoomsError::InvalidMessage, "hello was already said");
    return;
  }
  if (m.protocolVersion != wire::kProtocolVersion || m.appVersion.empty()) {
    refuse(s, MessageType::Hello, RoomsError::InvalidArgument,
           m.appVersion.empty() ? "an application version is required" : "unsupported protocol version");
    close(s, DisconnectReason::ProtocolMismatch);
    return;
  }
  s.ready = true;
  s.nickName = std::move(m.nickName);
  s.app = &appFor(m.appVersion);
  ++s.app->players;
  msg::Welcome w;
  w.protocolVersion = wire::kProtocolVersion;
  w.playersOnline = s.app->players;
  sendTo(s.peer, w);
}

void ServerLogic::checkHandshakes(Clock::time_point now) {
  std::vector<PeerId> late;
  const auto limit = std::chrono::milliseconds(config_.handshakeTimeoutMs);
  for (auto& [peer, s] : sessions_)
    if (!s.ready && now - s.connectedAt > limit) late.push_back(peer);
  for (PeerId peer : late)
    if (Session* s = session(peer)) close(*s, DisconnectReason::HandshakeTimeout);
}

void ServerLogic::sampleCpu() {
  timespec ts{};
  if (clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts) == 0)
    counters_.cpuSeconds = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
}

std::chrono::milliseconds ServerLogic::onTick(Clock::time_point now) {
  if (now >= nextStreamFlush_) {
    flushStreams();
    nextStreamFlush_ = now + std::chrono::milliseconds(1000 / std::max(1, config_.streamRateHz));
  }
  if (now >= nextLobbyFlush_) {
    flushLobbies();
    nextLobbyFlush_ = now + std::chrono::milliseconds(config_.lobbyUpdateMs);
  }
  if (now >= nextHousekeeping_) {
    checkHandshakes(now);
    sampleCpu();
    nextHousekeeping_ = now + std::chrono::milliseconds(100);
  }
  auto next = std::min({nextStreamFlush_, nextLobbyFlush_, nextHousekeeping_});
  return std::chrono::duration_cast<std::chrono::milliseconds>(next - now);
}

void ServerLogic::sendBytes(std::span<const PeerId> peers, std::uint8_t channel, Bytes bytes) {
  if (peers.empty()) return;
  counters_.messagesOut.fetch_add(peers.size(), std::memory_order_relaxed);
  counters_.bytesOut.fetch_add(bytes.size() * peers.size(), std::memory_order_relaxed);
  transport_->send(peers, channel, std::move(bytes));
}

void ServerLogic::sendTo(PeerId peer, const ServerMessage& message) {
  sendBytes(std::span<const PeerId>(&peer, 1), wire::kReliableChannel, encode(message));
}

void ServerLogic::sendToRoom(const Room& room, const ServerMessage& message, int exceptActor) {
  std::vector<PeerId> peers = room.peers(exceptActor);
  sendBytes(peers, wire::kReliableChannel, encode(message));
}

}  // namespace tb::rooms
