// Trigger pairs: found in Bullet's contact manifolds after each step, compared with the last
// step's, and delivered as enter and exit events once the step is over.
#include <algorithm>
#include <iterator>

#include "platform/physics/physics_world.h"

namespace tb {

void PhysicsSystem::Impl::noteAwake() {
  ++steps;
  // Only objects the sync visited can be awake (see SleepSkippingWorld).
  for (const btCollisionObject* o : mayBeAwake)
    if (o->isActive()) proxies[static_cast<std::size_t>(o->getUserIndex())].awakeAt = steps;
}

void PhysicsSystem::Impl::collectPairs() {
  found.clear();
  const auto awake = [&](int slot) { return proxies[static_cast<std::size_t>(slot)].awakeAt == steps; };
  const bool everyManifold = stepLooksAtEverything;
  if (!everyManifold) {
    // Bullet left the manifolds of two sleeping colliders as they were: the pairs they made
    // last step they make again, unless one of the two left Bullet since.
    std::sort(leftWorld.begin(), leftWorld.end());
    const auto left = [&](int slot) { return std::binary_search(leftWorld.begin(), leftWorld.end(), slot); };
    for (const TriggerPair& p : lastFound)
      if (!awake(p.a) && !awake(p.b) && !left(p.a) && !left(p.b)) found.push_back(p);
  }
  leftWorld.clear();
  tested.clear();  // from the manifolds Bullet tested this step
  // The dispatcher lists the manifolds of the pairs Bullet tested; after Bullet's own walk every
  // manifold is read, and those of two sleeping colliders passed over.
  const std::vector<btPersistentManifold*>* listed = everyManifold ? nullptr : dispatcher.testedManifolds();
  const int manifolds = listed ? static_cast<int>(listed->size()) : dispatcher.getNumManifolds();
  for (int i = 0; i < manifolds; ++i) {
    const btPersistentManifold* m =
        listed ? (*listed)[static_cast<std::size_t>(i)] : dispatcher.getManifoldByIndexInternal(i);
    const int a = m->getBody0()->getUserIndex();
    const int b = m->getBody1()->getUserIndex();
    if (!everyManifold && !awake(a) && !awake(b)) continue;
    bool touching = false;
    for (int j = 0; j < m->getNumContacts() && !touching; ++j) touching = m->getContactPoint(j).getDistance() < 0;
    if (!touching) continue;
    const Proxy& pa = proxies[static_cast<std::size_t>(a)];
    const Proxy& pb = proxies[static_cast<std::size_t>(b)];
    if (!pa.collider || !pb.collider || !(pa.trigger || pb.trigger) || pa.owner == pb.owner) continue;
    tested.push_back(TriggerPair{std::min(a, b), std::max(a, b), false});
  }
  // Both lists sorted (the kept ones are in last step's order): one merge instead of a sort.
  std::sort(tested.begin(), tested.end());
  merged.clear();
  std::merge(found.begin(), found.end(), tested.begin(), tested.end(), std::back_inserter(merged));
  found.swap(merged);
  found.erase(std::unique(found.begin(), found.end(), [](const auto& x, const auto& y) { return x.sameAs(y); }),
              found.end());
  lastFound.assign(found.begin(), found.end());

  // Walk both sorted lists: pairs only in the old one left, pairs only in the new one entered.
  merged.clear();
  std::size_t i = 0, j = 0;
  while (i < pairs.size() || j < found.size()) {
    if (j == found.size() || (i < pairs.size() && pairs[i] < found[j])) {
      const TriggerPair& gone = pairs[i++];
      if (gone.announced) {
        events.push_back(TriggerEvent{false, false, gone.a, gone.b, Ref<Collider>(proxies[gone.a].collider),
                                      Ref<Collider>(proxies[gone.b].collider)});
      }
    } else if (i == pairs.size() || found[j] < pairs[i]) {
      const TriggerPair& fresh = found[j++];
      merged.push_back(fresh);
      entering.push_back(TriggerEvent{true, false, fresh.a, fresh.b, Ref<Collider>(proxies[fresh.a].collider),
                                      Ref<Collider>(proxies[fresh.b].collider)});
    } else {
      merged.push_back(pairs[i++]);
      ++j;
    }
  }
  pairs.swap(merged);
  // Exits first, so an object that moved from one trigger into another leaves before it enters.
  for (TriggerEvent& e : entering) events.push_back(std::move(e));
  entering.clear();
}

TriggerPair* PhysicsSystem::Impl::findPair(int a, int b) {
  const TriggerPair key{a, b, false};
  auto it = std::lower_bound(pairs.begin(), pairs.end(), key);
  return it != pairs.end() && it->sameAs(key) ? &*it : nullptr;
}

void PhysicsSystem::Impl::retirePairs(int slot) {
  auto involved = [slot](const TriggerPair& p) { return p.a == slot || p.b == slot; };
  for (const TriggerPair& p : pairs) {
    if (!involved(p)) continue;
    if (p.announced) {
      events.push_back(TriggerEvent{false, false, p.a, p.b, Ref<Collider>(proxies[p.a].collider),
                                    Ref<Collider>(proxies[p.b].collider)});
    } else {
      // Its enter is still queued: drop it, and with it the exit.
      for (TriggerEvent& e : events)
        if (e.enter && !e.voided && e.slotA == p.a && e.slotB == p.b) e.voided = true;
    }
  }
  std::erase_if(pairs, involved);
}

void PhysicsSystem::Impl::dispatch() {
  if (dispatching) return;  // the running dispatch delivers what callbacks queue
  dispatching = true;
  for (std::size_t i = 0; i < events.size(); ++i) {
    if (events[i].voided) continue;
    TriggerEvent e = std::move(events[i]);
    events[i].voided = true;
    const std::shared_ptr<Collider> a = e.a.weak().lock();
    const std::shared_ptr<Collider> b = e.b.weak().lock();
    if (!a || !b) continue;
    if (e.enter) {
      TriggerPair* pair = findPair(e.slotA, e.slotB);
      if (!pair) continue;
      if (a->isDestroyed() || b->isDestroyed()) {
        // Destroyed before it could be told: it never entered, so it never leaves.
        std::erase_if(pairs, [&](const TriggerPair& p) { return p.sameAs(*pair); });
        continue;
      }
      pair->announced = true;
    }
    deliver(*a, *b, e.enter);
    deliver(*b, *a, e.enter);
  }
  events.clear();
  dispatching = false;
}

void PhysicsSystem::Impl::deliver(Collider& receiver, Collider& other, bool enter) {
  GameObject& object = receiver.gameObject();
  if (object.isDestroyed()) return;
  // A copy of the list: callbacks may add or remove components.
  receivers.assign(object.components().begin(), object.components().end());
  for (const auto& c : receivers) {
    if (!c->isActiveAndEnabled()) continue;
    if (enter)
      c->onTriggerEnter(other);
    else
      c->onTriggerExit(other);
  }
  receivers.clear();
}

}  // namespace tb
