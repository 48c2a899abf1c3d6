#pragma once
// Rate-limit buckets kept in Redis, so every services process behind a balancer charges a
// client's requests to the same budget. Each take is one script run, atomic in Redis.
#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "server/redis/redis_connection.h"

namespace tb::services {

struct BucketVerdict {
  bool allowed = false;
  int retryAfterSeconds = 1;
};

class SharedBuckets {
 public:
  explicit SharedBuckets(redis::RedisAddress address);
  ~SharedBuckets();

  // Takes one token from `bucket`/`key` (or only looks, with take false). Nullopt when Redis
  // cannot answer: the caller then limits in its own process.
  std::optional<BucketVerdict> take(const std::string& bucket, const std::string& key, double perSecond, double burst,
                                    std::int64_t nowMs, bool take = true);

 private:
  std::unique_ptr<redis::RedisConnection> lease();
  void giveBack(std::unique_ptr<redis::RedisConnection> connection);
  void logTrouble(const std::string& why, std::int64_t nowMs);

  redis::RedisAddress address_;
  std::mutex mutex_;
  std::vector<std::unique_ptr<redis::RedisConnection>> idle_;
  std::int64_t lastTroubleLogMs_ = 0;
  bool troubled_ = false;
};

}  // namespace tb::services
