#pragma once
// A loopback UDP relay between clients and a server that drops, delays, reorders and duplicates
// datagrams, or swallows them all (a dead link). Each client gets its own upstream socket, so the
// server still sees separate peers. Seeded, so a failing run can be repeated.
#include <atomic>
#include <cstdint>
#include <mutex>
#include <thread>

namespace tb::rooms::testing {

struct LinkFaults {
  double drop = 0.0;       // chance a datagram is lost
  double duplicate = 0.0;  // chance it is delivered twice
  int minDelayMs = 0;      // each copy is held a random time in [min, max]; different holds reorder
  int maxDelayMs = 0;
  bool blackhole = false;  // nothing passes, either way
};

class UdpProxy {
 public:
  UdpProxy(std::uint16_t serverPort, unsigned seed);
  ~UdpProxy();
  UdpProxy(const UdpProxy&) = delete;
  UdpProxy& operator=(const UdpProxy&) = delete;

  std::uint16_t port() const { return port_; }
  void setFaults(const LinkFaults& faults);
  std::uint64_t forwarded() const { return forwarded_; }

 private:
  struct State;
  void run();

  std::uint16_t port_ = 0;
  std::unique_ptr<State> state_;
  std::atomic<bool> stop_{false};
  std::atomic<std::uint64_t> forwarded_{0};
  std::thread thread_;
};

}  // namespace tb::rooms::testing
