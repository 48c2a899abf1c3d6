/*
 * Runs one connection at a time between the game's thread and the transport's network thread.
 * open() stores the hello and connects, onConnected() sends it, and after a Welcome onTick()
 * starts sending the values that setStream() left. mutex_ guards this shared state; peer_ tells
 * the current connection from earlier ones, and epoch_ goes out with each event to show which
 * open() it belongs to. attach() has to come before open().
 */
#include "backends/rooms/client_link.h"

#include <algorithm>

#include "platform/core/log.h"
#include "server/rooms/protocol/codec.h"
#include "server/rooms/protocol/disconnect_reason.h"

namespace tb::rooms {

ClientLink::ClientLink(const RoomsClientConfig& config, Deliver deliver)
    : config_(config), deliver_(std::move(deliver)) {}

void ClientLink::open(std::uint64_t epoch, Bytes hello) {
  std::lock_guard lock(mutex_);
  epoch_ = epoch;
  hello_ = std::move(hello);
  connected_ = false;
  welcomed_ = false;
  streams_.clear();
  // Under the lock, so the network thread cannot see this connect's events before peer_ is set.
  peer_ = transport_->connect(config_.host, config_.port);
}

void ClientLink::close() {
  std::lock_guard lock(mutex_);
  if (peer_ != 0) transport_->disconnect(peer_, static_cast<std::uint32_t>(DisconnectReason::ClientRequest));
  // With peer_ at 0, late events of the closed connection fail the peer check, so no
  // LinkDisconnected is delivered for a close asked for here.
  peer_ = 0;
  connected_ = false;
  streams_.clear();
}

void ClientLink::send(Bytes message) {
  std::lock_guard lock(mutex_);
  if (peer_ != 0) transport_->send(peer_, wire::kReliableChannel, std::move(message));
}

void ClientLink::setStream(int id, Bytes values) {
  std::lock_guard lock(mutex_);
  streams_[id] = std::move(values);
}

void ClientLink::dropStream(int id) {
  std::lock_guard lock(mutex_);
  streams_.erase(id);
}

void ClientLink::onConnected(PeerId peer, const std::string&) {
  std::lock_guard lock(mutex_);
  if (peer != peer_) return;
  connected_ = true;
  // The clock starts only when the transport has connected, so the wait for the server's Welcome
  // gets the full timeout to itself.
  handshakeDeadline_ = Clock::now() + std::chrono::milliseconds(config_.connectTimeoutMs);
  transport_->send(peer_, wire::kReliableChannel, hello_);
}

void ClientLink::onMessage(PeerId peer, std::uint8_t, std::span<const std::uint8_t> bytes) {
  std::string why;
  // Decoded before the lock is taken, so a large message does not hold up main-thread calls.
  std::optional<ServerMessage> message = decodeServerMessage(bytes, &why);
  std::lock_guard lock(mutex_);
  if (peer != peer_) return;
  if (!message) {
    logWarning("rooms: ignored a malformed server message: " + why);
    return;
  }
  if (std::holds_alternative<msg::Welcome>(*message)) welcomed_ = true;
  deliver_(epoch_, std::move(*message));
}

void ClientLink::onDisconnected(PeerId peer, std::uint32_t reason, bool wasConnected) {
  std::lock_guard lock(mutex_);
  if (peer != peer_) return;
  // Dropped before the server ever welcomed us counts as not reaching it, unless it said why.
  DisconnectCause cause = causeFromReason(reason);
  if (!wasConnected || (!welcomed_ && reason == 0)) cause = DisconnectCause::ExceptionOnConnect;
  peer_ = 0;
  connected_ = false;
  deliver_(epoch_, LinkDisconnected{cause});
}

void ClientLink::endLocked(DisconnectCause cause) {
  transport_->disconnect(peer_, static_cast<std::uint32_t>(DisconnectReason::ClientRequest));
  // Clearing peer_ makes the transport's own report of this disconnect be ignored, so the event
  // below is the only one delivered.
  peer_ = 0;
  connected_ = false;
  deliver_(epoch_, LinkDisconnected{cause});
}

void ClientLink::flushStreamsLocked() {
  std::vector<StreamEntry> batch;
  std::size_t size = 0;
  auto sendBatch = [&] {
    if (batch.empty()) return;
    transport_->send(peer_, wire::kStreamChannel, encode(msg::StreamWrite{std::move(batch)}));
    batch.clear();
    size = 0;
  };
  for (auto& [id, values] : streams_) {
    // Each entry counts as its bytes plus 8. If the budget were 1000, two values of 500 would go
    // separately, as 508 + 500 exceeds it. A value larger than the budget is sent alone, because
    // an empty batch is not flushed.
    if (!batch.empty() && size + values.size() > wire::kStreamBatchBudget) sendBatch();
    size += values.size() + 8;
    batch.push_back(StreamEntry{id, std::move(values)});
  }
  sendBatch();
  streams_.clear();
}

std::chrono::milliseconds ClientLink::onTick(Clock::time_point now) {
  std::lock_guard lock(mutex_);
  if (peer_ == 0 || !connected_) return std::chrono::milliseconds(50);
  if (!welcomed_) {
    if (now >= handshakeDeadline_) {
      logWarning("rooms: the server did not answer the hello");
      endLocked(DisconnectCause::ExceptionOnConnect);
    }
    return std::chrono::milliseconds(50);
  }
  // A rate of 20 gives 50 ms; zero or a negative rate counts as 1 and gives 1000 ms, which avoids
  // a division by zero.
  const auto interval = std::chrono::milliseconds(1000 / std::max(1, config_.sendRateHz));
  if (now >= nextStreamSend_) {
    if (!streams_.empty()) flushStreamsLocked();
    nextStreamSend_ = now + interval;
  }
  return std::chrono::duration_cast<std::chrono::milliseconds>(nextStreamSend_ - now);
}

}  // namespace tb::rooms
