#pragma once
// A rigid body: makes its object move under gravity, forces and contacts (dynamic), or lets the
// object's transform drive it (kinematic). Its shape is the first enabled collider on the same
// object; a body without one still moves but touches nothing.
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/physics/physics_handle.h"

namespace tb {

enum class ForceMode {
  Force,           // newtons, over the next fixed step
  Acceleration,    // metres per second squared, over the next fixed step, whatever the mass
  Impulse,         // newton-seconds, at once
  VelocityChange,  // metres per second, at once, whatever the mass
};

// Bits of Rigidbody::constraints.
struct RigidbodyConstraints {
  static constexpr int None = 0;
  static constexpr int FreezePositionX = 1 << 1;
  static constexpr int FreezePositionY = 1 << 2;
  static constexpr int FreezePositionZ = 1 << 3;
  static constexpr int FreezeRotationX = 1 << 4;
  static constexpr int FreezeRotationY = 1 << 5;
  static constexpr int FreezeRotationZ = 1 << 6;
  static constexpr int FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ;
  static constexpr int FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ;
  static constexpr int FreezeAll = FreezePosition | FreezeRotation;
};

class Rigidbody : public Behaviour<Rigidbody> {
 public:
  static constexpr std::string_view kTypeName = "Rigidbody";
  static void reflect(Reflector<Rigidbody>& r);

  // Settings, read by the physics system at every fixed step.
  float mass = 1.0f;
  bool useGravity = true;
  bool isKinematic = false;
  float drag = 0.0f;          // linear damping per second
  float angularDrag = 0.05f;  // angular damping per second
  int constraints = RigidbodyConstraints::None;

  // World-space velocities as of the last fixed step, or as last set.
  Vec3 velocity() const { return motion_.velocity; }
  void setVelocity(const Vec3& v);
  Vec3 angularVelocity() const { return motion_.angularVelocity; }  // radians per second
  void setAngularVelocity(const Vec3& w);

  // Takes effect at the next fixed step; ignored while kinematic.
  void addForce(const Vec3& force, ForceMode mode = ForceMode::Force);
  // Puts the body (and its object) at a world position at the next fixed step.
  void movePosition(const Vec3& position);
  void moveRotation(const Quat& rotation);

  void onEnable() override;
  void onDisable() override;

 private:
  friend class PhysicsSystem;

  // What a copy does not carry over: it starts at rest, with nothing pending.
  struct Motion {
    Vec3 velocity{0.0f};
    Vec3 angularVelocity{0.0f};
    bool velocitySet = false;
    bool angularVelocitySet = false;
    Vec3 force{0.0f};         // newtons for the next step
    Vec3 acceleration{0.0f};  // added to the next step's force, times the mass then in force
    Vec3 velocityChange{0.0f};
    bool movePending = false;
    Vec3 movePosition{0.0f};
    bool rotatePending = false;
    Quat moveRotation = identityRotation();

    Motion() = default;
    Motion(const Motion&) {}
    Motion& operator=(const Motion&) = delete;
  };

  Motion motion_;
  PhysicsHandle handle_;
};

}  // namespace tb
