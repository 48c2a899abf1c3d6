#pragma once
// A curve through a few keys (x, y), straight between them and flat beyond the ends: the
// scene's way of shaping a reward distribution.
#include <vector>

#include "platform/core/math.h"

namespace tb {

float evaluateCurve(const std::vector<Vec2>& keys, float x);
// Rounds to the nearest whole number, halves going to the even neighbour (2.5 -> 2, 3.5 -> 4).
int roundHalfToEven(float value);

}  // namespace tb
