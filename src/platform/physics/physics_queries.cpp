// Ray, sphere and overlap queries. Like the platform the game was designed on, a ray ignores
// the colliders its origin lies inside, and a swept sphere those it already touches at its start.
#include <algorithm>
#include <array>
#include <cstring>

#include "platform/physics/physics_world.h"

namespace tb {
namespace {

// The query point in a collider's box space.
Vec3 inBoxSpace(const btCollisionObject& object, const Vec3& world) {
  // invXform takes off the object's position, then its rotation, so the result is measured from
  // the box centre along the box's own axes and compares directly with halfExtents.
  return fromBt(object.getWorldTransform().invXform(toBt(world)));
}

bool boxContains(const Proxy& p, const Vec3& point) {
  const Vec3 local = glm::abs(inBoxSpace(*p.object, point));
  // Strict comparisons leave a point exactly on a face outside, so a ray that starts on a surface
  // is not treated as starting within it.
  return local.x < p.halfExtents.x && local.y < p.halfExtents.y && local.z < p.halfExtents.z;
}

float boxDistanceSquared(const Proxy& p, const Vec3& point) {
  const Vec3 local = inBoxSpace(*p.object, point);
  // Clamping gives the nearest point of the box, so d is zero for a point inside. With half
  // extents of 1, local (3, 0, 2) clamps to (1, 0, 1), d is (2, 0, 1) and the result is 5.
  const Vec3 d = local - glm::clamp(local, -p.halfExtents, p.halfExtents);
  return glm::dot(d, d);
}

struct Filter {
  const PhysicsSystem::Impl& impl;
  LayerMask mask;
  QueryTriggers triggers;
  bool operator()(const btBroadphaseProxy* proxy) const {
    return impl.accepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
};

bool sameBits(const btVector3& a, const btVector3& b) {
  return std::memcmp(a.m_floats, b.m_floats, 3 * sizeof(btScalar)) == 0;
}

bool sameBits(const btTransform& a, const btTransform& b) {
  return sameBits(a.getOrigin(), b.getOrigin()) && sameBits(a.getBasis()[0], b.getBasis()[0]) &&
         sameBits(a.getBasis()[1], b.getBasis()[1]) && sameBits(a.getBasis()[2], b.getBasis()[2]);
}

// A ray callback of Bullet's that skips the colliders the ray starts inside.
//
// It also remembers what Bullet's narrowphase answered for each collider the ray reached and,
// when the same ray meets the same collider at the same pose again, gives that answer without
// running it: a still wanderer casts the same ray at the same tile every frame. Bullet asks
// needsCollision right before a collider's narrowphase, and that narrowphase reports to
// addSingleResult only a hit nearer than the closest so far; so a remembered hit is handed on
// when it is nearer than the closest now, and a remembered silence holds while the closest now
// is no farther than it was then (the cast's fraction only grows, so a hit it did not report
// then it would not report now).
template <class Base>
struct RayFrom : Base {
  RayFrom(PhysicsSystem::Impl& impl, const Filter& filter, const Vec3& from, const Vec3& to)
      : Base(toBt(from), toBt(to)), impl(impl), filter(filter), origin(from) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    settle();
    if (!filter(proxy)) return false;
    auto* object = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    Proxy& p = impl.proxies[static_cast<std::size_t>(object->getUserIndex())];
    for (const RayMemo& memo : p.rayMemos) {
      if (!sameBits(memo.from, this->m_rayFromWorld) || !sameBits(memo.to, this->m_rayToWorld) ||
          !sameBits(memo.pose, object->getWorldTransform()))
        continue;
      if (memo.hit) {
        if (memo.fraction < this->m_closestHitFraction) {
          btCollisionWorld::LocalRayResult r(object, nullptr, memo.normal, memo.fraction);
          const_cast<RayFrom*>(this)->addSingleResult(r, memo.normalInWorldSpace);
        }
        return false;
      }
      if (this->m_closestHitFraction <= memo.closest) return false;
      break;  // asked farther than then: Bullet must answer
    }
    asked = &p;
    askedObject = object;
    askedClosest = this->m_closestHitFraction;
    return true;
  }

  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    if (asked && r.m_collisionObject == askedObject) {
      remember(true, r.m_hitFraction, r.m_hitNormalLocal, normalInWorldSpace);
      asked = nullptr;
    }
    if (boxContains(filter.impl.proxyOf(r.m_collisionObject), origin)) return this->m_closestHitFraction;
    return Base::addSingleResult(r, normalInWorldSpace);
  }

