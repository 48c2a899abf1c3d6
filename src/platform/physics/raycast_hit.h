#pragma once
// What a ray or sphere cast found. Safe to keep in a component: the collider is a weak reference.
#include "platform/core/game_object.h"
#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/physics/collider.h"

namespace tb {

struct RaycastHit {
  Vec3 point{0.0f};   // where the ray (or the swept sphere) touched the collider
  Vec3 normal{0.0f};  // surface normal there, facing the caster
  float distance = 0.0f;
  Ref<Collider> collider;

  // Null when nothing was hit or the collider has been destroyed since.
  GameObject* gameObject() const {
    Collider* c = collider.get();
    return c ? &c->gameObject() : nullptr;
  }
  Transform* transform() const {
    GameObject* o = gameObject();
    return o ? &o->transform() : nullptr;
  }
  Rigidbody* rigidbody() const {
    Collider* c = collider.get();
    return c ? c->attachedRigidbody() : nullptr;
  }
};

}  // namespace tb
