#include "platform/physics/bullet_world.h"

#include <algorithm>

namespace tb {

void SleepSkippingDispatcher::dispatchAllCollisionPairs(btOverlappingPairCache* pairCache,
                                                        const btDispatcherInfo& dispatchInfo,
                                                        btDispatcher* dispatcher) {
  // Bullet's walk (the hashed pair cache of a btDbvtBroadphase) calls the near callback for
  // every pair in the cache's order and removes none; a deterministic order sorts them first.
  tested_.clear();
  listed_ = !walkEveryPair && !dispatchInfo.m_deterministicOverlappingPairs;
  if (!listed_) {
    btCollisionDispatcher::dispatchAllCollisionPairs(pairCache, dispatchInfo, dispatcher);
    return;
  }
  btBroadphasePairArray& pairs = pairCache->getOverlappingPairArray();
  const btNearCallback nearCallback = getNearCallback();
  for (int i = 0; i < pairs.size(); ++i) {
    btBroadphasePair& pair = pairs[i];
    const auto* a = static_cast<const btCollisionObject*>(pair.m_pProxy0->m_clientObject);
    const auto* b = static_cast<const btCollisionObject*>(pair.m_pProxy1->m_clientObject);
    if (!a->isActive() && !b->isActive()) continue;
    nearCallback(pair, *this, dispatchInfo);
    if (!pair.m_algorithm) continue;
    scratch_.resize(0);
    pair.m_algorithm->getAllContactManifolds(scratch_);
    for (int m = 0; m < scratch_.size(); ++m) tested_.push_back(scratch_[m]);
  }
}

void SleepSkippingWorld::updateAabbs() {
  if (!mayBeAwake || getForceUpdateAllAabbs()) {
    btDiscreteDynamicsWorld::updateAabbs();
    return;
  }
  awake_.clear();
  for (btCollisionObject* o : *mayBeAwake)
    if (o->isActive()) awake_.push_back(o);
  std::sort(awake_.begin(), awake_.end(), [](const btCollisionObject* x, const btCollisionObject* y) {
    return x->getWorldArrayIndex() < y->getWorldArrayIndex();
  });
  for (btCollisionObject* o : awake_) updateSingleAabb(o);
}

void SleepSkippingWorld::saveKinematicState(btScalar timeStep) {
  if (!mayBeAwake) {
    btDiscreteDynamicsWorld::saveKinematicState(timeStep);
    return;
  }
  // Each body's own velocities from its own poses: the order does not matter.
  for (btCollisionObject* o : *mayBeAwake) {
    btRigidBody* body = btRigidBody::upcast(o);
    if (body && body->getActivationState() != ISLAND_SLEEPING && body->isKinematicObject())
      body->saveKinematicState(timeStep);
  }
}

}  // namespace tb
