#include "world/enemy_crossing.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/physics/collider.h"
#include "platform/physics/physics_system.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "run/widgets.h"
#include "world/in_tunnel_script.h"
#include "world/world_support.h"

namespace tb {

namespace ws = world_support;

namespace {

constexpr float kClearanceRadius = 50.0f;
constexpr float kClearanceLength = 50.0f;
constexpr Vec3 kFlingVelocity{0.0f, 20.0f, 70.0f};
constexpr float kHeightTolerance = 0.001f;

}  // namespace

void enemyCrossing::reflect(Reflector<enemyCrossing>& r) {
  r.field("isObstacle", &enemyCrossing::isObstacle)
      .field("isWalking", &enemyCrossing::isWalking)
      .field("speed", &enemyCrossing::speed)
      .field("initSpeed", &enemyCrossing::initSpeed)
      .field("hit", &enemyCrossing::hit)
      .field("isCrossing", &enemyCrossing::isCrossing)
      .field("jumpForce", &enemyCrossing::jumpForce)
      .reference("Alert", &enemyCrossing::Alert)
      .reference("Colider", &enemyCrossing::Colider)
      .reference("HitEffectBlood", &enemyCrossing::HitEffectBlood)
      .reference("HitEffect1", &enemyCrossing::HitEffect1)
      .reference("HitEffect2", &enemyCrossing::HitEffect2);
}

void enemyCrossing::awake() {
  // The offset is drawn once per animal, and initSpeed records the speed after it has been
  // applied.
  speed += random().range(-1, 2);
  initSpeed = speed;
  widgets::show(Alert, false);
  plyr = Ref<TouchControl>(ws::findBear(world()));
}

void enemyCrossing::update() {
  const float dt = time().deltaTime;
  TouchControl* t = plyr.get();
  if (isObstacle) {
    // Checked every frame, so a tunnel or penguin that comes near later still removes the animal.
    if (nearTunnelOrCatch()) {
      world().destroy(gameObject());
      return;
    }
    // The warning shows while the bear is level with the animal or behind it, and goes once the
    // bear has passed.
    if (t) widgets::show(Alert, t->transform().position().z <= transform().position().z);
    faceBear();
  }
  // A walking animal is not turned to the bear: it moves along its own forward axis, so turning
  // would bend its path.
  if (!isWalking) faceBear();
  if (!isObstacle && isWalking) transform().translate({0.0f, 0.0f, static_cast<float>(speed) * dt});
  if (hit) {
    // World axes are used because a standing animal faces the bear, and its own forward axis would
    // send it back at the bear. A 0.02 s frame moves it 0.4 m up and 1.4 m along the track.
    transform().translate(kFlingVelocity * dt, Transform::Space::World);
    widgets::show(Alert, false);
  }
}

// Standing animals make way for tunnels (where the bear cannot jump) and for the penguin's chase
// ("Catch"). A sweep alone misses what the sphere already touches where it starts, so what lies
// within the radius counts too.
bool enemyCrossing::nearTunnelOrCatch() const {
  PhysicsSystem* physics = physicsOf(world());
  if (!physics) return false;
  // The hit collider may belong to a child, so the tag and the tunnel script are looked for from
  // the topmost object down.
  const auto blocks = [](GameObject* other) {
    if (!other) return false;
    GameObject& top = ws::topmost(*other);
    return top.compareTag("Catch") || top.getComponentInChildren<inTunnelScript>(true) != nullptr;
  };
  const Vec3 at = transform().position();
  for (Collider* c : physics->overlapSphere(at, kClearanceRadius, kAllLayers, QueryTriggers::Collide))
    if (blocks(&c->gameObject())) return true;
  // The cast reports a single hit, so only the first thing met along the forward axis is tested.
  RaycastHit found;
  return physics->sphereCast(at, kClearanceRadius, transform().forward(), kClearanceLength, kDefaultRaycastLayers,
                             &found, QueryTriggers::Collide) &&
         blocks(found.gameObject());
}

// Turning only about the vertical: an animal stands on its feet while it watches the bear, and
// its contact volume stays upright. Tipped back to look up at a bear jumping over it, the volume
// swung away from the bear and the jump passed without touching it.
void enemyCrossing::faceBear() {
  TouchControl* t = plyr.get();
  if (!t) return;
  Vec3 target = t->transform().position();
  target.y = transform().position().y;
  if (glm::length(target - transform().position()) > 1e-4f) transform().lookAt(target);
}

void enemyCrossing::onTriggerEnter(Collider& other) {
  GameObject* bear = ws::playerOf(other);
  if (!bear) return;
  TouchControl* t = bear->getComponent<TouchControl>();
  if (!t) return;
  ws::vibrateDefault(world());
  const float bearY = bear->transform().position().y;
  const float ownY = transform().position().y;
  // With the animal at 1.25, a bear at 1.25 is in level contact, while one at 1.30 has jumped
  // over. This comes before the drink is checked, so a jump does not use it up.
  if (std::abs(bearY - ownY) > kHeightTolerance) {
    // Jumped over (or run under): the bear is not harmed.
    ws::shakeCamera(world(), 0.1f, 0.1f);
    t->playImpactSound();
    // The animal stays for another second, and its volume must not react to the bear during that
    // time.
    disableContact();
    bleed();
    world().destroy(gameObject(), 1.0f);
    return;
  }
  // Tested before Supersonic, so the drink is spent even when the bear would have passed unharmed.
  if (t->EnergyD) {
    knockedAway(*t);
    return;
  }
  if (t->Supersonic || t->simulatedRun) return;
  ws::shakeCamera(world(), 0.1f, 0.1f);
  t->playImpactSound();
  t->slipTime += 1;
  disableContact();
  bleed();
}

// Ends the bear's energy drink and sends the animal off. It is destroyed after 1 s, which limits
// the flight to roughly 70 m.
void enemyCrossing::knockedAway(TouchControl& t) {
  hit = true;
  ws::shakeCamera(world(), 0.1f, 0.1f);
  if (AudioSource* source = t.audioSource.get()) {
    if (HitEffect1) source->playOneShot(HitEffect1, 0.6f);
    if (HitEffect2) source->playOneShot(HitEffect2, 0.4f);
  }
  t.EnergyD = false;
  widgets::show(t.EnergyDImage, false);
  widgets::show(t.gameObject().find("ShockWave"), false);
  const Profile p = Profile::current(world());
  // The stock is checked first, so a drink that is active with no potion left does not take the
  // count below zero.
  if (p.userInt(suffix::potion) > 0) {
    p.useOne(suffix::potion);
    t.ProcessItem();
  }
  ws::spawnFor(world(), t.EnergyDEffect, t.transform().position() + Vec3(0.0f, 3.5f, 0.0f), t.transform().rotation(),
               &t.gameObject(), 2.0f);
  world().destroy(gameObject(), 1.0f);
  disableContact();
}

void enemyCrossing::disableContact() {
  if (BoxCollider* c = Colider.get()) c->setEnabled(false);
}

void enemyCrossing::bleed() {
  ws::spawnFor(world(), HitEffectBlood, transform().position(), identityRotation(), nullptr, 1.0f);
}

}  // namespace tb
