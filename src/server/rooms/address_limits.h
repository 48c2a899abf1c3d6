#pragma once
// What one IP address may do, whichever of its connections does it. The message budget is
// shared by all its connections and outlives them, so reconnecting never refills it; new
// connections have a budget of their own; and lines logged about the address are few.
#include <string>
#include <unordered_map>

#include "server/rooms/rooms_server_config.h"
#include "server/rooms/token_bucket.h"

namespace tb::rooms {

struct AddressState {
  int connections = 0;
  TokenBucket messages;
  TokenBucket connects;
  Clock::time_point quietUntil{};  // no further log line about this address before then
};

enum class Admission { Accepted, TooMany, TooFast };

class AddressLimits {
 public:
  explicit AddressLimits(const RoomsServerConfig& config) : config_(config) {}

  // A new connection from `address`. Accepted ones count until release(); the returned state
  // stays valid as long as it has a connection.
  Admission admit(const std::string& address, Clock::time_point now, AddressState** state);
  void release(AddressState& state) { --state.connections; }

  // One message from a connection of `state` that arrived in [earliest, now].
  bool charge(AddressState& state, Clock::time_point earliest, Clock::time_point now) {
    return state.messages.take(earliest, now);
  }

  // Whether a line about this address may be logged now (at most one per quiet period).
  bool mayLog(AddressState& state, Clock::time_point now);

  // Forgets addresses with no connection whose budgets have refilled: nothing is owed.
  void sweep(Clock::time_point now);
  std::size_t tracked() const { return addresses_.size(); }

 private:
  AddressState& stateFor(const std::string& address, Clock::time_point now);

  const RoomsServerConfig& config_;
  std::unordered_map<std::string, AddressState> addresses_;
};

}  // namespace tb::rooms
