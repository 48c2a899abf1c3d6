#include "platform/physics/physics_system.h"

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace tb {

PhysicsSystem::PhysicsSystem() : impl_(std::make_unique<Impl>(*this)) {}

PhysicsSystem::~PhysicsSystem() = default;

PhysicsSystem* physicsOf(const World& world) { return world.system<PhysicsSystem>(); }

Vec3 PhysicsSystem::gravity() const { return impl_->gravity; }

void PhysicsSystem::setGravity(const Vec3& gravity) {
  impl_->gravity = gravity;
  impl_->world.setGravity(toBt(gravity));  // every body that uses gravity
}

void PhysicsSystem::fixedStep(World& world, float dt) {
  Impl& m = *impl_;
  if (!m.host) {
    // Components enabled before the system was added have not registered yet.
    m.host = &world;
    world.transformLog().startRecording();  // the first full sync below starts it from a clean slate
    m.adoptExisting(world);
  }
  m.fixedDt = dt;
  m.retireDestroyed();
  m.dispatch();
  m.syncForStep();
  m.changes.beforeStep(m.broadphase);
  // Every object the sync did not visit sleeps: Bullet need not look at them, nor at their pairs.
  m.world.mayBeAwake = m.stepLooksAtEverything ? nullptr : &m.mayBeAwake;
  m.dispatcher.walkEveryPair = m.stepLooksAtEverything;
  m.noteAwake();
  m.dispatcher.forgetTested();    // a step too short to run leaves no list behind
  m.world.stepSimulation(dt, 0);  // exactly one step of dt
  m.world.mayBeAwake = nullptr;
  m.changes.afterStep(m.broadphase);
  m.writeBack();
  m.collectPairs();
  m.dispatch();
}

void PhysicsSystem::syncTransforms() { impl_->syncForQuery(); }
void PhysicsSystem::setStepLooksAtEverything(bool everything) { impl_->stepLooksAtEverything = everything; }

std::size_t PhysicsSystem::colliderCount() const { return impl_->colliders; }
std::size_t PhysicsSystem::bodyCount() const { return impl_->bodies; }

std::size_t PhysicsSystem::awakeColliderCount() const {
  std::size_t awake = 0;
  for (const Proxy& p : impl_->proxies)
    if (p.used && p.inWorld && p.collider && !p.dynamic() && p.object->isActive()) ++awake;
  return awake;
}

void PhysicsSystem::addCollider(Collider& collider) {
  if (collider.handle_.linked()) return;
  Impl& m = *impl_;
  GameObject& owner = collider.gameObject();
  // The object's body takes the collider as its shape, unless it already has one.
  int slot = -1;
  if (Rigidbody* body = owner.getComponent<Rigidbody>(); body && body->handle_.system == this) {
    const int bodySlot = body->handle_.slot;
    if (!m.proxies[static_cast<std::size_t>(bodySlot)].collider) slot = bodySlot;
  }
  // A second collider on the same object lands here and gets a slot of its own, without the body.
  if (slot < 0) slot = m.allocate(owner);
  m.linkCollider(collider, slot);
  ++m.colliders;
}

void PhysicsSystem::removeCollider(Collider& collider) {
  if (collider.handle_.system != this) return;
  impl_->detachCollider(collider);
  // When called from within a trigger callback this returns at once, and the dispatch already
  // running delivers the queued exits.
  impl_->dispatch();
}

void PhysicsSystem::addBody(Rigidbody& body) {
  if (body.handle_.linked()) return;
  Impl& m = *impl_;
  GameObject& owner = body.gameObject();
  int slot = -1;
  for (const auto& c : owner.components()) {
    auto* collider = dynamic_cast<Collider*>(c.get());
    if (collider && collider->handle_.system == this &&
        !m.proxies[static_cast<std::size_t>(collider->handle_.slot)].body) {
      slot = collider->handle_.slot;
      break;
    }
  }
  if (slot < 0) slot = m.allocate(owner);
  m.linkBody(body, slot);
  ++m.bodies;
}

void PhysicsSystem::colliderChanged(Collider& collider) {
  if (collider.handle_.system != this) return;
  impl_->queueForStep(collider.handle_.slot);
}

void PhysicsSystem::removeBody(Rigidbody& body) {
  if (body.handle_.system != this) return;
  impl_->detachBody(body);
}

}  // namespace tb
