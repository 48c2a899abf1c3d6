#pragma once
// An axis-aligned rectangle, in whatever units its user states (canvas units or screen pixels).
#include <algorithm>

#include "platform/core/math.h"

namespace tb {

struct Rect {
  float x = 0.0f;
  float y = 0.0f;
  float width = 0.0f;
  float height = 0.0f;

  static Rect fromMinMax(Vec2 a, Vec2 b) {
    const Vec2 lo = glm::min(a, b), hi = glm::max(a, b);
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  Vec2 min() const { return {x, y}; }
  Vec2 max() const { return {x + width, y + height}; }
  Vec2 size() const { return {width, height}; }
  Vec2 center() const { return {x + width * 0.5f, y + height * 0.5f}; }
  // Edges count as inside, so a point on the line between two halves reaches the upper one.
  bool contains(Vec2 p) const { return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height; }
  // The overlap; zero-sized (at the nearest corner) when the two do not meet.
  Rect intersection(const Rect& o) const {
    const Vec2 lo = glm::max(min(), o.min());
    const Vec2 hi = glm::max(lo, glm::min(max(), o.max()));
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
  bool operator==(const Rect&) const = default;
};

}  // namespace tb
