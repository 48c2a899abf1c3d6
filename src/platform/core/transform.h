#pragma once
// Position, rotation and scale of a game object, local to its parent; world values are derived
// from the parent chain on demand.
#include <cstdint>

#include "platform/core/math.h"

namespace tb {

class GameObject;

class Transform {
 public:
  // `changes` counts the changes of every transform of the world, to stamp each one.
  Transform(GameObject& owner, std::uint64_t& changes) : owner_(&owner), changes_(&changes) {}

  GameObject& gameObject() const { return *owner_; }
  Transform* parent() const;

  const Vec3& localPosition() const { return localPosition_; }
  const Quat& localRotation() const { return localRotation_; }
  const Vec3& localScale() const { return localScale_; }
  void setLocalPosition(const Vec3& p) {
    if (p == localPosition_) return;  // a tile resting in place is set every frame
    localPosition_ = p;
    touch();
  }
  void setLocalRotation(const Quat& q) {
    localRotation_ = glm::normalize(q);
    touch();
  }
  void setLocalScale(const Vec3& s) {
    localScale_ = s;
    touch();
  }
  Vec3 localEulerAngles() const { return toEulerDegrees(localRotation_); }
  void setLocalEulerAngles(const Vec3& degrees) {
    localRotation_ = eulerDegrees(degrees.x, degrees.y, degrees.z);
    touch();
  }

  // When this transform or one above it last changed (a later change has a larger stamp), so
  // a cache of world values can tell whether it is still good without recomputing them.
  std::uint64_t lastChange() const;
  // Marks a change that the setters do not see (a new parent).
  void touch() { stamp_ = ++*changes_; }

  Vec3 position() const;
  Quat rotation() const;
  Vec3 lossyScale() const;
  Vec3 eulerAngles() const { return toEulerDegrees(rotation()); }
  void setPosition(const Vec3& world);
  void setRotation(const Quat& world);
  void setEulerAngles(const Vec3& degrees) { setRotation(eulerDegrees(degrees.x, degrees.y, degrees.z)); }

  Mat4 localMatrix() const;
  Mat4 localToWorld() const;
  Mat4 worldToLocal() const { return glm::inverse(localToWorld()); }
  Vec3 transformPoint(const Vec3& local) const;
  Vec3 inverseTransformPoint(const Vec3& world) const;
  Vec3 transformDirection(const Vec3& local) const { return rotation() * local; }

  Vec3 forward() const { return rotation() * Vec3(0, 0, 1); }
  Vec3 right() const { return rotation() * Vec3(1, 0, 0); }
  Vec3 up() const { return rotation() * Vec3(0, 1, 0); }

  enum class Space { Self, World };
  void translate(const Vec3& delta, Space space = Space::Self);
  void rotate(const Vec3& eulerDegrees, Space space = Space::Self);
  void lookAt(const Vec3& worldTarget, const Vec3& worldUp = Vec3(0, 1, 0));

 private:
  GameObject* owner_;
  std::uint64_t* changes_;
  std::uint64_t stamp_ = ++*changes_;
  Vec3 localPosition_{0.0f};
  Quat localRotation_ = identityRotation();
  Vec3 localScale_{1.0f};
};

}  // namespace tb
