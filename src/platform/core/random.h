#pragma once
// The engine's one random generator. Integer ranges exclude the upper bound, float ranges
// include both ends.
#include <cstdint>
#include <optional>
#include <random>

namespace tb {

class Random {
 public:
  void seed(std::uint32_t seed) { engine_.seed(seed); }
  // The game seeds from the clock; a forced seed (the scenario runner's `seed`) wins over it.
  void seedFromClock(std::uint64_t clockValue);
  void setForcedSeed(std::optional<std::uint32_t> seed);
  const std::optional<std::uint32_t>& forcedSeed() const { return forced_; }

  int range(int minInclusive, int maxExclusive);
  float range(float minInclusive, float maxInclusive);
  float value() { return range(0.0f, 1.0f); }

 private:
  std::mt19937 engine_{5489u};
  std::optional<std::uint32_t> forced_;
};

}  // namespace tb
