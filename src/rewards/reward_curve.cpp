/*
 * Finds the first segment whose end reaches x, so the keys must be sorted by x. Two keys at the
 * same x make a step.
 */
#include "rewards/reward_curve.h"

#include <cmath>

namespace tb {

float evaluateCurve(const std::vector<Vec2>& keys, float x) {
  if (keys.empty()) return 0.0f;
  if (x <= keys.front().x) return keys.front().y;
  for (std::size_t i = 1; i < keys.size(); ++i) {
    const Vec2 a = keys[i - 1], b = keys[i];
    // Between (0, 10) and (4, 30), x = 1 gives 10 + 20 * 1 / 4 = 15.
    if (x <= b.x) return b.x > a.x ? a.y + (b.y - a.y) * (x - a.x) / (b.x - a.x) : b.y;
  }
  return keys.back().y;
}

int roundHalfToEven(float value) { return static_cast<int>(std::nearbyint(value)); }

}  // namespace tb
