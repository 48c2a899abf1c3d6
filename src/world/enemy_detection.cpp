/*
 * Works in three steps each frame: a timed attempt to place an animal, a one-time lesson obstacle,
 * and a short look ahead for the jump prompt. An attempt that returns false ends the frame before
 * the other two. Animals from the attempt and the lesson are placed by the same method, which
 * marks the copy as a standing obstacle for enemyCrossing.
 */
#include "world/enemy_detection.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/physics/physics_system.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "world/enemy_crossing.h"
#include "world/world_support.h"

namespace tb {

namespace {

constexpr float kInterval = 8.0f;
constexpr float kAheadOfSpawner = 70.0f;
constexpr float kLookAhead = 20.0f;
constexpr float kStandingAnimalLifetime = 60.0f;

}  // namespace

void EnemyDetection::start() { tc = Ref<TouchControl>(world_support::findBear(world())); }

void EnemyDetection::update() {
  TouchControl* t = tc.get();
  if (!t) return;
  if (!countdownAndAttempt(*t)) return;
  firstJumpLesson(*t);
  // A boosted bear cannot jump and passes animals unharmed: a prompt would only stop it dead.
  if (!t->Supersonic) lookAhead();
}

// A failed draw or a blocked way restarts the interval. The false return leaves the timer expired,
// so the next frame tries again, with a new draw.
bool EnemyDetection::countdownAndAttempt(TouchControl& t) {
  const float dt = time().deltaTime;
  timeInterval -= dt;
  if (timeInterval > 0.0f || t.isBattleStart() || t.distance <= 200.0f) {
    timeInterval -= dt;
    return true;
  }
  if (random().range(2, 5) != 4) {
    timeInterval = kInterval;
    return true;
  }
  PhysicsSystem* physics = physicsOf(world());
  objectHitx = RaycastHit();
  if (physics && physics->raycast(transform().position(), transform().forward(), kAheadOfSpawner, kDefaultRaycastLayers,
                                  &objectHitx, QueryTriggers::Collide)) {
    timeInterval = kInterval;
    return true;
  }
  // A clear way, but no animal while the boost is near or on, too early in the run, or in a race.
  if (t.SupersonicCounter > 0.8f * t.SupersonicTriggerTime || t.Supersonic || t.distance < 400.0f ||
      t.isMultiplayerMode)
    return false;
  log("SpawnENEMY");
  // At exactly 2000 m the first template is still used.
  placeStandingAnimal(t.distance > 2000.0f ? enemyTemplate2 : enemyTemplate);
  timeInterval = kInterval;
  return true;
}

// Places the animal on the centre line, whatever the spawner's sideways position. The flag is set
// on the copy, so the template stays unchanged, and a missing template places nothing.
void EnemyDetection::placeStandingAnimal(const Ref<GameObject>& animal) {
  const Vec3 at(0.0f, 1.25f, transform().position().z + kAheadOfSpawner);
  GameObject* copy = world_support::spawnFor(world(), animal, at, identityRotation(), nullptr, kStandingAnimalLifetime);
  if (!copy) return;
  if (auto* crossing = copy->getComponent<enemyCrossing>()) crossing->isObstacle = true;
}

void EnemyDetection::firstJumpLesson(TouchControl& t) {
  if (obsTutorial || world_support::ceilMetres(t.distance) < 350) return;
  // Set before the profile is read, so the lesson is considered once, whether or not the player
  // still needs it.
  obsTutorial = true;
  if (Profile::current(world()).getInt(keys::firstJump) == 0) placeStandingAnimal(enemyTemplate);
}

void EnemyDetection::lookAhead() {
  PhysicsSystem* physics = physicsOf(world());
  objectHit = RaycastHit();
  if (!physics || !physics->raycast(transform().position(), transform().forward(), kLookAhead, kDefaultRaycastLayers,
                                    &objectHit, QueryTriggers::Collide))
    return;
  GameObject* seen = objectHit.gameObject();
  if (!seen || !seen->compareTag("Obstacle")) return;
  // While the last prompt exists no other is placed, although the ray meets the same obstacle
  // frame after frame.
  if (doOnce.live()) return;
  if (!obstacleTemplate) return;
  doOnce =
      world().instantiate(*obstacleTemplate, transform().position() + Vec3(0.0f, 0.0f, 1.0f), identityRotation()).ref();
  log("Close to enemy");
}

}  // namespace tb
