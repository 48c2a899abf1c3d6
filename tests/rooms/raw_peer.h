#pragma once
// A bare ENet peer speaking the protocol by hand, serviced on the test's thread. It sends what
// the real client never would (other players' streams, garbage, floods), so the tests can show
// that the server itself enforces every rule.
#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "server/rooms/protocol/codec.h"

struct _ENetHost;
struct _ENetPeer;

namespace tb::rooms::testing {

class RawPeer {
 public:
  explicit RawPeer(std::uint16_t port);
  ~RawPeer();
  RawPeer(const RawPeer&) = delete;
  RawPeer& operator=(const RawPeer&) = delete;

  bool connected() const { return connected_; }
  bool disconnected() const { return disconnected_; }
  std::uint32_t disconnectReason() const { return reason_; }

  void send(const ClientMessage& message, std::uint8_t channel = 0);
  void sendRaw(const Bytes& bytes, std::uint8_t channel = 0);
  // Services the host until `done` holds or the deadline passes.
  bool pumpUntil(const std::function<bool()>& done, std::chrono::milliseconds deadline = std::chrono::seconds(15));

  // Hello, then waits for the welcome.
  bool hello(const std::string& nick, const std::string& version = "1.0");
  // Joins or creates a room and waits until inside; returns the room number (0 on failure).
  int enter(const std::string& room, const RoomOptions& options);

  template <class T>
  int count() const {
    int n = 0;
    for (const auto& m : received) n += std::holds_alternative<T>(m) ? 1 : 0;
    return n;
  }
  template <class T>
  const T* last() const {
    for (auto it = received.rbegin(); it != received.rend(); ++it)
      if (auto* m = std::get_if<T>(&*it)) return m;
    return nullptr;
  }
  std::optional<RoomsError> lastError() const {
    const msg::Error* e = last<msg::Error>();
    return e ? std::optional<RoomsError>(e->code) : std::nullopt;
  }

  std::vector<ServerMessage> received;

 private:
  _ENetHost* host_ = nullptr;
  _ENetPeer* peer_ = nullptr;
  bool connected_ = false;
  bool disconnected_ = false;
  std::uint32_t reason_ = 0;
};

}  // namespace tb::rooms::testing
