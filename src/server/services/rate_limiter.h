#pragma once
// Token buckets per client key: `burst` requests at once, refilled at `perSecond`. Given shared
// buckets (Redis), a client's budget is one across every process; while Redis cannot answer,
// the process's own buckets stand in.
#include <cstdint>
#include <mutex>
#include <string>
#include <unordered_map>

#include "server/services/shared_buckets.h"

namespace tb::services {

class RateLimiter {
 public:
  RateLimiter(double perSecond, double burst, std::string name = {}, SharedBuckets* shared = nullptr);

  // Takes one token for `key`; false when its bucket is empty. A rate of 0 or less disables it.
  bool allow(const std::string& key, std::int64_t nowMs);
  // Seconds until `key` may try again (at least 1).
  int retryAfterSeconds(const std::string& key, std::int64_t nowMs);
  // Forgets buckets that have refilled completely, so idle clients cost no memory.
  void prune(std::int64_t nowMs);

 private:
  struct Bucket {
    double tokens;
    std::int64_t updatedMs;
  };
  void refill(Bucket& bucket, std::int64_t nowMs) const;
  bool allowLocally(const std::string& key, std::int64_t nowMs);

  std::string name_;
  SharedBuckets* shared_;

  double perSecond_;
  double burst_;
  std::mutex mutex_;
  std::unordered_map<std::string, Bucket> buckets_;
};

}  // namespace tb::services
