#pragma once
// Colliders: the volumes the physics system collides, triggers and casts rays against.
// A collider on an object with an enabled Rigidbody moves with that body; any other collider
// follows its object's transform. A trigger collider reports, to every enabled component of
// both objects, each collider of another object that starts or stops overlapping it.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/bounds.h"
#include "platform/physics/physics_handle.h"

namespace tb {

class Rigidbody;

// A collider's box in its object's space, before the object's world scale.
struct ColliderBox {
  Vec3 center{0.0f};
  Vec3 halfExtents{0.5f};
};

class Collider : public Component {
 public:
  bool isTrigger() const { return isTrigger_; }
  void setTrigger(bool trigger);

  // World-space box enclosing the collider, from its object's current transform.
  virtual Bounds bounds() const = 0;
  virtual ColliderBox localBox() const = 0;
  // The Rigidbody on this object or its nearest ancestor that has one; null when static.
  Rigidbody* attachedRigidbody() const;

  void onEnable() override;
  void onDisable() override;

 protected:
  Collider() = default;
  Collider(const Collider& other) = default;
  // The physics system rebuilds a changed collider at its next fixed step.
  void shapeChanged();

 private:
  friend class PhysicsSystem;
  PhysicsHandle handle_;
  bool isTrigger_ = false;
};

class BoxCollider : public Collider {
 public:
  static constexpr std::string_view kTypeName = "BoxCollider";
  static void reflect(Reflector<BoxCollider>& r);

  const Vec3& center() const { return center_; }
  void setCenter(const Vec3& center);
  const Vec3& size() const { return size_; }
  void setSize(const Vec3& size);

  Bounds bounds() const override;
  ColliderBox localBox() const override { return {center_, glm::abs(size_) * 0.5f}; }

  const TypeInfo& typeInfo() const override { return typeInfoOf<BoxCollider>(); }
  std::shared_ptr<Component> clone() const override { return std::make_shared<BoxCollider>(*this); }
  unsigned frameCallbacks() const override { return 0; }

 private:
  Vec3 center_{0.0f};
  Vec3 size_{1.0f};
};

}  // namespace tb
