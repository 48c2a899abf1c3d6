/*
 * Registers colliders with the physics system while they are enabled and measures a box collider's
 * world extent.
 */
#include "platform/physics/collider.h"

#include "platform/core/game_object.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"

namespace tb {

Rigidbody* Collider::attachedRigidbody() const { return gameObject().getComponentInParent<Rigidbody>(); }

void Collider::onEnable() {
  // In a world without physics the collider stays unlinked, and onDisable then has nothing to
  // undo.
  if (PhysicsSystem* physics = physicsOf(world())) physics->addCollider(*this);
}

void Collider::onDisable() {
  if (handle_.system) handle_.system->removeCollider(*this);
}

void BoxCollider::reflect(Reflector<BoxCollider>& r) {
  r.field("center", &BoxCollider::center)
      .field("size", &BoxCollider::size)
      .field("isTrigger", static_cast<bool BoxCollider::*>(&Collider::isTrigger));
}

Bounds BoxCollider::bounds() const {
  const Mat4 m = transform().localToWorld();
  const Vec3 half = glm::abs(size) * 0.5f;
  // Each world axis takes the absolute projection of the box's three scaled local axes.
  const Vec3 extents = glm::abs(Vec3(m[0])) * half.x + glm::abs(Vec3(m[1])) * half.y + glm::abs(Vec3(m[2])) * half.z;
  // A unit cube turned 45 degrees about y has half extents of about 0.707, 0.5 and 0.707, doubled
  // here because Bounds takes the full size.
  return Bounds(Vec3(m * Vec4(center, 1.0f)), extents * 2.0f);
}

}  // namespace tb
