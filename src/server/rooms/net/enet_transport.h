#pragma once
// The lowest layer: one ENet host serviced on its own thread. Other threads talk to it through a
// command queue (and a wake-up pipe, so a queued send goes out at once); on the network thread
// the same calls act immediately. Events reach a handler on the network thread.
#include <atomic>
#include <chrono>
#include <cstdint>
#include <mutex>
#include <span>
#include <string>
#include <thread>
#include <unordered_map>
#include <vector>

#include "server/rooms/protocol/messages.h"

struct _ENetHost;
struct _ENetPeer;

namespace tb::rooms {

using PeerId = std::uint64_t;
using Clock = std::chrono::steady_clock;

struct TransportConfig {
  std::string bindAddress;  // empty: an outgoing-only host bound to no fixed port
  std::uint16_t port = 0;   // with a bind address; 0 lets the OS choose
  std::size_t maxPeers = 1;
  std::size_t duplicatePeers = 0xFFF;     // ENet's cap on peers from one IP address
  std::uint32_t timeoutMs = 10000;        // silence before a connected peer is dropped
  std::uint32_t connectTimeoutMs = 5000;  // for outgoing connects
  std::uint32_t shutdownReason = 0;       // sent to every peer when the transport stops
  // Socket buffers; 0 keeps ENet's 256 KiB. A server needs room for the datagrams that arrive
  // while its thread is not running: thousands of peers fill 256 KiB within milliseconds.
  int socketBufferBytes = 0;
};

class TransportHandler {
 public:
  virtual ~TransportHandler() = default;
  virtual void onConnected(PeerId peer, const std::string& address) = 0;
  virtual void onMessage(PeerId peer, std::uint8_t channel, std::span<const std::uint8_t> bytes) = 0;
  // `wasConnected` is false for an outgoing connect that never completed.
  virtual void onDisconnected(PeerId peer, std::uint32_t reason, bool wasConnected) = 0;
  // After each round of events; returns how long the transport may sleep before the next call.
  virtual std::chrono::milliseconds onTick(Clock::time_point now) = 0;
  // After what the round queued has gone out to the socket.
  virtual void onFlushed(Clock::time_point) {}
};

class EnetTransport {
 public:
  EnetTransport(TransportConfig config, TransportHandler& handler);
  ~EnetTransport();
  EnetTransport(const EnetTransport&) = delete;
  EnetTransport& operator=(const EnetTransport&) = delete;

  // Creates the host (binding the port, for a server) and starts the network thread.
  bool start(std::string* error);
  // Tells every peer `shutdownReason`, stops the thread and frees the host.
  void stop();
  bool running() const { return thread_.joinable(); }
  std::uint16_t port() const { return boundPort_; }
  bool onNetworkThread() const { return std::this_thread::get_id() == threadId_.load(); }
  // Network thread: every message delivered now reached the socket at or after this moment,
  // the last time the socket was found empty. A busy server reads late, not its peers.
  Clock::time_point readSince() const { return readSince_; }

  // Any thread. The outcome arrives as onConnected or onDisconnected(wasConnected = false).
  PeerId connect(const std::string& host, std::uint16_t port);
  void send(PeerId peer, std::uint8_t channel, Bytes bytes);
  // One packet shared by every receiver.
  void send(std::span<const PeerId> peers, std::uint8_t channel, Bytes bytes);
  // The same from bytes the caller keeps: copied straight into the packet on the network thread.
  void send(std::span<const PeerId> peers, std::uint8_t channel, std::span<const std::uint8_t> bytes);
  // Graceful: queued reliable data goes first. Nothing more is delivered from that peer.
  void disconnect(PeerId peer, std::uint32_t reason);

 private:
  struct Command {
    enum class Kind { Connect, Send, Disconnect } kind = Kind::Send;
    std::vector<PeerId> peers;
    std::uint8_t channel = 0;
    Bytes bytes;
    std::string host;
    std::uint16_t port = 0;
    std::uint32_t reason = 0;
  };

  // Each ENet peer carries its id in its user data, so events need no lookup.
  struct PeerSlot {
    _ENetPeer* peer = nullptr;
    bool connected = false;
    bool closing = false;  // nothing more is delivered from it or sent to it
  };

  void submit(Command command);
  void execute(Command& command);
  void sendNow(std::span<const PeerId> peers, std::uint8_t channel, std::span<const std::uint8_t> bytes);
  void runQueued();
  void loop();
  void handleEvent(void* event);
  void waitForActivity(std::chrono::milliseconds timeout);
  void wake();
  void shutdownPeers();
  PeerSlot* findPeer(PeerId id);
  static PeerId idOf(const _ENetPeer* peer);
  void track(PeerId id, _ENetPeer* peer);
  void forget(PeerId id);

  TransportConfig config_;
  TransportHandler& handler_;
  _ENetHost* host_ = nullptr;
  std::uint16_t boundPort_ = 0;
  std::thread thread_;
  std::atomic<std::thread::id> threadId_{};
  std::atomic<bool> stopping_{false};
  std::atomic<bool> wakePending_{false};
  int wakePipe_[2] = {-1, -1};

  std::mutex mutex_;
  std::vector<Command> queue_;
  std::atomic<PeerId> nextPeerId_{1};

  // Network thread only.
  Clock::time_point readSince_{};
  std::unordered_map<PeerId, PeerSlot> peers_;
};

}  // namespace tb::rooms
