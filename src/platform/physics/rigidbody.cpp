/*
 * Collects what game code asks of a rigid body, and registers the body with the physics system
 * while it is enabled. Setters, forces and moves write to motion_ and leave the simulation itself
 * alone. Forces add up there, while a new velocity or move replaces the one before.
 */
#include "platform/physics/rigidbody.h"

#include <algorithm>

#include "platform/physics/physics_system.h"

namespace tb {

void Rigidbody::reflect(Reflector<Rigidbody>& r) {
  r.field("mass", &Rigidbody::mass)
      .field("useGravity", &Rigidbody::useGravity)
      .field("isKinematic", &Rigidbody::isKinematic)
      .field("drag", &Rigidbody::drag)
      .field("angularDrag", &Rigidbody::angularDrag)
      .field("constraints", &Rigidbody::constraints)
      .property("velocity", [](const Rigidbody& b) { return b.velocity(); })
      .property("angularVelocity", [](const Rigidbody& b) { return b.angularVelocity(); });
}

void Rigidbody::setVelocity(const Vec3& v) {
  motion_.velocity = v;
  motion_.velocitySet = true;
}

void Rigidbody::setAngularVelocity(const Vec3& w) {
  motion_.angularVelocity = w;
  motion_.angularVelocitySet = true;
}

void Rigidbody::addForce(const Vec3& force, ForceMode mode) {
  switch (mode) {
    case ForceMode::Force:
      motion_.force += force;
      break;
    case ForceMode::Acceleration:
      motion_.acceleration += force;
      break;
    case ForceMode::Impulse:
      // The mass is read at the call, so changing it later does not alter this impulse. An impulse
      // of 10 on a mass of 2 adds 5, and the floor keeps a zero mass from dividing by zero.
      motion_.velocityChange += force / std::max(mass, PhysicsSystem::kMinimumMass);
      break;
    case ForceMode::VelocityChange:
      motion_.velocityChange += force;
      break;
  }
}

void Rigidbody::movePosition(const Vec3& position) {
  motion_.movePending = true;
  motion_.movePosition = position;
}

void Rigidbody::moveRotation(const Quat& rotation) {
  motion_.rotatePending = true;
  motion_.moveRotation = glm::normalize(rotation);
}

void Rigidbody::onEnable() {
  if (PhysicsSystem* physics = physicsOf(world())) physics->addBody(*this);
}

void Rigidbody::onDisable() {
  if (handle_.system) handle_.system->removeBody(*this);
}

}  // namespace tb
