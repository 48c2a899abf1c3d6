/*
 * Tests whether meshes or labels cross the segment from the camera to the object it keeps in
 * sight. SightLine::of takes both end points from the camera once, and the blockedBy calls then
 * test against that copy, so a line is valid only while its target lives and nothing has moved.
 * Meshes are tested by box first and then by triangle, labels as spheres.
 */
#include "frontend/render/sight_line.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/render/camera.h"
#include "platform/render/mesh_data.h"

namespace tb::render {

namespace {

// The segment a..b against a box: the slab test.
bool segmentMeetsBox(const Vec3& a, const Vec3& b, const Bounds& box) {
  // Points are a + d * t with t from 0 to 1; each axis narrows the range of t inside the box, and
  // an empty range is a miss.
  const Vec3 d = b - a;
  float enter = 0.0f, leave = 1.0f;
  for (int i = 0; i < 3; ++i) {
    const float lo = box.center[i] - box.extents[i], hi = box.center[i] + box.extents[i];
    // Parallel to this pair of faces: dividing by d would blow up, so the start point alone
    // decides.
    if (std::abs(d[i]) < 1e-6f) {
      if (a[i] < lo || a[i] > hi) return false;
      continue;
    }
    float t0 = (lo - a[i]) / d[i], t1 = (hi - a[i]) / d[i];
    if (t0 > t1) std::swap(t0, t1);
    enter = std::max(enter, t0);
    leave = std::min(leave, t1);
    if (enter > leave) return false;
  }
  return true;
}

// The segment a..b against one triangle (Moller-Trumbore), either side facing.
bool segmentMeetsTriangle(const Vec3& a, const Vec3& b, const Vec3& p0, const Vec3& p1, const Vec3& p2) {
  const Vec3 d = b - a, e1 = p1 - p0, e2 = p2 - p0;
  const Vec3 h = glm::cross(d, e2);
  const float det = glm::dot(e1, h);
  // The segment runs along the triangle's plane, or the triangle has no area.
  if (std::abs(det) < 1e-9f) return false;
  const float inv = 1.0f / det;
  const Vec3 s = a - p0;
  const float u = glm::dot(s, h) * inv;
  if (u < 0.0f || u > 1.0f) return false;
  const Vec3 q = glm::cross(s, e1);
  const float v = glm::dot(d, q) * inv;
  if (v < 0.0f || u + v > 1.0f) return false;
  const float t = glm::dot(e2, q) * inv;
  return t >= 0.0f && t <= 1.0f;
}

float distanceToSegment(const Vec3& p, const Vec3& a, const Vec3& b) {
  const Vec3 d = b - a;
  const float len2 = glm::dot(d, d);
  // A segment of no length is treated as the point a.
  const float t = len2 > 0.0f ? std::clamp(glm::dot(p - a, d) / len2, 0.0f, 1.0f) : 0.0f;
  return glm::length(p - (a + d * t));
}

}  // namespace

SightLine SightLine::of(const Camera* camera) {
  SightLine line;
  const GameObject* target = camera ? camera->sightTarget.live() : nullptr;
  if (!target || !target->activeInHierarchy()) return line;
  line.target_ = target;
  line.from_ = camera->transform().position();
  line.to_ = target->transform().position();
  return line;
}

// Dereferences target_, so callers check empty() first.
bool SightLine::partOfTarget(const GameObject& o) const { return &o == target_ || o.isChildOf(*target_); }

bool SightLine::blockedBy(const GameObject& owner, const Bounds& worldBounds, const Mat4& model,
                          const MeshData& mesh) const {
  if (empty() || !segmentMeetsBox(from_, to_, worldBounds) || partOfTarget(owner)) return false;
  // In the mesh's own space, where its triangles are.
  const Mat4 toLocal = glm::inverse(model);
  // An affine transform keeps the proportions along a segment, so the 0 to 1 range of t still
  // holds in mesh space.
  const Vec3 a(toLocal * Vec4(from_, 1.0f)), b(toLocal * Vec4(to_, 1.0f));
  const auto& v = mesh.vertices;
  const auto& i = mesh.indices;
  for (std::size_t k = 0; k + 2 < i.size(); k += 3)
    if (segmentMeetsTriangle(a, b, v[i[k]].position, v[i[k + 1]].position, v[i[k + 2]].position)) return true;
  return false;
}

bool SightLine::blockedBy(const GameObject& owner, const Vec3& at, float radius) const {
  return !empty() && distanceToSegment(at, from_, to_) < radius && !partOfTarget(owner);
}

}  // namespace tb::render