  // Records the silence of the collider last asked about; called once more after the ray test.
  void settle() const {
    if (!asked) return;
    remember(false, 0, btVector3(0, 0, 0), true);
    asked = nullptr;
  }

  void remember(bool hit, btScalar fraction, const btVector3& normal, bool normalInWorldSpace) const {
    RayMemo* memo = nullptr;
    for (RayMemo& m : asked->rayMemos) {
      if (sameBits(m.from, this->m_rayFromWorld) && sameBits(m.to, this->m_rayToWorld)) memo = &m;
    }
    if (!memo) {
      if (asked->rayMemos.size() < Proxy::kRayMemos) {
        memo = &asked->rayMemos.emplace_back();
      } else {
        memo = &asked->rayMemos[asked->nextRayMemo];
        asked->nextRayMemo = (asked->nextRayMemo + 1) % Proxy::kRayMemos;
      }
    }
    memo->from = this->m_rayFromWorld;
    memo->to = this->m_rayToWorld;
    memo->pose = askedObject->getWorldTransform();
    memo->hit = hit;
    memo->fraction = fraction;
    memo->closest = askedClosest;
    memo->normal = normal;
    memo->normalInWorldSpace = normalInWorldSpace;
  }

  PhysicsSystem::Impl& impl;
  Filter filter;
  Vec3 origin;
  mutable Proxy* asked = nullptr;  // the collider whose narrowphase Bullet is running
  mutable const btCollisionObject* askedObject = nullptr;
  mutable btScalar askedClosest = 0;
};
using ClosestRay = RayFrom<btCollisionWorld::ClosestRayResultCallback>;
using AllRays = RayFrom<btCollisionWorld::AllHitsRayResultCallback>;

// Whether the ray meets anything, with raycast's rules. Whether it does, unlike what it meets
// first, does not depend on the order Bullet offers the colliders in: before any hit every
// collider's narrowphase runs as it would under raycast (nothing found so far), so the first
// hit either pass finds, the other finds too. It stops at that hit and writes down the
// colliders offered until then, and whether the filter took each.
struct AnyHit : btCollisionWorld::RayResultCallback {
  AnyHit(const Filter& filter, const Vec3& origin, RayAnswer::Candidate* out)
      : filter(filter), origin(origin), out(out) {}

  bool needsCollision(btBroadphaseProxy* proxy) const override {
    const bool accepted = filter(proxy);
    if (count < RayAnswer::kMaxCandidates)
      out[count] = {static_cast<const btCollisionObject*>(proxy->m_clientObject)->getUserIndex(), accepted};
    ++count;
    return accepted;
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool) override {
    if (boxContains(filter.impl.proxyOf(r.m_collisionObject), origin)) return m_closestHitFraction;
    hit = true;
    m_closestHitFraction = 0;  // Bullet offers nothing more once a hit is at zero
    return 0;
  }

  Filter filter;
  Vec3 origin;
  RayAnswer::Candidate* out;
  mutable std::size_t count = 0;
  bool hit = false;
};

struct ClosestSweep : btCollisionWorld::ClosestConvexResultCallback {
  ClosestSweep(const Filter& filter, const Vec3& from, const Vec3& to, float radius)
      : ClosestConvexResultCallback(toBt(from), toBt(to)), filter(filter), origin(from), radius(radius) {}
  // A collider the sphere already touches where it starts is passed over before Bullet's cast:
  // whatever that cast found would be dropped, and for a sphere starting inside a box it is the
  // dearest kind (a penetration depth search).
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    if (!filter(proxy)) return false;
    const Proxy& p = filter.impl.proxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    return boxDistanceSquared(p, origin) > radius * radius;
  }
  Filter filter;
  Vec3 origin;
  float radius;
};

// The broadphase only matches bounds against the sphere's bounding cube, so process repeats the
// test exactly. A box whose nearest point is (0.9, 0.9, 0.9) from the centre can pass the first
// for radius 1, but its squared distance of 2.43 fails the second.
struct SphereOverlap : btBroadphaseAabbCallback {
  SphereOverlap(const Filter& filter, const Vec3& center, float radius, std::vector<Collider*>* out)
      : filter(filter), center(center), radius(radius), out(out) {}
  bool process(const btBroadphaseProxy* proxy) override {
    if (!filter(proxy)) return true;
    const Proxy& p = filter.impl.proxyOf(static_cast<const btCollisionObject*>(proxy->m_clientObject));
    if (boxDistanceSquared(p, center) <= radius * radius) {
      ++count;
      if (out) out->push_back(p.collider);
    }
    return true;
  }
  Filter filter;
  Vec3 center;
  float radius;
  std::vector<Collider*>* out;
  int count = 0;
};

