// Jumps (free ones on the two buttons or Z, scripted ones ordered by the obstacle prompts), the
// supersonic boost a long run charges, and the three consumables.
#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/vibration_service.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

constexpr int kJumpLayer = 2;  // the animator layer of the jump pose
// Both phase limits are measured on JumpCount, which updateJump advances only on the ground, so
// time in the air does not use them up.
constexpr float kAfterJumpPhase = 0.2f;
constexpr float kLandedPhase = 0.8f;
constexpr float kLandingBonus = 10.0f;
constexpr float kStepInterval = 0.1f;  // between the strides of a scripted sequence
constexpr float kBoostGaugeWidth = 172.64f;
constexpr float kBoostGaugeHeight = 9.34f;
constexpr float kNoFallWindow = 2.0f;

}  // namespace

void TouchControl::doJump() { jumping = true; }
void TouchControl::doJump2() { jumping2 = true; }

// The exact comparison with zero works because updateJump ends a landing by assigning 0.0f, while
// takeOff moves JumpCount off zero. A second take-off is thus refused until the landing has played
// out, as is one during the countdown, in a tunnel or under boost.
bool TouchControl::canTakeOff() const { return JumpCount == 0.0f && startcount <= 0.0f && !inTunnel && !Supersonic; }

// Makes no checks of its own, so both callers ask canTakeOff first. Only y and z of cameraOffset
// are used; the camera's current x offset is kept.
void TouchControl::takeOff(const Vec3& cameraOffset) {
  spawn(jumDust, transform().position(), identityRotation(), nullptr, 2.0f);
  setTrigger("jumpbg");
  resetTrigger("Left");
  resetTrigger("Right");
  offsetCamPlayer = {offsetCamPlayer.x, cameraOffset.y, cameraOffset.z};
  // Leaving zero marks the jump as under way: it blocks canTakeOff and lets updateJump play the
  // landing phases.
  JumpCount += time().deltaTime;
  // Forward push grows with the running speed up to a ceiling: a speedContainer of 25 gives 0.3 *
  // JumpSpeed, and 50 or more gives 0.6 * JumpSpeed.
  JumpForceZ = lerp(0.0f, 0.6f * JumpSpeed, clamp01(speedContainer / 50.0f));
  playOneShot(JumpSound, 0.6f);
  yDir = JumpSpeed;
}

// Returns Flow::EndFrame during the first two landing phases and Flow::Continue in all other
// cases. The order of the tests matters: canJump first, then the air, then a new request, then the
// landing.
TouchControl::Flow TouchControl::updateJump() {
  const float dt = time().deltaTime;
  // While canJump is set, nothing below runs, neither gravity nor take-off nor landing. Holding
  // both arrows drains canJumpPressTime at twice real time, so a value of 1 lasts half a second.
  if (canJump) {
    offset.z = -3.0f;
    if (input().getKey(Key::Left) && input().getKey(Key::Right)) {
      canJumpPressTime -= 2.0f * dt;
      if (canJumpPressTime < 0.0f) {
        offset.z = -3.0f;
        setBool("Sit", false);
      }
    }
    return Flow::Continue;
  }
  if (!onGround()) {
    isJumping = true;
    // takeOff sets yDir to JumpSpeed; gravity wears it down here frame by frame until it turns
    // negative and the bear comes down.
    yDir -= Gravity * dt;
    if (anim) anim->setLayerWeight(kJumpLayer, 1.0f);
    return Flow::Continue;
  }

  isJumping = false;
  // The two buttons count as one request when both flags are set; a single press stays pending
  // until the other arrives. Z is enough alone.
  if (input().getKey(Key::Z) || (jumping && jumping2)) {
    // The request is used up even if canTakeOff refuses it, so a press made during the countdown
    // or the boost does not fire later.
    jumping = jumping2 = false;
    if (canTakeOff()) takeOff({0.0f, -2.0f, -2.0f});
  } else {
    // Sits in the else branch because clearing the speeds on the take-off frame would cancel what
    // takeOff has just set.
    yDir = 0.0f;
    JumpForceZ = 0.0f;
  }
  if (JumpCount <= 0.0f) return Flow::Continue;

  // On the ground after a take-off: the landing plays out in three phases.
  JumpCount += dt;
  if (JumpCount <= kAfterJumpPhase) {
    if (!afterJump) {
      afterJump = true;
      setTrigger("AfterJump");
    }
    return Flow::EndFrame;
  }
  if (JumpCount < kLandedPhase) {
    // jumpDrop limits the impact effects to the first frame of this phase; the later frames up to
    // kLandedPhase just end early.
    if (!jumpDrop) {
      jumpDrop = true;
      totalTouchCount = 0;
      offsetCamPlayer = {offsetCamPlayer.x, 0.0f, -3.0f};
      if (anim) anim->setLayerWeight(kJumpLayer, 0.0f);
      shake(0.05f, 0.12f, 0.0f);
      if (profile().userInt(suffix::vibrationSetting) == 1)
        if (VibrationService* v = world().service<VibrationService>()) v->pop();
      spawn(jumDustAfter, transform().position() + transform().forward() * 0.3f, identityRotation(), nullptr, 2.0f);
      playOneShot(ExplosionSound, 0.7f);
    }
    return Flow::EndFrame;
  }
  // Back to exactly zero, which canTakeOff needs, and with both phase flags cleared the next
  // landing can fire its effects again.
  JumpCount = 0.0f;
  resetTrigger("AfterJump");
  totalTouchCount = 0;
  afterJump = jumpDrop = false;
  speedContainer += kLandingBonus;
  return Flow::Continue;
}

