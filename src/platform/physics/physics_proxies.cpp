// Building Bullet objects from colliders and bodies, and keeping both sides in step.
#include <algorithm>
#include <cmath>

#include "platform/core/world.h"
#include "platform/physics/physics_world.h"

namespace tb {
namespace {

// Collision groups: static colliders never need testing against each other.
constexpr int kGroupStatic = 1 << 0;   // colliders without body, kinematic bodies
constexpr int kGroupDynamic = 1 << 1;  // dynamic bodies
constexpr int kGroupTrigger = 1 << 2;  // every trigger, whatever moves it
constexpr int kGroupAll = kGroupStatic | kGroupDynamic | kGroupTrigger;

// A box with a zero size or scale on one axis still gets a little thickness there.
constexpr float kMinimumHalfExtent = 1e-4f;
constexpr float kDefaultMargin = 0.01f;  // small: edges are rounded by it in sweeps

// The three axes use consecutive bits from firstBit, and a set bit yields 0. With only the second
// bit set the result is (1, 0, 1), which stops motion along or about y.
Vec3 axisFactors(int constraints, int firstBit) {
  return Vec3((constraints & firstBit) ? 0.0f : 1.0f, (constraints & (firstBit << 1)) ? 0.0f : 1.0f,
              (constraints & (firstBit << 2)) ? 0.0f : 1.0f);
}

// Bullet keeps a fraction of the velocity per second; the drag setting is a rate that removes
// drag·dt of it per step.
btScalar dampingFor(float drag, float dt) {
  if (drag <= 0.0f || dt <= 0.0f) return 0;
  // Bullet raises the kept fraction to the power dt each step, so the 1/dt exponent cancels out
  // and a step keeps 1/(1 + drag·dt). Drag 1 at 0.02 s keeps about 0.98 per step, which is about
  // 0.37 per second and a damping of 0.63.
  const double kept = std::pow(1.0 / (1.0 + static_cast<double>(drag) * dt), 1.0 / dt);
  return static_cast<btScalar>(std::clamp(1.0 - kept, 0.0, 1.0));
}

// Bullet's origin is the centre of the box, not the object's position, so the scaled centre is
// rotated and added here; writeBack takes it off again.
btTransform poseOf(const Vec3& position, const Quat& rotation, const Vec3& scaledCenter) {
  return btTransform(toBt(rotation), toBt(position + rotation * scaledCenter));
}

}  // namespace

PhysicsSystem::Impl::Impl(PhysicsSystem& owner) : self(&owner) {
  world.setGravity(toBt(gravity));
  // Resting colliders are not re-measured every step; the sync updates the ones it moves.
  world.setForceUpdateAllAabbs(false);
}

PhysicsSystem::Impl::~Impl() {
  if (host) host->transformLog().stopRecording();
  for (Proxy& p : proxies) {
    removeFromWorld(p);
    if (p.collider) p.collider->handle_.reset();
    if (p.body) p.body->handle_.reset();
  }
}

int PhysicsSystem::Impl::allocate(GameObject& owner) {
  int slot;
  if (!freeSlots.empty()) {
    slot = freeSlots.back();
    freeSlots.pop_back();
  } else {
    slot = static_cast<int>(proxies.size());
    proxies.emplace_back();
  }
  Proxy& p = proxies[static_cast<std::size_t>(slot)];
  p = Proxy();
  p.used = true;
  p.dirty = true;
  p.owner = &owner;
  slotsByOwner.emplace(&owner, slot);
  ++ownerBuckets[ownerBucket(&owner)];
  markPending(slot);
  return slot;
}

void PhysicsSystem::Impl::release(int slot) {
  Proxy& p = proxies[static_cast<std::size_t>(slot)];
  removeFromWorld(p);
  for (auto [it, end] = slotsByOwner.equal_range(p.owner); it != end; ++it) {
    if (it->second == slot) {
      slotsByOwner.erase(it);
      --ownerBuckets[ownerBucket(p.owner)];
      break;
    }
  }
  p = Proxy();
  freeSlots.push_back(slot);
}

void PhysicsSystem::Impl::removeFromWorld(Proxy& p) {
  if (!p.inWorld) return;
  leftWorld.push_back(p.object->getUserIndex());  // its pairs and their contacts go with it
  changes.markObject(*p.object);
  if (btRigidBody* rb = p.rigid())
    world.removeRigidBody(rb);
  else
    world.removeCollisionObject(p.object.get());
  p.inWorld = false;
}

void PhysicsSystem::Impl::linkCollider(Collider& c, int slot) {
  c.handle_.system = self;
  c.handle_.slot = slot;
  Proxy& p = proxies[static_cast<std::size_t>(slot)];
  p.collider = &c;
  p.dirty = true;
  markPending(slot);
  removeFromWorld(p);
}

void PhysicsSystem::Impl::linkBody(Rigidbody& b, int slot) {
  b.handle_.system = self;
  b.handle_.slot = slot;
  Proxy& p = proxies[static_cast<std::size_t>(slot)];
  p.body = &b;
  p.dirty = true;
  markPending(slot);
  removeFromWorld(p);
}

void PhysicsSystem::Impl::detachCollider(Collider& c) {
  const int slot = c.handle_.slot;
  c.handle_.reset();
  retirePairs(slot);
  Proxy& p = proxies[static_cast<std::size_t>(slot)];
  p.collider = nullptr;
  --colliders;
  if (p.body) {
    p.dirty = true;
    markPending(slot);
    removeFromWorld(p);
  } else {
    release(slot);
  }
}

void PhysicsSystem::Impl::detachBody(Rigidbody& b) {
  const int slot = b.handle_.slot;
  b.handle_.reset();
  Proxy& p = proxies[static_cast<std::size_t>(slot)];
  p.body = nullptr;
  --bodies;
  if (p.collider) {
    p.dirty = true;
    markPending(slot);
    removeFromWorld(p);
  } else {
    release(slot);
  }
}

void PhysicsSystem::Impl::rebuild(int slot) {
  Proxy& p = proxies[static_cast<std::size_t>(slot)];
  removeFromWorld(p);
  p.object.reset();
  p.shape.reset();
  p.rayMemos.clear();
  p.dirty = false;

  const Transform& t = p.owner->transform();
  p.position = t.position();
  p.rotation = t.rotation();
  p.scale = t.lossyScale();
  p.poseStamp = t.lastChange();
  btCollisionShape* shape = &bareShape;
  if (p.collider) {
    const ColliderBox box = p.collider->localBox();
    const Vec3 scale = p.scale;
    p.scaledCenter = box.center * scale;
    p.halfExtents = glm::max(box.halfExtents * glm::abs(scale), Vec3(kMinimumHalfExtent));
    p.trigger = p.collider->isTrigger();
    p.shape = std::make_unique<btBoxShape>(toBt(p.halfExtents));
    const float smallest = std::min({p.halfExtents.x, p.halfExtents.y, p.halfExtents.z});
    p.shape->setMargin(std::min(kDefaultMargin, smallest * 0.5f));
    shape = p.shape.get();
  } else {
    p.scaledCenter = Vec3(0.0f);
    p.halfExtents = Vec3(0.0f);
    p.trigger = false;
  }
  const btTransform pose = poseOf(p.position, p.rotation, p.scaledCenter);

  int group = p.trigger ? kGroupTrigger : kGroupStatic;
  int mask = p.trigger ? kGroupAll : (kGroupDynamic | kGroupTrigger);
  int flags = p.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
  if (p.body) {
    p.kinematic = p.body->isKinematic;
    p.mass = std::max(p.body->mass, kMinimumMass);
    btVector3 inertia(0, 0, 0);
    if (!p.kinematic) shape->calculateLocalInertia(p.mass, inertia);
    btRigidBody::btRigidBodyConstructionInfo info(p.kinematic ? 0 : p.mass, nullptr, shape, inertia);
    info.m_startWorldTransform = pose;
    auto rb = std::make_unique<btRigidBody>(info);
    if (p.kinematic) {
      flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    } else if (!p.trigger) {
      group = kGroupDynamic;
      mask = kGroupAll;
    }
    if (!p.collider) group = mask = 0;  // moves, touches nothing
    rb->setCollisionFlags(rb->getCollisionFlags() | flags);
    p.useGravity = p.body->useGravity;
    if (!p.useGravity) rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    rb->setUserIndex(slot);
    world.addRigidBody(rb.get(), group, mask);
    if (!p.useGravity) rb->setGravity(btVector3(0, 0, 0));
    // Dynamic bodies never sleep; kinematic ones wake when moved, as static colliders do.
    rb->forceActivationState(p.kinematic ? ACTIVE_TAG : DISABLE_DEACTIVATION);
    p.object = std::move(rb);
    p.drag = p.angularDrag = -1.0f;
    p.constraints = -1;
    applySettings(p);
    if (!p.kinematic) {
      btRigidBody* body = p.rigid();
      body->setLinearVelocity(toBt(p.body->motion_.velocity) * body->getLinearFactor());
      body->setAngularVelocity(toBt(p.body->motion_.angularVelocity) * body->getAngularFactor());
    }
  } else {
    p.kinematic = false;
    auto object = std::make_unique<btCollisionObject>();
    object->setCollisionShape(shape);
    object->setWorldTransform(pose);
    object->setCollisionFlags(flags | btCollisionObject::CF_STATIC_OBJECT);
    object->setUserIndex(slot);
    world.addCollisionObject(object.get(), group, mask);
    object->forceActivationState(ACTIVE_TAG);
    p.object = std::move(object);
  }
  p.inWorld = true;
  p.moved = true;
  changes.markObject(*p.object);
  queueForStep(slot);
}

// The body settings that can change without rebuilding it.
void PhysicsSystem::Impl::applySettings(Proxy& p) {
  btRigidBody* rb = p.rigid();
  const Rigidbody& b = *p.body;
  if (p.kinematic) return;
  const float mass = std::max(b.mass, kMinimumMass);
  // The proxy remembers what Bullet was last given, so inertia is recomputed only when the mass
  // really changes.
  if (mass != p.mass) {
    p.mass = mass;
    btVector3 inertia(0, 0, 0);
    rb->getCollisionShape()->calculateLocalInertia(mass, inertia);
    rb->setMassProps(mass, inertia);
    rb->updateInertiaTensor();
  }
  if (b.useGravity != p.useGravity) {
    p.useGravity = b.useGravity;
    if (p.useGravity) {
      rb->setFlags(rb->getFlags() & ~BT_DISABLE_WORLD_GRAVITY);
      // Bullet stores gravity per body, so clearing the flag alone would leave it at zero.
      rb->setGravity(toBt(gravity));
    } else {
      rb->setFlags(rb->getFlags() | BT_DISABLE_WORLD_GRAVITY);
      rb->setGravity(btVector3(0, 0, 0));
    }
  }
  if (b.drag != p.drag || b.angularDrag != p.angularDrag) {
    p.drag = b.drag;
    p.angularDrag = b.angularDrag;
    rb->setDamping(dampingFor(b.drag, fixedDt), dampingFor(b.angularDrag, fixedDt));
  }
  if (b.constraints != p.constraints) {
    p.constraints = b.constraints;
    const Vec3 linear = axisFactors(b.constraints, RigidbodyConstraints::FreezePositionX);
    rb->setLinearFactor(toBt(linear));
    rb->setAngularFactor(toBt(axisFactors(b.constraints, RigidbodyConstraints::FreezeRotationX)));
    // The factor does not remove speed the body already has, so a body falling at 5 when y is
    // frozen would keep falling without this.
    rb->setLinearVelocity(rb->getLinearVelocity() * toBt(linear));
  }
}

void PhysicsSystem::Impl::markPending(int slot) {
  pending.push_back(slot);
  queueForStep(slot);
}

void PhysicsSystem::Impl::queueForStep(int slot) {
  Proxy& p = proxies[static_cast<std::size_t>(slot)];
  if (p.queued) return;
  p.queued = true;
  stepQueue.push_back(slot);
}

void PhysicsSystem::Impl::syncAll() {
  for (std::size_t i = 0; i < proxies.size(); ++i)
    if (proxies[i].used) sync(static_cast<int>(i), false);
  // Everything is current: what the log and the pending list hold is done.
  if (host) host->transformLog().take([](Transform&) {});
  pending.clear();
}

void PhysicsSystem::Impl::syncForStep() {
  // Objects destroyed since the last end of frame are taken out of Bullet by the sync, and
  // nothing records them: such a step (rare: a destroy from fixedUpdate or a trigger callback)
  // looks at everything, as does the first, which starts the log.
  const bool everything = syncEverything || stepLooksAtEverything || !host || !host->transformLog().recording() ||
                          host->destructionPending();
  syncEverything = false;
  visit.clear();
  if (host) takeMoved([&](int s) { visit.push_back(s); });
  for (const int slot : stepQueue) {
    visit.push_back(slot);
    proxies[static_cast<std::size_t>(slot)].queued = false;
  }
  stepQueue.clear();
  if (everything) {
    visit.clear();
    for (std::size_t i = 0; i < proxies.size(); ++i)
      if (proxies[i].used) visit.push_back(static_cast<int>(i));
  } else {
    std::sort(visit.begin(), visit.end());
    visit.erase(std::unique(visit.begin(), visit.end()), visit.end());
  }
  for (std::size_t i = 0; i < visit.size(); ++i) {
    const int slot = visit[i];
    if (!proxies[static_cast<std::size_t>(slot)].used) continue;
    movedByStep = false;
    sync(slot, true);
    if (movedByStep) followStepMove(i);
  }
  pending.clear();
  dynamicSlots.clear();
  mayBeAwake.clear();
  for (const int slot : visit) {
    const Proxy& p = proxies[static_cast<std::size_t>(slot)];
    if (!p.used || !p.inWorld) continue;
    mayBeAwake.push_back(p.object.get());
    if (p.dynamic()) dynamicSlots.push_back(slot);
  }
}

// A body's pending move just moved its object: the colliders under it that come later in this
// step's order take the new pose in this step, the earlier ones at the next (as a visit of every
// slot in order would have it).
void PhysicsSystem::Impl::followStepMove(std::size_t visited) {
  followers.clear();
  takeMoved([&](int s) { followers.push_back(s); });
  const int current = visit[visited];
  for (const int slot : followers) {
    if (slot <= current) {
      queueForStep(slot);
      continue;
    }
    const auto later = visit.begin() + static_cast<std::ptrdiff_t>(visited) + 1;
    const auto at = std::lower_bound(later, visit.end(), slot);
    if (at == visit.end() || *at != slot) visit.insert(at, slot);
  }
}

template <class F>
void PhysicsSystem::Impl::takeMoved(F&& f) {
  host->transformLog().take([&](Transform& t) { forEachSlotUnder(t.gameObject(), f); });
}

template <class F>
void PhysicsSystem::Impl::forEachSlotUnder(const GameObject& object, F&& f) const {
  if (ownerBuckets[ownerBucket(&object)] != 0)
    for (auto [it, end] = slotsByOwner.equal_range(&object); it != end; ++it) f(it->second);
  for (const auto& child : object.children()) forEachSlotUnder(*child, f);
}

void PhysicsSystem::Impl::syncForQuery() {
  if (!host || !host->transformLog().recording()) {
    syncAll();
    return;
  }
  takeMoved([&](int slot) { sync(slot, false); });
  for (std::size_t i = 0; i < pending.size(); ++i) {
    const int slot = pending[i];
    if (proxies[static_cast<std::size_t>(slot)].used) sync(slot, false);
  }
  pending.clear();
}

void PhysicsSystem::Impl::sync(int slot, bool fixedStep) {
  Proxy& p = proxies[static_cast<std::size_t>(slot)];
  if (fixedStep && p.body) queueForStep(slot);  // forces, moves and settings land at every step
  if ((p.collider && p.collider->isDestroyed()) || (p.body && p.body->isDestroyed())) {
    removeFromWorld(p);  // gone at the end of the frame; queries no longer see it
    return;
  }
  Transform& t = p.owner->transform();
  Rigidbody::Motion* motion = p.body ? &p.body->motion_ : nullptr;
  if (fixedStep && motion) {
    // Moves asked of the body land at the step, on the object first.
    if (motion->movePending) t.setPosition(motion->movePosition);
    if (motion->rotatePending) t.setRotation(motion->moveRotation);
    movedByStep = movedByStep || motion->movePending || motion->rotatePending;
    motion->movePending = motion->rotatePending = false;
  }

  // World values are recomputed only when the object or one above it has changed since.
  const std::uint64_t stamp = t.lastChange();
  const bool poseMayDiffer = stamp != p.poseStamp;
  if (poseMayDiffer) p.scale = t.lossyScale();
  if (!p.dirty && p.collider) {
    const ColliderBox box = p.collider->localBox();
    const Vec3 half = glm::max(box.halfExtents * glm::abs(p.scale), Vec3(kMinimumHalfExtent));
    p.dirty = half != p.halfExtents || box.center * p.scale != p.scaledCenter || p.collider->isTrigger() != p.trigger;
  }
  if (!p.dirty && p.body) p.dirty = p.body->isKinematic != p.kinematic;
  if (p.dirty) {
    rebuild(slot);
  } else if (poseMayDiffer) {
    p.poseStamp = stamp;
    const Vec3 position = t.position();
    const Quat rotation = t.rotation();
    if (position != p.position || rotation != p.rotation) {
      // Code moved the object (or it is not a dynamic body): Bullet follows the transform.
      p.position = position;
      p.rotation = rotation;
      const btTransform pose = poseOf(position, rotation, p.scaledCenter);
      const BroadphaseChanges::Box before = BroadphaseChanges::boxOf(*p.object);
      p.object->setWorldTransform(pose);
      p.object->setInterpolationWorldTransform(pose);
      world.updateSingleAabb(p.object.get());
      changes.markMove(before, *p.object);
      p.moved = true;
      queueForStep(slot);
    }
  }
  if (fixedStep && !p.dynamic()) {
    // Bullet tests a pair only while one of its objects is awake: a collider that has not moved
    // since the last step sleeps, and its pairs with other resting colliders keep their contacts.
    p.object->forceActivationState(p.moved ? ACTIVE_TAG : ISLAND_SLEEPING);
    if (p.moved) queueForStep(slot);  // to sleep again at the next step unless moved again
    p.moved = false;
  }
  if (!p.body) return;
  btRigidBody* rb = p.rigid();
  if (p.kinematic) {
    motion->force = motion->acceleration = motion->velocityChange = Vec3(0.0f);
    motion->velocitySet = motion->angularVelocitySet = false;
    return;
  }
  applySettings(p);
  const btVector3 linear = rb->getLinearFactor();
  if (motion->velocitySet) rb->setLinearVelocity(toBt(motion->velocity) * linear);
  if (motion->angularVelocitySet) rb->setAngularVelocity(toBt(motion->angularVelocity) * rb->getAngularFactor());
  motion->velocitySet = motion->angularVelocitySet = false;
  if (!fixedStep) return;
  const Vec3 force = motion->force + motion->acceleration * p.mass;
  if (force != Vec3(0.0f)) rb->applyCentralForce(toBt(force));
  if (motion->velocityChange != Vec3(0.0f))
    rb->setLinearVelocity(rb->getLinearVelocity() + toBt(motion->velocityChange) * linear);
  motion->force = motion->acceleration = motion->velocityChange = Vec3(0.0f);
}

void PhysicsSystem::Impl::writeBack() {
  for (const int slot : dynamicSlots) {
    Proxy& p = proxies[static_cast<std::size_t>(slot)];
    if (!p.used || !p.inWorld || !p.dynamic()) continue;
    const btRigidBody* rb = p.rigid();
    const btTransform& pose = rb->getWorldTransform();
    Transform& t = p.owner->transform();
    // With every rotation frozen the object keeps its own rotation exactly.
    const bool rotates = (p.constraints & RigidbodyConstraints::FreezeRotation) != RigidbodyConstraints::FreezeRotation;
    const Quat rotation = rotates ? glm::normalize(fromBt(pose.getRotation())) : p.rotation;
    if (rotates) t.setRotation(rotation);
    t.setPosition(fromBt(pose.getOrigin()) - rotation * p.scaledCenter);
    p.position = t.position();
    p.rotation = t.rotation();
    p.poseStamp = t.lastChange();
    p.body->motion_.velocity = fromBt(rb->getLinearVelocity());
    p.body->motion_.angularVelocity = fromBt(rb->getAngularVelocity());
  }
}

void PhysicsSystem::Impl::retireDestroyed() {
  // A destroyed component stays linked only until the end of its frame removes it.
  if (host && !host->destructionPending()) return;
  for (std::size_t i = 0; i < proxies.size(); ++i) {
    Proxy& p = proxies[i];
    if (!p.used) continue;
    Rigidbody* body = p.body;
    if (p.collider && p.collider->isDestroyed()) detachCollider(*p.collider);
    if (body && body->isDestroyed()) detachBody(*body);
  }
}

// Links components that were enabled before the system could register them; the linked check keeps
// the others from being added twice.
void PhysicsSystem::Impl::adoptExisting(World& w) {
  w.forEachObject(
      [&](GameObject& o) {
        for (const auto& c : o.components()) {
          if (!c->isActiveAndEnabled()) continue;
          if (auto* collider = dynamic_cast<Collider*>(c.get()); collider && !collider->handle_.linked())
            self->addCollider(*collider);
          else if (auto* body = dynamic_cast<Rigidbody*>(c.get()); body && !body->handle_.linked())
            self->addBody(*body);
        }
      },
      false);
}

}  // namespace tb
