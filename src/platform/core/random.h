#pragma once
// The engine's one random generator. Integer ranges exclude the upper bound, float ranges
// include both ends.
#include <cstdint>
#include <optional>
#include <random>

namespace tb {

class Random {
 public:
  void seed(std::uint32_t seed) {
    engine_.seed(seed);
    drawDigest_ = kDigestStart;
  }
  // The game seeds from the clock; a forced seed (the scenario runner's `seed`) wins over it.
  void seedFromClock(std::uint64_t clockValue);
  void setForcedSeed(std::optional<std::uint32_t> seed);
  const std::optional<std::uint32_t>& forcedSeed() const { return forced_; }
  // Every scene starts from a seed of its own (the forced one, or one from the clock), which it
  // keeps: whatever the scene draws follows from it, so a recording of the scene needs only the
  // seed and its inputs. `reseedScene` starts the scene's sequence again.
  void seedScene(std::uint64_t clockValue);
  void reseedScene() { seed(sceneSeed_); }
  std::uint32_t sceneSeed() const { return sceneSeed_; }

  int range(int minInclusive, int maxExclusive);
  float range(float minInclusive, float maxInclusive);
  float value() { return range(0.0f, 1.0f); }

  // A running hash of every number drawn since the last seeding: two runs that drew
  // differently part here.
  std::uint64_t drawDigest() const { return drawDigest_; }

 private:
  std::mt19937 engine_{5489u};
  std::optional<std::uint32_t> forced_;
  std::uint32_t sceneSeed_ = 5489u;
  static constexpr std::uint64_t kDigestStart = 14695981039346656037ull;
  std::uint64_t drawDigest_ = kDigestStart;
  void mix(std::uint32_t v) { drawDigest_ = (drawDigest_ ^ v) * 1099511628211ull; }
};

}  // namespace tb
