/*
 * Spends tokens from a bucket per client key and works out how long a refused client should wait.
 * Shared buckets are asked first, and the local map decides only when they give no verdict. The
 * mutex guards that map; tokens are topped up only when a bucket is looked at, so local paths call
 * refill before reading them.
 */
#include "server/services/rate_limiter.h"

#include <algorithm>
#include <cmath>
#include <iterator>

namespace tb::services {

// A request costs a whole token, so a burst below 1 would refuse every local request.
RateLimiter::RateLimiter(double perSecond, double burst, std::string name, SharedBuckets* shared)
    : name_(std::move(name)), shared_(shared), perSecond_(perSecond), burst_(std::max(1.0, burst)) {}

void RateLimiter::refill(Bucket& bucket, std::int64_t nowMs) const {
  // A clock that steps back counts as no time passed.
  const double elapsed = std::max<std::int64_t>(0, nowMs - bucket.updatedMs) / 1000.0;
  bucket.tokens = std::min(burst_, bucket.tokens + elapsed * perSecond_);
  bucket.updatedMs = std::max(bucket.updatedMs, nowMs);
}

bool RateLimiter::allow(const std::string& key, std::int64_t nowMs) {
  if (perSecond_ <= 0) return true;
  if (shared_)
    if (auto verdict = shared_->take(name_, key, perSecond_, burst_, nowMs)) return verdict->allowed;
  return allowLocally(key, nowMs);
}

bool RateLimiter::allowLocally(const std::string& key, std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  auto [it, fresh] = buckets_.try_emplace(key, Bucket{burst_, nowMs});
  refill(it->second, nowMs);
  if (it->second.tokens < 1.0) return false;
  it->second.tokens -= 1.0;
  return true;
}

int RateLimiter::retryAfterSeconds(const std::string& key, std::int64_t nowMs) {
  if (shared_ && perSecond_ > 0)
    if (auto verdict = shared_->take(name_, key, perSecond_, burst_, nowMs, false)) return verdict->retryAfterSeconds;
  std::lock_guard lock(mutex_);
  auto it = buckets_.find(key);
  if (it == buckets_.end() || perSecond_ <= 0) return 1;
  refill(it->second, nowMs);
  // With 0.25 tokens left at 0.5 per second, 0.75 / 0.5 = 1.5, rounded up to 2.
  return std::max(1, static_cast<int>(std::ceil((1.0 - it->second.tokens) / perSecond_)));
}

void RateLimiter::prune(std::int64_t nowMs) {
  std::lock_guard lock(mutex_);
  for (auto it = buckets_.begin(); it != buckets_.end();) {
    refill(it->second, nowMs);
    // A full bucket equals the one allowLocally would create afresh.
    it = it->second.tokens >= burst_ ? buckets_.erase(it) : std::next(it);
  }
}

}  // namespace tb::services
