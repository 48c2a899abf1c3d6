#pragma once
// A budget of `rate` tokens a second, never more than `burst` saved.
#include <algorithm>

#include "server/rooms/net/enet_transport.h"

namespace tb::rooms {

class TokenBucket {
 public:
  TokenBucket() = default;
  TokenBucket(double rate, double burst, Clock::time_point now)
      : rate_(rate), burst_(burst), tokens_(burst), last_(now) {}

  bool take(Clock::time_point now) { return take(now, now); }

  // For something that arrived at some moment in [earliest, now]: a server that read it late
  // must not charge the sender for the delay. Saving is capped up to `earliest`; the rest of
  // the window is credited in full, so a backlog read in one go after a stall costs what it
  // would have cost read as it came, and never more than a steady sender could have spent.
  bool take(Clock::time_point earliest, Clock::time_point now) {
    if (earliest > last_) {
      tokens_ = std::min(burst_, tokens_ + seconds(earliest - last_) * rate_);
      last_ = earliest;
    }
    if (now > last_) {
      tokens_ += seconds(now - last_) * rate_;
      last_ = now;
    }
    if (tokens_ < 1.0) return false;
    tokens_ -= 1.0;
    return true;
  }

  // Whether the bucket would be full again by `now` (nothing is owed any more).
  bool full(Clock::time_point now) const { return tokens_ + seconds(now - last_) * rate_ >= burst_; }

 private:
  static double seconds(Clock::duration d) { return std::chrono::duration<double>(d).count(); }

  double rate_ = 0.0;
  double burst_ = 0.0;
  double tokens_ = 0.0;
  Clock::time_point last_{};
};

}  // namespace tb::rooms