// direction must have unit length, or distance would not be in world units and the point would
// miss the surface.
RaycastHit hitOf(const Proxy& p, const Vec3& origin, const Vec3& direction, float distance, const btVector3& normal) {
  RaycastHit hit;
  hit.distance = distance;
  hit.point = origin + direction * distance;
  hit.normal = glm::normalize(fromBt(normal));
  hit.collider = Ref<Collider>(p.collider);
  return hit;
}

}  // namespace

bool PhysicsSystem::Impl::accepts(const btCollisionObject* object, LayerMask mask, QueryTriggers triggers) const {
  const Proxy& p = proxyOf(object);
  if (!p.used || !p.inWorld || !p.collider || p.collider->isDestroyed()) return false;
  if (p.body && p.body->isDestroyed()) return false;  // the rest goes at the next fixed step
  if (p.collider->isTrigger() && triggers == QueryTriggers::Ignore) return false;
  const int layer = p.owner->layer();
  return layer >= 0 && layer < 32 && (mask & layerBit(layer)) != 0;
}

// How far a cast need go: to its limit, or past everything in the world, whichever is nearer.
// Keeps "no limit" finite and the hit fractions precise.
float PhysicsSystem::Impl::reach(const Vec3& origin, float maxDistance, float radius) const {
  // What the world's bounds would add is never less than this, so a short cast is its limit.
  if (maxDistance <= radius + 1.0f) return maxDistance;
  btVector3 lo, hi;
  broadphase.getBroadphaseAabb(lo, hi);
  const Vec3 far = glm::max(glm::abs(origin - fromBt(lo)), glm::abs(origin - fromBt(hi)));
  return std::min(maxDistance, glm::length(far) + radius + 1.0f);
}

namespace {
bool unitDirection(const Vec3& direction, float maxDistance, Vec3& out) {
  const float length = glm::length(direction);
  // Written as negated comparisons so that NaN is refused too, along with a zero direction or
  // distance.
  if (!(length > 1e-12f) || !(maxDistance > 0.0f)) return false;
  out = direction / length;
  return true;
}
}  // namespace

bool PhysicsSystem::raycast(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                            RaycastHit* hit, QueryTriggers triggers) {
  Vec3 dir;
  if (!unitDirection(direction, maxDistance, dir)) return false;
  Impl& m = *impl_;
  m.syncForQuery();
  const float length = m.reach(origin, maxDistance, 0.0f);
  ClosestRay ray(m, Filter{m, layerMask, triggers}, origin, origin + dir * length);
  m.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
  ray.settle();
  if (!ray.hasHit()) return false;
  if (hit) {
    *hit = hitOf(m.proxyOf(ray.m_collisionObject), origin, dir, static_cast<float>(ray.m_closestHitFraction) * length,
                 ray.m_hitNormalWorld);
  }
  return true;
}

bool PhysicsSystem::rayHits(const Vec3& origin, const Vec3& direction, float maxDistance, LayerMask layerMask,
                            QueryTriggers triggers) {
  Vec3 dir;
  if (!unitDirection(direction, maxDistance, dir)) return false;
  Impl& m = *impl_;
  m.syncForQuery();
  const float length = m.reach(origin, maxDistance, 0.0f);
  const btVector3 from = toBt(origin), to = toBt(origin + dir * length);
  const RayKey key(from, to, layerMask, triggers == QueryTriggers::Collide);
  const Filter filter{m, layerMask, triggers};
  if (RayAnswer* known = m.rayAnswers.find(key); known && !m.changes.changedSince(known->checkedAt, known->cells)) {
    bool same = true;
    for (std::size_t i = 0; i < known->candidateCount && same; ++i) {
      const RayAnswer::Candidate& c = known->candidates[i];
      const Proxy& p = m.proxies[static_cast<std::size_t>(c.slot)];
      same = p.object && m.accepts(p.object.get(), layerMask, triggers) == c.accepted;
    }
    if (same) {
      ++m.rayAnswers.remembered;
      known->checkedAt = m.changes.now();
      return known->hit;
    }
  }
  std::array<RayAnswer::Candidate, RayAnswer::kMaxCandidates> offered;
  AnyHit ray(filter, origin, offered.data());
  m.world.rayTest(from, to, ray);
  btVector3 lo = from, hi = from;
  lo.setMin(to);
  hi.setMax(to);
  BroadphaseChanges::Cells cells;
  if (ray.count <= RayAnswer::kMaxCandidates && BroadphaseChanges::cellsOf(lo, hi, cells)) {
    RayAnswer& answer = m.rayAnswers.replace(key);
    answer.cells = cells;
    answer.hit = ray.hit;
    answer.checkedAt = m.changes.now();
    answer.candidateCount = static_cast<std::uint8_t>(ray.count);
    std::copy_n(offered.begin(), ray.count, answer.candidates.begin());
  } else {
    m.rayAnswers.forget(key);
  }
  return ray.hit;
}

