/*
 * Keeps a connection count and two token buckets per address, created on first contact and dropped
 * by sweep() once they hold nothing worth remembering.
 */
#include "server/rooms/address_limits.h"

namespace tb::rooms {
namespace {

constexpr auto kLogQuietPeriod = std::chrono::seconds(10);

}  // namespace

AddressState& AddressLimits::stateFor(const std::string& address, Clock::time_point now) {
  auto [it, added] = addresses_.try_emplace(address);
  AddressState& s = it->second;
  if (added) {
    s.messages = TokenBucket(config_.addressRequestsPerSecond, config_.addressRequestBurst, now);
    s.connects = TokenBucket(config_.addressConnectsPerSecond, config_.addressConnectBurst, now);
  }
  return s;
}

Admission AddressLimits::admit(const std::string& address, Clock::time_point now, AddressState** state) {
  AddressState& s = stateFor(address, now);
  *state = &s;
  // The cap is checked first, so a refusal for too many connections spends no connect token.
  if (s.connections >= config_.maxConnectionsPerAddress) return Admission::TooMany;
  if (!s.connects.take(now)) return Admission::TooFast;
  ++s.connections;
  return Admission::Accepted;
}

bool AddressLimits::mayLog(AddressState& state, Clock::time_point now) {
  if (now < state.quietUntil) return false;
  state.quietUntil = now + kLogQuietPeriod;
  return true;
}

void AddressLimits::sweep(Clock::time_point now) {
  std::erase_if(addresses_, [now](const auto& entry) {
    const AddressState& s = entry.second;
    // A full bucket equals a new one, so erasing the entry gives the address no extra budget;
    // waiting for quietUntil keeps the log pause too.
    return s.connections == 0 && s.messages.full(now) && s.connects.full(now) && now >= s.quietUntil;
  });
}

}  // namespace tb::rooms
