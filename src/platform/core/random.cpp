#include "platform/core/random.h"

namespace tb {

void Random::seedFromClock(std::uint64_t clockValue) {
  seed(forced_ ? *forced_ : static_cast<std::uint32_t>(clockValue ^ (clockValue >> 32)));
}

void Random::seedScene(std::uint64_t clockValue) {
  sceneSeed_ = forced_ ? *forced_ : static_cast<std::uint32_t>(clockValue ^ (clockValue >> 32));
  seed(sceneSeed_);
}

void Random::setForcedSeed(std::optional<std::uint32_t> s) {
  forced_ = s;
  if (s) seed(*s);
}

int Random::range(int minInclusive, int maxExclusive) {
  // An empty range gives its lower bound, as the platform the game was designed on does.
  if (maxExclusive <= minInclusive) return minInclusive;
  const int v = std::uniform_int_distribution<int>(minInclusive, maxExclusive - 1)(engine_);
  mix(static_cast<std::uint32_t>(v));
  return v;
}

float Random::range(float minInclusive, float maxInclusive) {
  if (maxInclusive < minInclusive) std::swap(minInclusive, maxInclusive);
  // Draw on a 24-bit grid so both ends can come up.
  const std::uint32_t r = engine_() >> 8;
  mix(r);
  const float t = static_cast<float>(r) / static_cast<float>((1u << 24) - 1u);
  return minInclusive + (maxInclusive - minInclusive) * t;
}

}  // namespace tb