std::uint64_t PhysicsSystem::rayHitsRemembered() const { return impl_->rayAnswers.remembered; }

std::vector<RaycastHit> PhysicsSystem::raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance,
                                                  LayerMask layerMask, QueryTriggers triggers) {
  std::vector<RaycastHit> hits;
  Vec3 dir;
  if (!unitDirection(direction, maxDistance, dir)) return hits;
  Impl& m = *impl_;
  m.syncForQuery();
  const float length = m.reach(origin, maxDistance, 0.0f);
  AllRays ray(m, Filter{m, layerMask, triggers}, origin, origin + dir * length);
  m.world.rayTest(ray.m_rayFromWorld, ray.m_rayToWorld, ray);
  ray.settle();
  for (int i = 0; i < ray.m_collisionObjects.size(); ++i) {
    hits.push_back(hitOf(m.proxyOf(ray.m_collisionObjects[i]), origin, dir,
                         static_cast<float>(ray.m_hitFractions[i]) * length, ray.m_hitNormalWorld[i]));
  }
  std::sort(hits.begin(), hits.end(), [](const RaycastHit& a, const RaycastHit& b) { return a.distance < b.distance; });
  return hits;
}

bool PhysicsSystem::sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance,
                               LayerMask layerMask, RaycastHit* hit, QueryTriggers triggers) {
  if (!(radius > 0.0f)) return raycast(origin, direction, maxDistance, layerMask, hit, triggers);
  Vec3 dir;
  if (!unitDirection(direction, maxDistance, dir)) return false;
  Impl& m = *impl_;
  m.syncForQuery();
  const float length = m.reach(origin, maxDistance, radius);
  const Vec3 to = origin + dir * length;
  ClosestSweep sweep(Filter{m, layerMask, triggers}, origin, to, radius);
  btSphereShape sphere(radius);
  const btTransform from(btQuaternion::getIdentity(), toBt(origin));
  const btTransform end(btQuaternion::getIdentity(), toBt(to));
  m.world.convexSweepTest(&sphere, from, end, sweep);
  if (!sweep.hasHit()) return false;
  if (hit) {
    const float distance = static_cast<float>(sweep.m_closestHitFraction) * length;
    *hit = hitOf(m.proxyOf(sweep.m_hitCollisionObject), origin, dir, distance, sweep.m_hitNormalWorld);
    hit->point = fromBt(sweep.m_hitPointWorld);
  }
  return true;
}

std::vector<Collider*> PhysicsSystem::overlapSphere(const Vec3& center, float radius, LayerMask layerMask,
                                                    QueryTriggers triggers) {
  std::vector<Collider*> found;
  Impl& m = *impl_;
  m.syncForQuery();
  SphereOverlap overlap(Filter{m, layerMask, triggers}, center, std::max(radius, 0.0f), &found);
  const Vec3 r(std::max(radius, 0.0f));
  m.broadphase.aabbTest(toBt(center - r), toBt(center + r), overlap);
  return found;
}

bool PhysicsSystem::checkSphere(const Vec3& center, float radius, LayerMask layerMask, QueryTriggers triggers) {
  Impl& m = *impl_;
  m.syncForQuery();
  SphereOverlap overlap(Filter{m, layerMask, triggers}, center, std::max(radius, 0.0f), nullptr);
  const Vec3 r(std::max(radius, 0.0f));
  m.broadphase.aabbTest(toBt(center - r), toBt(center + r), overlap);
  return overlap.count > 0;
}

}  // namespace tb
