/*
 * Keeps the table of open connections within a total cap and a per-address cap. admit() makes room
 * by evicting the longest idle entry or else refuses, setIdle() marks which entries may be
 * evicted, and remove() drops one that has ended. One mutex guards the table, the address counts
 * and the idle ticks, while closers run only after it is released.
 */
#include "server/services/http/connection_registry.h"

#include <algorithm>
#include <vector>

namespace tb::services {

// A total below 1 becomes 1, and a negative address cap becomes 0, which switches that check off.
ConnectionRegistry::ConnectionRegistry(int maxTotal, int maxPerAddress)
    : maxTotal_(std::max(1, maxTotal)), maxPerAddress_(std::max(0, maxPerAddress)) {}

// Scans every entry, so the caller must hold the lock.
std::unordered_map<std::uint64_t, ConnectionRegistry::Entry>::iterator ConnectionRegistry::longestIdle(
    const std::string* address) {
  auto best = entries_.end();
  for (auto it = entries_.begin(); it != entries_.end(); ++it) {
    if (!it->second.idle || (address && it->second.address != *address)) continue;
    if (best == entries_.end() || it->second.idleSince < best->second.idleSince) best = it;
  }
  return best;
}

// Drops an address at count zero, so perAddress_ holds only addresses with open connections.
void ConnectionRegistry::forget(std::unordered_map<std::uint64_t, Entry>::iterator it) {
  auto count = perAddress_.find(it->second.address);
  if (count != perAddress_.end() && --count->second <= 0) perAddress_.erase(count);
  entries_.erase(it);
}

ConnectionRegistry::Closer ConnectionRegistry::evict(std::unordered_map<std::uint64_t, Entry>::iterator it) {
  // The closer is moved out first, as forget() destroys the entry.
  Closer closer = std::move(it->second.closer);
  forget(it);
  return closer;
}

std::uint64_t ConnectionRegistry::admit(const std::string& address, Closer closer) {
  std::vector<Closer> evicted;
  std::uint64_t id = 0;
  {
    std::lock_guard lock(mutex_);
    bool refused = false;
    if (maxPerAddress_ > 0) {
      auto count = perAddress_.find(address);
      if (count != perAddress_.end() && count->second >= maxPerAddress_) {
        auto victim = longestIdle(&address);
        if (victim == entries_.end())
          refused = true;
        else
          evicted.push_back(evict(victim));
      }
    }
    // An eviction above has already freed a place, so one admission evicts at most one connection.
    if (!refused && static_cast<int>(entries_.size()) >= maxTotal_) {
      auto victim = longestIdle(nullptr);
      if (victim == entries_.end())
        refused = true;
      else
        evicted.push_back(evict(victim));
    }
    if (!refused) {
      // Ids start at 1, leaving 0 to mean refused.
      id = nextId_++;
      entries_.emplace(id, Entry{address, std::move(closer)});
      ++perAddress_[address];
    }
  }
  // Run without the lock, so a closer may call back into the registry without deadlock.
  for (auto& close : evicted)
    if (close) close();
  return id;
}

bool ConnectionRegistry::setIdle(std::uint64_t id, bool idle) {
  std::lock_guard lock(mutex_);
  auto it = entries_.find(id);
  if (it == entries_.end()) return false;
  it->second.idle = idle;
  // A counter instead of a clock: later idling always gets a higher tick, so there are no ties.
  if (idle) it->second.idleSince = ++tick_;
  return true;
}

void ConnectionRegistry::remove(std::uint64_t id) {
  std::lock_guard lock(mutex_);
  // An evicted id is already gone, and removing it again does nothing.
  auto it = entries_.find(id);
  if (it != entries_.end()) forget(it);
}

void ConnectionRegistry::closeAll() {
  std::vector<Closer> closers;
  {
    std::lock_guard lock(mutex_);
    // Closers are copied and the entries stay until remove() is called.
    for (auto& [id, entry] : entries_) closers.push_back(entry.closer);
  }
  for (auto& close : closers)
    if (close) close();
}

int ConnectionRegistry::size() const {
  std::lock_guard lock(mutex_);
  return static_cast<int>(entries_.size());
}

int ConnectionRegistry::idleCount() const {
  std::lock_guard lock(mutex_);
  int idle = 0;
  for (const auto& [id, entry] : entries_) idle += entry.idle ? 1 : 0;
  return idle;
}

}  // namespace tb::services
