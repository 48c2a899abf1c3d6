/*
 * Holds one ENet connection to a loopback server and has no thread of its own, so incoming traffic
 * is handled while pumpUntil runs. That loop turns ENet events into the connection flags and the
 * received list; hello and enter send a request, then pump until the matching answer shows up
 * there. The constructor pumps too, so it blocks until the connection is settled or ten seconds
 * pass.
 */
#include "rooms/raw_peer.h"

#include <enet/enet.h>

#include "server/rooms/protocol/wire_limits.h"

namespace tb::rooms::testing {

RawPeer::RawPeer(std::uint16_t port) {
  enet_initialize();
  host_ = enet_host_create(nullptr, 1, wire::kChannelCount, 0, 0);
  if (!host_) return;
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  address.port = port;
  peer_ = enet_host_connect(host_, &address, wire::kChannelCount, 0);
  pumpUntil([&] { return connected_ || disconnected_; }, std::chrono::seconds(10));
}

RawPeer::~RawPeer() {
  if (peer_ && connected_ && !disconnected_) enet_peer_disconnect_now(peer_, 0);
  if (host_) {
    enet_host_flush(host_);
    enet_host_destroy(host_);
  }
}

void RawPeer::send(const ClientMessage& message, std::uint8_t channel) { sendRaw(encode(message), channel); }

void RawPeer::sendRaw(const Bytes& bytes, std::uint8_t channel) {
  // connected_ stays true after a disconnect, so both flags are needed to know the link is up.
  if (!peer_ || !connected_ || disconnected_) return;
  ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), channel == 0 ? ENET_PACKET_FLAG_RELIABLE : 0);
  // ENet takes ownership of the packet only when the send succeeds; after a failure it is still
  // ours to free.
  if (enet_peer_send(peer_, channel, packet) != 0) enet_packet_destroy(packet);
  enet_host_flush(host_);
}

bool RawPeer::pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline) {
  const auto end = std::chrono::steady_clock::now() + deadline;
  while (true) {
    if (done()) return true;
    if (std::chrono::steady_clock::now() > end || !host_) return false;
    ENetEvent event;
    // Waits up to 5 ms for an event, which also keeps the outer loop from spinning.
    while (enet_host_service(host_, &event, 5) > 0) {
      if (event.type == ENET_EVENT_TYPE_CONNECT) connected_ = true;
      if (event.type == ENET_EVENT_TYPE_DISCONNECT) {
        disconnected_ = true;
        reason_ = event.data;
      }
      if (event.type == ENET_EVENT_TYPE_RECEIVE) {
        if (auto m = decodeServerMessage(std::span<const std::uint8_t>(event.packet->data, event.packet->dataLength)))
          received.push_back(std::move(*m));
        enet_packet_destroy(event.packet);
      }
    }
  }
}

bool RawPeer::hello(const std::string& nick, const std::string& version) {
  send(msg::Hello{wire::kProtocolVersion, version, nick});
  // A disconnect also ends the wait, so the welcome is counted again to tell the two outcomes
  // apart.
  return pumpUntil([&] { return count<msg::Welcome>() > 0 || disconnected_; }) && count<msg::Welcome>() > 0;
}

int RawPeer::enter(const std::string& room, const RoomOptions& options) {
  send(msg::JoinOrCreateRoom{room, options});
  if (!pumpUntil([&] { return count<msg::RoomReady>() > 0 || count<msg::RoomJoinFailed>() > 0; })) return 0;
  const msg::RoomJoined* joined = last<msg::RoomJoined>();
  return count<msg::RoomReady>() > 0 && joined ? joined->localActor : 0;
}

}  // namespace tb::rooms::testing
