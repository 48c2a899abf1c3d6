#pragma once
// Inside the physics system: the Bullet world and the bookkeeping that ties each Bullet object
// to its collider and body. Not for use outside this folder.
#include <btBulletDynamicsCommon.h>

#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/core/object_ref.h"
#include "platform/physics/broadphase_changes.h"
#include "platform/physics/bullet_world.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/ray_answers.h"
#include "platform/physics/rigidbody.h"

namespace tb {

inline btVector3 toBt(const Vec3& v) { return btVector3(v.x, v.y, v.z); }
inline Vec3 fromBt(const btVector3& v) {
  return Vec3(static_cast<float>(v.x()), static_cast<float>(v.y()), static_cast<float>(v.z()));
}
inline btQuaternion toBt(const Quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
inline Quat fromBt(const btQuaternion& q) {
  return Quat(static_cast<float>(q.w()), static_cast<float>(q.x()), static_cast<float>(q.y()),
              static_cast<float>(q.z()));
}

// What Bullet's narrowphase answered for one ray against one collider: a hit (fraction and
// normal), or nothing reported while the closest hit so far stood at `closest`. It holds while
// the ray and the collider's pose are the same bits; the shape only changes by a rebuild, which
// forgets the answers.
struct RayMemo {
  btVector3 from;
  btVector3 to;
  btTransform pose;
  bool hit = false;
  btScalar fraction = 0;
  btScalar closest = 0;
  btVector3 normal;
  bool normalInWorldSpace = true;
};

// One Bullet object: a collider alone (it follows its transform), a body with the collider that
// gives it its shape, or a body without collider (it moves but touches nothing). The slot index
// is the Bullet object's user index and the identity of the collider in trigger pairs.
struct Proxy {
  bool used = false;
  bool dirty = false;  // must be (re)built before Bullet sees it
  Collider* collider = nullptr;
  Rigidbody* body = nullptr;
  GameObject* owner = nullptr;
  std::unique_ptr<btBoxShape> shape;  // declared before `object`, which points at it
  std::unique_ptr<btCollisionObject> object;
  bool inWorld = false;
  bool moved = false;         // rebuilt or moved since the last fixed step
  bool queued = false;        // on the list of the next fixed step
  std::uint64_t awakeAt = 0;  // the last step at which Bullet took it for awake

  // What Bullet was last given, to notice changes cheaply.
  Vec3 scaledCenter{0.0f};
  Vec3 halfExtents{0.0f};
  bool trigger = false;
  bool kinematic = false;
  Vec3 position{0.0f};  // the object's pose as last synced or written back
  Quat rotation = identityRotation();
  Vec3 scale{1.0f};             // the object's world scale as last synced
  std::uint64_t poseStamp = 0;  // Transform::lastChange() when those were read
  float mass = 0.0f;
  bool useGravity = true;
  float drag = -1.0f;
  float angularDrag = -1.0f;
  int constraints = -1;

  // Still wanderers cast the same ray at an unmoved tile every frame: the last few answers.
  static constexpr std::size_t kRayMemos = 4;
  std::vector<RayMemo> rayMemos;
  std::size_t nextRayMemo = 0;

  bool dynamic() const { return body && !kinematic; }
  btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }  // null until built as a body
};

// A pair of colliders (slots, a < b) overlapping with at least one trigger between them.
struct TriggerPair {
  int a = 0;
  int b = 0;
  bool announced = false;  // its enter has been delivered
  bool operator<(const TriggerPair& o) const { return a != o.a ? a < o.a : b < o.b; }
  bool sameAs(const TriggerPair& o) const { return a == o.a && b == o.b; }
};

struct TriggerEvent {
  bool enter = false;
  bool voided = false;
  int slotA = 0;
  int slotB = 0;
  Ref<Collider> a;
  Ref<Collider> b;
};

struct PhysicsSystem::Impl {
  explicit Impl(PhysicsSystem& self);
  ~Impl();

  PhysicsSystem* self;

  btDefaultCollisionConfiguration configuration;
  SleepSkippingDispatcher dispatcher{&configuration};
  btDbvtBroadphase broadphase;  // its hashed pair cache: the dispatcher walks that cache's array
  btSequentialImpulseConstraintSolver solver;
  SleepSkippingWorld world{&dispatcher, &broadphase, &solver, &configuration};
  btSphereShape bareShape{0.5f};  // inertia of bodies without a collider
  Vec3 gravity{0.0f, -9.81f, 0.0f};
  float fixedDt = 0.02f;
  World* host = nullptr;

