#pragma once
// The rooms client's network-thread half. It says hello when the connection opens, decodes what
// the server sends (off the main thread), sends the latest state streams at the send rate, and
// hands every event to `deliver`, which posts it to the game's main thread.
#include <functional>
#include <map>
#include <mutex>
#include <variant>

#include "backends/rooms/rooms_client_config.h"
#include "server/rooms/net/enet_transport.h"

namespace tb::rooms {

struct LinkDisconnected {
  DisconnectCause cause = DisconnectCause::None;
};

using LinkEvent = std::variant<LinkDisconnected, ServerMessage>;

class ClientLink : public TransportHandler {
 public:
  using Deliver = std::function<void(std::uint64_t epoch, LinkEvent event)>;

  ClientLink(const RoomsClientConfig& config, Deliver deliver);
  void attach(EnetTransport& transport) { transport_ = &transport; }

  // Main thread.
  void open(std::uint64_t epoch, Bytes hello);
  void close();
  void send(Bytes message);
  void setStream(int id, Bytes values);
  void dropStream(int id);

  // Network thread.
  void onConnected(PeerId peer, const std::string& address) override;
  void onMessage(PeerId peer, std::uint8_t channel, std::span<const std::uint8_t> bytes) override;
  void onDisconnected(PeerId peer, std::uint32_t reason, bool wasConnected) override;
  std::chrono::milliseconds onTick(Clock::time_point now) override;

 private:
  // Ends the current connection from this side; the caller holds mutex_.
  void endLocked(DisconnectCause cause);
  void flushStreamsLocked();

  const RoomsClientConfig& config_;
  Deliver deliver_;
  EnetTransport* transport_ = nullptr;

  std::mutex mutex_;
  PeerId peer_ = 0;
  std::uint64_t epoch_ = 0;
  Bytes hello_;
  bool connected_ = false;
  bool welcomed_ = false;
  Clock::time_point handshakeDeadline_{};
  Clock::time_point nextStreamSend_{};
  std::map<int, Bytes> streams_;  // latest unsent value per object
};

}  // namespace tb::rooms
