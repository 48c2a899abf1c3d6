/*
 * Charges requests to token buckets held in Redis. take() leases a connection, runs the Lua script
 * with no lock held, hands the connection back and turns the two-number reply into a verdict, or
 * into nullopt when there is no usable reply. One mutex guards both the idle connections and the
 * trouble state, so callers on different threads wait for each other only briefly, not for a Redis
 * round trip.
 */
#include "server/services/shared_buckets.h"

#include "platform/core/log.h"

namespace tb::services {
namespace {

// KEYS[1] the bucket; ARGV now (ms), tokens per second, burst, 1 to take a token or 0 to look.
// The same refill rule as the in-process buckets; an idle bucket expires once it would be full.
constexpr const char* kTakeScript = R"lua(
local now = tonumber(ARGV[1])
local rate = tonumber(ARGV[2])
local burst = tonumber(ARGV[3])
local taking = ARGV[4] == '1'
local held = redis.call('HMGET', KEYS[1], 'tokens', 'at')
local tokens = tonumber(held[1]) or burst
local at = tonumber(held[2]) or now
if now > at then
  tokens = math.min(burst, tokens + (now - at) / 1000 * rate)
  at = now
end
local allowed = 0
if tokens >= 1 then
  allowed = 1
  if taking then tokens = tokens - 1 end
end
if taking then
  redis.call('HSET', KEYS[1], 'tokens', tostring(tokens), 'at', tostring(at))
  redis.call('PEXPIRE', KEYS[1], math.ceil(burst / rate * 1000) + 1000)
end
local wait = 1
if tokens < 1 then wait = math.max(1, math.ceil((1 - tokens) / rate)) end
return {allowed, wait}
)lua";

}  // namespace

SharedBuckets::SharedBuckets(redis::RedisAddress address) : address_(std::move(address)) {}

SharedBuckets::~SharedBuckets() = default;

std::unique_ptr<redis::RedisConnection> SharedBuckets::lease() {
  std::lock_guard lock(mutex_);
  // The pool has no upper limit: it grows to the largest number of takes that ran at once, and
  // idle connections stay open for reuse.
  if (idle_.empty()) return std::make_unique<redis::RedisConnection>(address_, std::chrono::milliseconds(200));
  auto connection = std::move(idle_.back());
  idle_.pop_back();
  return connection;
}

void SharedBuckets::giveBack(std::unique_ptr<redis::RedisConnection> connection) {
  std::lock_guard lock(mutex_);
  idle_.push_back(std::move(connection));
}

void SharedBuckets::logTrouble(const std::string& why, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  // One line when it starts and one a minute while it lasts.
  if (troubled_ && nowMs - lastTroubleLogMs_ < 60'000) return;
  troubled_ = true;
  lastTroubleLogMs_ = nowMs;
  tb::log("services: rate limits kept in this process only: " + why);
}

std::optional<BucketVerdict> SharedBuckets::take(const std::string& bucket, const std::string& key, double perSecond,
                                                 double burst, std::int64_t nowMs, bool take) {
  auto connection = lease();
  std::string why;
  // Worked example: at 0.25 tokens a second and a burst of 3, a bucket left with 0.25 tokens 1000
  // ms ago refills to 0.5. That is below 1, so the reply is {0, 2}: refused, and the missing 0.5
  // takes 2 seconds.
  auto reply = connection->script(
      kTakeScript, {"ratelimit:" + bucket + ":" + key},
      {std::to_string(nowMs), std::to_string(perSecond), std::to_string(burst), take ? "1" : "0"}, &why);
  giveBack(std::move(connection));
  if (!reply || reply->isError() || reply->elements.size() != 2) {
    logTrouble(reply ? "Redis answered: " + reply->text : why, nowMs);
    return std::nullopt;
  }
  {
    std::lock_guard lock(mutex_);
    if (troubled_) tb::log("services: rate limits shared through Redis again");
    troubled_ = false;
  }
  return BucketVerdict{reply->elements[0].asInt() == 1, static_cast<int>(reply->elements[1].asInt(1))};
}

}  // namespace tb::services
