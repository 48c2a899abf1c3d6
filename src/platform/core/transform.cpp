/*
 * Converts a transform's local position, rotation and scale to world values and back by recursing
 * up the parent chain. World setters store only the local equivalent, and the stamp made with it
 * outdates the world values kept here and in the children. Matrices, scales and point conversions
 * are recomputed on every call.
 */
#include "platform/core/transform.h"

#include <algorithm>
#include <cmath>

#include "platform/core/game_object.h"

namespace tb {

Mat4 Transform::localMatrix() const {
  Mat4 m = glm::translate(Mat4(1.0f), localPosition_);
  m *= glm::mat4_cast(localRotation_);
  return glm::scale(m, localScale_);
}

Mat4 Transform::localToWorld() const {
  const Transform* p = parent();
  return p ? p->localToWorld() * localMatrix() : localMatrix();
}

// Needs a parent, and `now` must be the chain's current lastChange(), or a stale position would
// later pass as fresh.
Vec3 Transform::positionAt(std::uint64_t now) const {
  position_ = parent_->transformPoint(localPosition_);
  positionAt_ = now;
  return position_;
}

// Points are moved with position, rotation and scale rather than 4x4 matrices: exact for the
// uniform and axis-aligned scales the game uses, and several times cheaper on the hot path.

Quat Transform::rotationAt(std::uint64_t now) const {
  rotation_ = parent_->rotation() * localRotation_;
  rotationAt_ = now;
  return rotation_;
}

// Multiplies axis by axis and ignores rotation: a parent scaled (2, 1, 1) gives (2, 1, 1) even for
// an unscaled child turned 90 degrees.
Vec3 Transform::lossyScale() const {
  const Transform* p = parent();
  return p ? p->lossyScale() * localScale_ : localScale_;
}

void Transform::setPosition(const Vec3& world) {
  const Transform* p = parent();
  setLocalPosition(p ? p->inverseTransformPoint(world) : world);
}

void Transform::setRotation(const Quat& world) {
  const Transform* p = parent();
  localRotation_ = glm::normalize(p ? glm::inverse(p->rotation()) * world : world);
  touch();
}

Vec3 Transform::transformPoint(const Vec3& local) const {
  const Vec3 inParent = localPosition_ + localRotation_ * (localScale_ * local);
  const Transform* p = parent();
  return p ? p->transformPoint(inParent) : inParent;
}

Vec3 Transform::inverseTransformPoint(const Vec3& world) const {
  const Transform* p = parent();
  const Vec3 inParent = p ? p->inverseTransformPoint(world) : world;
  const Vec3 unrotated = glm::inverse(localRotation_) * (inParent - localPosition_);
  Vec3 out;
  // A flattened axis cannot be undone, so it gives 0 instead of dividing by zero; with scale 2, an
  // offset of 6 becomes 3.
  for (int i = 0; i < 3; ++i) out[i] = std::abs(localScale_[i]) > 1e-12f ? unrotated[i] / localScale_[i] : 0.0f;
  return out;
}

void Transform::translate(const Vec3& delta, Space space) {
  const Vec3 worldDelta = space == Space::Self ? rotation() * delta : delta;
  setPosition(position() + worldDelta);
}

void Transform::rotate(const Vec3& degrees, Space space) {
  const Quat q = eulerDegrees(degrees.x, degrees.y, degrees.z);
  // Multiplying on the right turns about the object's own axes, on the left about the world's.
  if (space == Space::Self)
    setLocalRotation(localRotation_ * q);
  else
    setRotation(q * rotation());
}

void Transform::lookAt(const Vec3& worldTarget, const Vec3& worldUp) {
  const Vec3 dir = worldTarget - position();
  // A target at this very spot gives no direction to normalise, so the rotation stays.
  if (glm::length(dir) < 1e-6f) return;
  // glm's quatLookAt looks down -z; our forward is +z.
  setRotation(glm::quatLookAtLH(glm::normalize(dir), worldUp));
}

}  // namespace tb
