/*
 * Enabling a collider adds it to its world's physics system and disabling removes it; in between,
 * setters that really change a value go through shapeChanged to that system, while bounds come
 * straight from the transform.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace tb {

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

void Collider::onEnable() {
  if (PhysicsSystem* physics = physicsOf(world())) physics->addCollider(*this);
}

void Collider::onDisable() {
  // Goes by the stored link, not a world lookup, so an unlinked collider is left alone.
  if (handle_.system) handle_.system->removeCollider(*this);
}

void Collider::setTrigger(bool trigger) {
  if (trigger == isTrigger_) return;
  isTrigger_ = trigger;
  shapeChanged();
}

// Without a link the new value just stays in the field, for a later rebuild to read.
void Collider::shapeChanged() {
  if (handle_.system) handle_.system->colliderChanged(*this);
}

void BoxCollider::setCenter(const Vec3& center) {
  if (center == center_) return;
  center_ = center;
  shapeChanged();
}

void BoxCollider::setSize(const Vec3& size) {
  if (size == size_) return;
  size_ = size;
  shapeChanged();
}

void BoxCollider::reflect(Reflector<BoxCollider>& r) {
  r.property(
       "center", [](const BoxCollider& c) { return c.center(); }, [](BoxCollider& c, const Vec3& v) { c.setCenter(v); })
      .property(
          "size", [](const BoxCollider& c) { return c.size(); }, [](BoxCollider& c, const Vec3& v) { c.setSize(v); })
      .property(
          "isTrigger", [](const BoxCollider& c) { return c.isTrigger(); },
          [](BoxCollider& c, bool v) { c.setTrigger(v); });
}

// At unit scale, a cube of size 2 turned 45 degrees about y has an x extent of 0.707 + 0.707 =
// 1.414, so the box is about 2.83 wide.
Bounds BoxCollider::bounds() const {
  const Mat4 m = transform().localToWorld();
  const Vec3 half = glm::abs(size_) * 0.5f;
  // Each world axis takes the absolute projection of the box's three scaled local axes.
  const Vec3 extents = glm::abs(Vec3(m[0])) * half.x + glm::abs(Vec3(m[1])) * half.y + glm::abs(Vec3(m[2])) * half.z;
  return Bounds(Vec3(m * Vec4(center_, 1.0f)), extents * 2.0f);
}

}  // namespace tb
