#pragma once
// Bullet's dispatcher and dynamics world as the fixed step drives them. Most colliders rest, and
// Bullet still walks all of them and every pair of them each step only to find them asleep.
// These two skip exactly what Bullet would pass over, in Bullet's own order, so every result
// stays the same. Not for use outside this folder.
#include <btBulletDynamicsCommon.h>

#include <vector>

namespace tb {

// Hands the near callback only the pairs with an awake object: for any other pair Bullet's
// needsCollision says no and the callback does nothing. It lists the contact manifolds of the
// pairs it handed over: the only ones the step can have changed.
class SleepSkippingDispatcher : public btCollisionDispatcher {
 public:
  using btCollisionDispatcher::btCollisionDispatcher;

  // Bullet's walk over every pair instead (for checking).
  bool walkEveryPair = false;

  void dispatchAllCollisionPairs(btOverlappingPairCache* pairCache, const btDispatcherInfo& dispatchInfo,
                                 btDispatcher* dispatcher) override;

  // After a dispatch that skipped: the manifolds of the pairs tested (null after Bullet's walk,
  // or when no dispatch came since forgetTested).
  const std::vector<btPersistentManifold*>* testedManifolds() const { return listed_ ? &tested_ : nullptr; }
  void forgetTested() {
    listed_ = false;
    tested_.clear();
  }

 private:
  bool listed_ = false;
  std::vector<btPersistentManifold*> tested_;
  btManifoldArray scratch_;
};

// Re-measures only the awake objects among those the step says may be awake, in the order of
// Bullet's object list, as Bullet's updateAabbs does for all of them; and takes the velocities of
// kinematic bodies from those only, as Bullet's saveKinematicState does walking every object.
class SleepSkippingWorld : public btDiscreteDynamicsWorld {
 public:
  using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;

  // Set by the step for one stepSimulation: every body and every other object that may be awake
  // (every other one is known to sleep). Null: Bullet's own walks over every object.
  const std::vector<btCollisionObject*>* mayBeAwake = nullptr;

  void updateAabbs() override;
  void saveKinematicState(btScalar timeStep) override;

 private:
  std::vector<btCollisionObject*> awake_;  // scratch
};

}  // namespace tb
