#pragma once
// An axis-aligned box in world space: what colliders (and, later, renderers) report as their extent.
#include <algorithm>

#include "platform/core/math.h"

namespace tb {

struct Bounds {
  Vec3 center{0.0f};
  Vec3 extents{0.0f};  // half the size

  Bounds() = default;
  Bounds(const Vec3& center, const Vec3& size) : center(center), extents(size * 0.5f) {}
  static Bounds fromMinMax(const Vec3& min, const Vec3& max) { return Bounds((min + max) * 0.5f, max - min); }

  Vec3 size() const { return extents * 2.0f; }
  Vec3 min() const { return center - extents; }
  Vec3 max() const { return center + extents; }
  void setMinMax(const Vec3& min, const Vec3& max) { *this = fromMinMax(min, max); }

  // Points on the surface count as inside.
  bool contains(const Vec3& p) const {
    const Vec3 d = glm::abs(p - center);
    return d.x <= extents.x && d.y <= extents.y && d.z <= extents.z;
  }
  bool intersects(const Bounds& o) const {
    const Vec3 d = glm::abs(o.center - center);
    const Vec3 r = extents + o.extents;
    return d.x <= r.x && d.y <= r.y && d.z <= r.z;
  }
  void encapsulate(const Vec3& p) { setMinMax(glm::min(min(), p), glm::max(max(), p)); }
  void encapsulate(const Bounds& o) { setMinMax(glm::min(min(), o.min()), glm::max(max(), o.max())); }
  Vec3 closestPoint(const Vec3& p) const { return glm::clamp(p, min(), max()); }

  bool operator==(const Bounds&) const = default;
};

}  // namespace tb
