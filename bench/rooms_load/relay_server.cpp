/*
 * One background thread services the ENet host: it puts connecting peers into groups and sends
 * each received packet on within the sender's group. The constructor starts that thread last, once
 * the host and port are set. The destructor raises the stop flag and joins before destroying the
 * host, since the loop uses it until it returns. Counters are atomic because they are read while
 * the thread runs.
 */
#include "relay_server.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

#include "server/rooms/protocol/wire_limits.h"

namespace tb::rooms::load {

RelayServer::RelayServer(int maxPeers) {
  ENetAddress address{};
  enet_address_set_host_ip(&address, "127.0.0.1");
  // Port 0 lets the system pick a free port, which is read back below once bound.
  address.port = 0;
  host_ = enet_host_create(&address, static_cast<std::size_t>(maxPeers), wire::kChannelCount, 0, 0);
  if (!host_) {
    std::fprintf(stderr, "rooms_load: cannot start the relay\n");
    std::exit(1);
  }
  host_->maximumPacketSize = wire::kEnetMaxPacketBytes;
  // Room for what arrives while this thread waits for a core, as the rooms server has.
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_RCVBUF, 4 * 1024 * 1024);
  enet_socket_set_option(host_->socket, ENET_SOCKOPT_SNDBUF, 4 * 1024 * 1024);
  host_->duplicatePeers = static_cast<std::size_t>(maxPeers);
  ENetAddress bound{};
  enet_socket_get_address(host_->socket, &bound);
  port_ = bound.port;
  thread_ = std::thread([this] { loop(); });
}

RelayServer::~RelayServer() {
  stopping_ = true;
  thread_.join();
  enet_host_destroy(host_);
}

void RelayServer::loop() {
  while (!stopping_) {
    ENetEvent event;
    int r = enet_host_service(host_, &event, 5);
    while (r > 0) {
      switch (event.type) {
        case ENET_EVENT_TYPE_CONNECT:
          if (groups_.empty() || groups_.back().size() == 4) groups_.emplace_back();
          groups_.back().push_back(event.peer);
          // The pointer field carries a group index, not an address, so growth of groups_ cannot
          // invalidate it. The ninth peer opens the third group and gets 2.
          event.peer->data = reinterpret_cast<void*>(groups_.size() - 1);
          break;
        case ENET_EVENT_TYPE_RECEIVE:
          relay(event.peer, event);
          enet_packet_destroy(event.packet);
          break;
        default:
          break;
      }
      r = enet_host_check_events(host_, &event);
    }
    // Sends the queued relays now rather than at the next service call.
    enet_host_flush(host_);
    timespec ts{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
    cpuSeconds_ = static_cast<double>(ts.tv_sec) + static_cast<double>(ts.tv_nsec) * 1e-9;
  }
}

void RelayServer::relay(ENetPeer* from, const ENetEvent& event) {
  messagesIn_.fetch_add(1, std::memory_order_relaxed);
  const bool reliable = event.channelID == wire::kReliableChannel;
  const auto& group = groups_[reinterpret_cast<std::size_t>(from->data)];
  ENetPacket* packet = enet_packet_create(event.packet->data, event.packet->dataLength,
                                          reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNRELIABLE_FRAGMENT);
  for (ENetPeer* to : group) {
    if (to == from && !reliable) continue;
    if (to->state != ENET_PEER_STATE_CONNECTED) continue;
    enet_peer_send(to, event.channelID, packet);
    messagesOut_.fetch_add(1, std::memory_order_relaxed);
  }
  // A successful send takes a reference and ENet then frees the packet; with no recipient the
  // count stays 0 and it must be freed here.
  if (packet->referenceCount == 0) enet_packet_destroy(packet);
}

}  // namespace tb::rooms::load
