#pragma once
// The physics of a world, on Bullet: rigid bodies, box colliders, trigger volumes and ray,
// sphere and overlap queries. Add it to the world before creating objects:
//   World w; w.addSystem<PhysicsSystem>();
//
// Each fixed step, after the components' fixedUpdate:
//   1. colliders destroyed since the last step leave every trigger they were in;
//   2. colliders and kinematic bodies take their objects' poses, dynamic bodies moved by code
//      are teleported, and pending forces, velocities and moves are applied;
//   3. Bullet advances one step of the fixed length;
//   4. dynamic bodies write their poses and velocities back to their objects;
//   5. trigger pairs: every pair of colliders on two different objects of which at least one
//      is a trigger reports while they overlap, whatever moves them (bodies, kinematic or
//      static colliders alike); pairs new since the last step fire onTriggerEnter, pairs gone
//      fire onTriggerExit, each to every enabled component of both objects, with the other
//      collider. Exits come before enters.
// A collider disabled, deactivated or destroyed while in a pair fires the exit at once (with
// both colliders still alive); a destroyed object's components receive nothing more, and an
// enter still queued for a collider that went away is dropped along with its exit.
#include <cstdint>
#include <limits>
#include <memory>
#include <vector>

#include "platform/core/engine_system.h"
#include "platform/core/layers.h"
#include "platform/core/math.h"
#include "platform/physics/raycast_hit.h"

namespace tb {

class World;
class Collider;
class Rigidbody;

// Every layer but "Ignore Raycast", as casts default to.
inline constexpr LayerMask kDefaultRaycastLayers = kAllLayers & ~layerBit(layers::IgnoreRaycast);
inline constexpr float kInfiniteDistance = std::numeric_limits<float>::infinity();

enum class QueryTriggers { Ignore, Collide };

class PhysicsSystem final : public EngineSystem {
 public:
  static constexpr float kMinimumMass = 1e-4f;

  PhysicsSystem();
  ~PhysicsSystem() override;
  PhysicsSystem(const PhysicsSystem&) = delete;
  PhysicsSystem& operator=(const PhysicsSystem&) = delete;

  Vec3 gravity() const;
  void setGravity(const Vec3& gravity);

  void fixedStep(World& world, float dt) override;

  // Queries see the current transforms (colliders are brought up to date first). Colliders
  // that contain the ray's origin, or that the sphere already touches where it starts, are
  // not reported. A zero direction finds nothing.
  bool raycast(const Vec3& origin, const Vec3& direction, float maxDistance = kInfiniteDistance,
               LayerMask layerMask = kDefaultRaycastLayers, RaycastHit* hit = nullptr,
               QueryTriggers triggers = QueryTriggers::Ignore);
  // Whether raycast with the same arguments would hit, without what it hit. Answers are
  // remembered: asked again of a world unchanged near the ray, it gives the same answer cheaply.
  bool rayHits(const Vec3& origin, const Vec3& direction, float maxDistance = kInfiniteDistance,
               LayerMask layerMask = kDefaultRaycastLayers, QueryTriggers triggers = QueryTriggers::Ignore);
  // How many rayHits answers so far came from memory (for tests and benchmarks).
  std::uint64_t rayHitsRemembered() const;
  // Every collider along the ray, nearest first.
  std::vector<RaycastHit> raycastAll(const Vec3& origin, const Vec3& direction, float maxDistance = kInfiniteDistance,
                                     LayerMask layerMask = kDefaultRaycastLayers,
                                     QueryTriggers triggers = QueryTriggers::Ignore);
  bool sphereCast(const Vec3& origin, float radius, const Vec3& direction, float maxDistance = kInfiniteDistance,
                  LayerMask layerMask = kDefaultRaycastLayers, RaycastHit* hit = nullptr,
                  QueryTriggers triggers = QueryTriggers::Ignore);
  // Colliders touching the sphere; for use at once (hold them as Ref<Collider> to keep them).
  std::vector<Collider*> overlapSphere(const Vec3& center, float radius, LayerMask layerMask = kAllLayers,
                                       QueryTriggers triggers = QueryTriggers::Ignore);
  bool checkSphere(const Vec3& center, float radius, LayerMask layerMask = kAllLayers,
                   QueryTriggers triggers = QueryTriggers::Ignore);

  // Brings the simulation's colliders up to the objects' transforms (queries do it themselves).
  void syncTransforms();
  // A fixed step looks only at the colliders that can have changed since the last one, and
  // Bullet only at the awake ones and their pairs. With this on, every step looks at every
  // collider and Bullet walks all of them: the same results, slower; for checking that.
  void setStepLooksAtEverything(bool everything);

  // Colliders and bodies being simulated (not counting disabled, inactive or template ones).
  std::size_t colliderCount() const;
  std::size_t bodyCount() const;
  // Colliders without a dynamic body that Bullet tests against others at the next step: those
  // moved, built or changed since the last step (the others sleep). For diagnosis.
  std::size_t awakeColliderCount() const;

  // Called by the components as they are enabled and disabled.
  void addCollider(Collider& collider);
  void removeCollider(Collider& collider);
  void addBody(Rigidbody& body);
  void removeBody(Rigidbody& body);
  // Called by a collider whose box or trigger flag changed.
  void colliderChanged(Collider& collider);

  struct Impl;

 private:
  std::unique_ptr<Impl> impl_;
};

// The world's physics system, or null when it has none.
PhysicsSystem* physicsOf(const World& world);

}  // namespace tb