void TouchControl::doJumps() { startRoutine(scriptedSteps(true)); }
void TouchControl::doBreak() { startRoutine(scriptedSteps(false)); }

// Four quick strides, then the jump over the obstacle, or the stumble into it.
Routine TouchControl::scriptedSteps(bool jump) {
  isJumps = true;
  setTrigger("Left");
  co_await waitSeconds(kStepInterval);
  setTrigger("Right");
  co_await waitSeconds(kStepInterval);
  setTrigger("Left");
  co_await waitSeconds(kStepInterval);
  setTrigger("Right");
  co_await waitSeconds(kStepInterval);
  // The strides take 4 * 0.1 = 0.4 seconds before the two endings part.
  if (!jump) {
    setTrigger("Break");  // isJumps stays set until a later jump ends
    co_return;
  }
  // Clears stride triggers that the animator may not have used yet, so they cannot compete with
  // the jump pose.
  resetTrigger("Left");
  resetTrigger("Right");
  co_await waitSeconds(kStepInterval);
  setTrigger("jumpbg");
  if (!onGround()) co_return;
  isJumping = false;
  if (canTakeOff()) takeOff({0.0f, 0.0f, -5.0f});
  // The jump speeds are cleared by the clock, 1.5 seconds after the take-off attempt, and not by
  // ground contact; isJumps is held until then.
  co_await waitSeconds(1.5f);
  yDir = 0.0f;
  JumpForceZ = 0.0f;
  isJumps = false;
}

void TouchControl::startBoost() {
  playOneShot(SupersonicClip, 1.0f);
  playOneShot(SupersonicClip2, 1.0f);
  // The charge is spent at once, which also empties the gauge drawn by updateBoostGauge.
  SupersonicCounter = 0.0f;
  Supersonic = true;
  SupersonicDuration = SupersonicDurationOri;
}

// While the boost lasts; a bear that slipped is handled by the fall check (forgiven in a
// single run), and the countdown stands still meanwhile.
void TouchControl::updateBoost() {
  if (!Supersonic || slipTime >= 1) return;
  for (ParticleSystem* fire : {FireLeftParticle.get(), FireRightParticle.get()}) {
    if (!fire) continue;
    fire->rateOverTime = 150.0f;
    fire->play();
  }
  vibrateIfSetting();
  // The rules scale how fast the boost runs out: with a drain of 2, a duration of 5 is gone in 2.5
  // seconds.
  SupersonicDuration -= time().deltaTime * rules().boostDrain(*this);
  if (SupersonicDuration <= 0.0f) endBoost();
}

void TouchControl::endBoost() {
  incrementAchievement(GameServiceIds::achievement_supersonic_boom);
  // Assigned, not subtracted: the bear leaves the boost at 20 however fast it was. The no-fall
  // window opened at the end covers this sudden change of pace.
  speedContainer = 20.0f;
  setTrigger("Break");
  if (FireLeftParticle) FireLeftParticle->stop();
  if (FireRightParticle) FireRightParticle->stop();
  Supersonic = false;
  SupersonicDuration = SupersonicDurationOri;
  if (!isTurbo) TalkComment("");
  cannotDie();
}

void TouchControl::updateBoostGauge() {
  // A trigger time of zero or less would make the division meaningless, so the gauge counts as
  // full. Otherwise a counter of 3 against a trigger time of 12 gives 0.25, a bar 43.16 wide.
  const float full = SupersonicTriggerTime > 0.0f ? SupersonicCounter / SupersonicTriggerTime : 1.0f;
  widgets::setSize(SupersonicBar, {lerp(0.0f, kBoostGaugeWidth, clamp01(full)), kBoostGaugeHeight});
}

// Call this after a change to the stored consumables: the held flags and labels are copies and do
// not follow the store. The name is read first because profile() looks the counts up under
// namePlayer.
void TouchControl::ProcessItem() {
  namePlayer = Profile::current(world()).userName();
  refreshItem(suffix::tape, AntiSlipImage, AntislipCount, AntiSlip);
  refreshItem(suffix::vitamin, VitaminImage, VitaminCount, Vitamin);
  refreshItem(suffix::potion, EnergyDImage, EnergyCount, EnergyD);
  widgets::show(gameObject().find("ShockWave"), EnergyD);
}

// Writes its result through held, the caller's flag. At a count of zero the label is hidden and
// its old text left alone.
void TouchControl::refreshItem(std::string_view itemSuffix, const Ref<GameObject>& icon, const Ref<GameObject>& count,
                               bool& held) {
  const int n = profile().userInt(itemSuffix);
  held = n > 0;
  widgets::show(icon, held);
  widgets::show(count, held);
  if (held) widgets::setText(count, std::to_string(n));
}

void TouchControl::spawnAboveBear(const Ref<GameObject>& effect) {
  spawn(effect, transform().position() + Vec3(0.0f, 3.5f, 0.0f), transform().rotation(), &gameObject(), 2.0f);
}

void TouchControl::cannotDie() { startRoutine(noFallWindow()); }
void TouchControl::PreventDie() { cannotDie(); }

// A window opened again while open lasts two seconds from the latest opening.
Routine TouchControl::noFallWindow() {
  // Each opening takes the next number and may close only its own. Opened at 0 s and again at 1.5
  // s, the first routine wakes at 2 s, finds 2 instead of 1 and leaves cantDie set; the second
  // clears it at 3.5 s.
  const int opening = ++noFallOpenings_;
  cantDie = true;
  co_await waitSeconds(kNoFallWindow);
  if (opening == noFallOpenings_) cantDie = false;
}

}  // namespace tb
