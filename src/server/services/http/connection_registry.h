#pragma once
// Every open connection of the HTTP server, counted in total and per address. At a cap, the
// connection that has been idle between requests the longest gives up its place to the
// newcomer; with none idle, the newcomer is turned away. No socket here, so it tests on its own.
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <unordered_map>

namespace tb::services {

class ConnectionRegistry {
 public:
  // `maxPerAddress` 0: no cap per address (behind a proxy every peer is the proxy).
  ConnectionRegistry(int maxTotal, int maxPerAddress);

  // Asks the connection to close; called from any thread, never under the registry's lock.
  using Closer = std::function<void()>;
  // Registers a connection from `address` and answers its id, or 0 when it is turned away.
  std::uint64_t admit(const std::string& address, Closer closer);
  // A connection waiting for its next request is idle. False when it has been evicted meanwhile:
  // it must close.
  bool setIdle(std::uint64_t id, bool idle);
  void remove(std::uint64_t id);
  void closeAll();
  int size() const;
  int idleCount() const;

 private:
  struct Entry {
    std::string address;
    Closer closer;
    bool idle = false;
    std::uint64_t idleSince = 0;
  };
  // The longest idle entry, of `address` alone when given; end() when none is idle.
  std::unordered_map<std::uint64_t, Entry>::iterator longestIdle(const std::string* address);
  Closer evict(std::unordered_map<std::uint64_t, Entry>::iterator it);
  void forget(std::unordered_map<std::uint64_t, Entry>::iterator it);

  const int maxTotal_;
  const int maxPerAddress_;
  mutable std::mutex mutex_;
  std::unordered_map<std::uint64_t, Entry> entries_;
  std::unordered_map<std::string, int> perAddress_;
  std::uint64_t nextId_ = 1;
  std::uint64_t tick_ = 0;
};

}  // namespace tb::services
