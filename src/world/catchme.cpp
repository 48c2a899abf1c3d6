/*
 * Drives one penguin at a time through waiting, leaping, chase and removal, one frame per update.
 * The phase lives in leaping_, jumpToTrack, firstMeetPlayer and doBoost, and the run distance at
 * which the next penguin is due lives in spawn. appear creates the copy, jumpOntoTrack lands it,
 * and chase runs it until it is caught or its time is up. Both endings go through vanish, which
 * moves spawn on and resets the phases so that the next penguin starts from the beginning.
 */
#include "world/catchme.h"

#include <algorithm>

#include "platform/anim/animator.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/fx/particle_system.h"
#include "platform/physics/physics_system.h"
#include "platform/physics/rigidbody.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "run/widgets.h"
#include "world/world_support.h"

namespace tb {

namespace ws = world_support;

namespace {

constexpr int kCatchCoins = 1500;
constexpr float kEscapeDistance = 300.0f;
constexpr float kMeetDistance = 30.0f;
constexpr float kJumpDistance = 15.0f;
constexpr float kBoostDistance = 5.0f;
constexpr float kRunSpeed = 16.0f;
constexpr float kBoostSpeed = 20.0f;
constexpr float kRayLength = 20.0f;

const char* const kChaseHint =
    "Look at that penguin,\nlooks like he's mocking you.\n\nchase and catch him, then you will get bonus coins";

void setAnimationSpeed(GameObject& p, float s) {
  if (Animator* a = p.getComponent<Animator>()) a->speed = s;
}

// A target closer than 0.0001 gives no usable direction, so the penguin then keeps its rotation.
void faceTowards(GameObject& p, const Vec3& target) {
  if (glm::length(target - p.transform().position()) > 1e-4f) p.transform().lookAt(target);
}

}  // namespace

void catchme::reflect(Reflector<catchme>& r) {
  r.field("SpawnEveryDistance", &catchme::SpawnEveryDistance)
      .field("spawn", &catchme::spawn)
      .field("speed", &catchme::speed)
      .field("RunningTime", &catchme::RunningTime)
      .field("initRunningTime", &catchme::initRunningTime)
      .field("timeBoost", &catchme::timeBoost)
      .field("jumpToTrack", &catchme::jumpToTrack)
      .field("firstMeetPlayer", &catchme::firstMeetPlayer)
      .field("doBoost", &catchme::doBoost)
      .field("AlreadyExecute", &catchme::AlreadyExecute)
      .field("JumpPos", &catchme::JumpPos)
      .property("penguinCount", [](const catchme& c) { return c.penguin() ? 1 : 0; })
      .reference("SpawnObject", &catchme::SpawnObject)
      .reference("getEffect", &catchme::getEffect)
      .reference("BonusUnlock", &catchme::BonusUnlock)
      .reference("tutJump", &catchme::tutJump)
      .reference("touchBlock", &catchme::touchBlock);
}

// With the default 450 this gives a spacing between 350 and 450.
float catchme::nextSpacing() { return random().range(SpawnEveryDistance - 100.0f, SpawnEveryDistance); }

// The running time as set in the scene is saved here, because chase counts RunningTime down and
// resetPhases needs the full value back.
void catchme::start() {
  tc = Ref<TouchControl>(ws::findBear(world()));
  spawn = nextSpacing();
  initRunningTime = RunningTime;
}

// References to destroyed objects are skipped, so null means that no penguin is alive, even if the
// container still has entries.
GameObject* catchme::penguin() const {
  for (const Ref<GameObject>& p : spawnContainer)
    if (GameObject* live = p.live()) return live;
  return nullptr;
}

void catchme::resetPhases() {
  jumpToTrack = firstMeetPlayer = doBoost = leaping_ = false;
  RunningTime = initRunningTime;
}

void catchme::update() {
  TouchControl* t = tc.get();
  if (!t) return;
  const int distance = ws::ceilMetres(t->distance);

  // A distance of 0 after a penguin has been due means that the run distance began again. The old
  // penguin is destroyed directly, without the effect, shake and extra spacing of vanish, and
  // spawn is drawn afresh from zero.
  if (AlreadyExecute && distance == 0) {
    spawn = nextSpacing();
    resetPhases();
    if (GameObject* p = penguin()) world().destroy(*p);
    spawnContainer.clear();
  }
  // spawn is not moved on here, so a penguin that falls due during a battle start is tried again
  // each frame until it can appear.
  if (spawn <= static_cast<float>(distance) && !jumpToTrack) {
    AlreadyExecute = true;
    if (!penguin() && !t->isBattleStart()) appear(*t);
  }

  GameObject* p = penguin();
  if (!p) return;
  const Vec3 bearPos = t->transform().position();
  const float d = glm::length(p->transform().position() - bearPos);
  // Also one the bear has outrun before it ever met it (the boost passes it in a blink): kept
  // waiting, it would hold back every later penguin of the run.
  if (d >= kEscapeDistance) {
    // vanish destroys the penguin, so nothing below may use it in this frame.
    vanish(*p);
    return;
  }
  // Loudness falls in a straight line with distance: 0.2 beside the bear, 0.1 at 25 m, silent from
  // 50 m.
  if (AudioSource* sound = p->getComponent<AudioSource>()) sound->volume = 0.2f * (1.0f - clamp01(d / 50.0f));
  faceTowards(*p, bearPos);
  // Runs once per penguin, and starts the animation that appear had frozen at speed 0.
  if (!firstMeetPlayer && d < kMeetDistance) {
    widgets::show(p->find("GameObject/at1"), false);
    firstMeetPlayer = true;
    setAnimationSpeed(*p, 1.0f);
  }
  if (!jumpToTrack) {
    if (firstMeetPlayer && d < kJumpDistance) leaping_ = true;
    if (leaping_) jumpOntoTrack(*p);
    return;
  }
  // Until the stored value is 1, a landed penguin stays where it is and its running time does not
  // count down.
  if (Profile::current(world()).getInt(keys::firstChase) != 1) return;
  chase(*p, *t, d);
}

// With the bear at x 0 and z 500, the penguin stands at x 3, z 570, and its landing point is on
// the centre line at z 575. Without a template nothing appears and spawn keeps its value.
void catchme::appear(TouchControl& t) {
  if (SpawnObject.empty() || !SpawnObject.front()) return;
  log("SAPWN GOLD");
  const Vec3 bearPos = t.transform().position();
  GameObject& p =
      world().instantiate(*SpawnObject.front(), {bearPos.x + 3.0f, 4.0f, bearPos.z + 70.0f}, identityRotation());
  spawnContainer.push_back(p.ref());
  faceTowards(p, bearPos);
  JumpPos = {0.0f, 1.25f, p.transform().position().z + 5.0f};
  if (GameObject* rain = p.find("coinrain"))
    if (ParticleSystem* particles = rain->getComponent<ParticleSystem>()) particles->stop();
  setAnimationSpeed(p, 0.0f);
  widgets::show(p.find("GameObject/chatBaloon"), false);
}

// Moves the penguin in a straight line toward JumpPos, at most speed times the frame time: at 25
// m/s and 0.02 s that is 0.5 m. When the rest is no longer than one step it is placed exactly on
// JumpPos, which prevents overshoot and also keeps a zero length out of the division.
void catchme::jumpOntoTrack(GameObject& p) {
  const Vec3 at = p.transform().position();
  faceTowards(p, {0.0f, at.y, at.z + 5.0f});
  log("JUMP TO TRACK");
  const Vec3 to = JumpPos - at;
  const float left = glm::length(to);
  const float reach = speed * time().deltaTime;
  const Vec3 next = left <= reach ? JumpPos : at + to / left * reach;
  p.transform().setPosition(next);
  // The leap is drawn by hand; gravity must not build up meanwhile.
  Rigidbody* body = p.getComponent<Rigidbody>();
  if (body) body->setVelocity(Vec3(0.0f));
  if (glm::length(JumpPos - next) > 0.001f) return;
  jumpToTrack = true;
  // From here chase sets the height by hand, so gravity is switched off and the vertical freeze is
  // added to the constraints already present.
  if (body) {
    body->useGravity = false;
    body->constraints |= RigidbodyConstraints::FreezePositionY;
  }
  if (GameObject* rain = p.find("coinrain"))
    if (ParticleSystem* particles = rain->getComponent<ParticleSystem>()) particles->play();
  widgets::show(p.find("GameObject/chatBaloon"), true);
  if (Profile::current(world()).getInt(keys::firstChase) == 0 && tutJump)
    startRoutine(ws::showHint(world(), touchBlock, tutJump, 3, kChaseHint, InGameTutorialIcon, &hintPanel_));
}

// One frame of the run after landing. The time limit is checked first, because vanish destroys the
// penguin and the rest needs it alive.
void catchme::chase(GameObject& p, TouchControl& t, float d) {
  const float dt = time().deltaTime;
  // Running follows the penguin's own forward axis, which may be tilted by looking at a higher or
  // lower target. The height is therefore taken before the move and put back afterwards.
  const float heldY = p.transform().position().y;
  RunningTime -= dt;
  if (RunningTime <= 0.0f) {
    vanish(p);
    return;
  }
  if (d < kBoostDistance) {
    // Stays set until resetPhases, so the boost goes on even if the gap grows past 5 m again.
    doBoost = true;
    widgets::show(p.find("GameObject/chatBaloon"), false);
    t.isEnemyNear = true;
  }
  const Vec3 at = p.transform().position();
  if (doBoost) {
    log("BOOST");
    timeBoost -= dt;
    if (timeBoost > 0.0f) {
      // update has just turned the penguin toward the bear, so it must be turned up the track
      // before it moves forward.
      faceTowards(p, {0.0f, at.y, at.z + 5.0f});
      if (!t.canJump) {
        runForward(p, kBoostSpeed);
        setAnimationSpeed(p, 3.0f);
      }
    } else {
      timeBoost = 0.0f;
      runForward(p, kRunSpeed);
      setAnimationSpeed(p, 2.0f);
    }
  } else {
    faceTowards(p, {0.0f, 1.25f, at.z + 5.0f});
    if (!t.canJump) runForward(p, kRunSpeed);
    setAnimationSpeed(p, 2.0f);
    // The penguin clears the way: an obstacle ahead of it goes.
    RaycastHit hit;
    PhysicsSystem* physics = physicsOf(world());
    if (physics && physics->raycast(p.transform().position(), p.transform().forward(), kRayLength,
                                    kDefaultRaycastLayers, &hit, QueryTriggers::Collide))
      if (GameObject* seen = hit.gameObject(); seen && seen->compareTag("Obstacle")) {
        world().destroy(*seen);
        log("Close to enemy");
      }
  }
  Vec3 held = p.transform().position();
  held.y = heldY;
  p.transform().setPosition(held);
  // Only the position along the track counts, not the sideways gap: with the penguin at z 600, the
  // bear catches it from z 598.
  if (t.transform().position().z >= p.transform().position().z - 2.0f) caught(p, t);
}

void catchme::runForward(GameObject& p, float metresPerSecond) {
  p.transform().translate({0.0f, 0.0f, metresPerSecond * time().deltaTime});
}

// A catch adds two spacings, one in vanish and one here. From spawn 400, draws of 500 and 420 put
// the next penguin at 1320, while an escape with the same first draw puts it at 900.
void catchme::caught(GameObject& p, TouchControl& t) {
  t.isEnemyNear = false;
  ws::showSignBeforeCamera(world(), BonusUnlock, t.gameObject(), 2.0f);
  vanish(p);
  spawn += nextSpacing();
  ws::payCoins(world(), t, kCatchCoins, "+" + std::to_string(kCatchCoins));
}

// Shared ending for a catch, a timeout and an outrun penguin. The position is read first, for the
// effect placed 10 m further on; callers must not use the penguin afterwards.
void catchme::vanish(GameObject& p) {
  const Vec3 at = p.transform().position();
  ws::spawnFor(world(), getEffect, {at.x, at.y + 0.5f, at.z + 10.0f}, identityRotation(), nullptr, 2.0f);
  spawn += static_cast<float>(random().range(400, 700));
  world().destroy(p);
  ws::vibrateDefault(world());
  ws::shakeCamera(world(), 0.2f, 0.3f);
  spawnContainer.clear();
  resetPhases();
}

}  // namespace tb