  std::vector<Proxy> proxies;
  std::vector<int> freeSlots;
  std::unordered_multimap<const GameObject*, int> slotsByOwner;
  // How many owners of proxies fall in each bucket of a pointer hash: a walk under a moved
  // object looks each object up in slotsByOwner only when its bucket has any, and most objects
  // (animated bones, the interface, decorations) own none.
  static constexpr int kOwnerBucketBits = 13;
  std::vector<std::uint32_t> ownerBuckets = std::vector<std::uint32_t>(std::size_t{1} << kOwnerBucketBits);
  static std::size_t ownerBucket(const GameObject* o) {
    return static_cast<std::size_t>(((reinterpret_cast<std::uintptr_t>(o) >> 4) * 0x9E3779B97F4A7C15ull) >>
                                    (64 - kOwnerBucketBits));
  }
  std::vector<int> pending;  // slots to bring up to date before the next query, moved or not
  // Slots the next fixed step visits besides those under moved transforms: bodies, colliders
  // built, relinked, moved or changed since, and those woken by the last step (to sleep again).
  // A fixed step leaves every other collider as it is, so it need not look at them.
  std::vector<int> stepQueue;
  bool syncEverything = true;  // the first step, and any step while something awaits destruction
  bool stepLooksAtEverything = false;
  bool movedByStep = false;                    // the last sync applied a body's pending move to its object
  std::vector<int> visit;                      // scratch: this step's slots, ascending
  std::vector<int> followers;                  // scratch: slots under an object a pending move just moved
  std::vector<int> dynamicSlots;               // in world and dynamic after this step's sync, ascending
  std::vector<btCollisionObject*> mayBeAwake;  // this step's visited objects (every body among them):
                                               // none other is awake
  std::size_t colliders = 0;
  std::size_t bodies = 0;
  BroadphaseChanges changes;  // marked wherever the broadphase's boxes or poses change
  RayAnswers rayAnswers;      // rayHits' remembered answers

  std::vector<TriggerPair> pairs;      // sorted; as of the last step, less what went away since
  std::vector<TriggerPair> found;      // scratch: this step's pairs
  std::vector<TriggerPair> lastFound;  // the last step's, as found
  std::vector<TriggerPair> tested;     // scratch
  std::vector<int> leftWorld;          // slots taken out of Bullet since the last step's pairs
  std::uint64_t steps = 0;
  std::vector<TriggerPair> merged;
  std::vector<TriggerEvent> events;
  std::vector<TriggerEvent> entering;  // scratch: this step's enters, queued after its exits
  std::vector<std::shared_ptr<Component>> receivers;
  bool dispatching = false;

  // Slots and components (physics_proxies.cpp).
  int allocate(GameObject& owner);
  void release(int slot);
  void removeFromWorld(Proxy& p);
  void rebuild(int slot);
  void markPending(int slot);   // rebuild before the next query and fixed step
  void queueForStep(int slot);  // visit at the next fixed step
  void syncAll();
  // Before a query: only the proxies of objects whose transform (or one above) changed since
  // the last sync, and those built or relinked since. Collider sizes and trigger or kinematic
  // flags changed on an unmoved object are picked up at the next fixed step.
  void syncForQuery();
  template <class F>
  void takeMoved(F&& f);  // f(slot) for the slots under each transform in the log, which it empties
  template <class F>
  void forEachSlotUnder(const GameObject& object, F&& f) const;
  // At a fixed step, in slot order, every proxy whose sync could change anything; the same
  // changes as syncing every proxy.
  void syncForStep();
  void followStepMove(std::size_t visited);
  void sync(int slot, bool fixedStep);
  void applySettings(Proxy& p);
  void writeBack();
  void linkCollider(Collider& c, int slot);
  void linkBody(Rigidbody& b, int slot);
  void detachCollider(Collider& c);  // queues its exits
  void detachBody(Rigidbody& b);
  void adoptExisting(World& w);
  void retireDestroyed();

  // Trigger pairs (physics_triggers.cpp).
  // Before Bullet steps: which objects it will take for awake (their pairs are the ones it
  // tests; every other pair keeps its contacts as they were).
  void noteAwake();
  void collectPairs();
  void retirePairs(int slot);
  void dispatch();
  void deliver(Collider& receiver, Collider& other, bool enter);
  TriggerPair* findPair(int a, int b);

  // Queries (physics_queries.cpp).
  bool accepts(const btCollisionObject* object, LayerMask mask, QueryTriggers triggers) const;
  float reach(const Vec3& origin, float maxDistance, float radius) const;
  const Proxy& proxyOf(const btCollisionObject* object) const {
    return proxies[static_cast<std::size_t>(object->getUserIndex())];
  }
};

}  // namespace tb
