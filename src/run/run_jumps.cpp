/*
 * Runs the bear's jumps and the supersonic boost. A free jump starts in updateJump and a scripted
 * one in scriptedSteps; both pass canTakeOff and takeOff, and updateJump then handles gravity and
 * the landing. JumpCount ties these together: it is zero when no jump is under way, and otherwise
 * it is the landing clock. The boost begins with startBoost when the charge is full, is drained by
 * updateBoost and closes in endBoost, and no jump may take off while it lasts.
 */
#include "run/run_jumps.h"

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/vibration_service.h"
#include "profile/profile_keys.h"
#include "run/run_controller.h"
#include "run/widgets.h"

namespace tb {

namespace {

constexpr int kJumpLayer = 2;  // the animator layer of the jump pose
// This and the next value bound JumpCount, in seconds: up to 0.2 is the first landing phase, below
// 0.8 the second, and from 0.8 the landing is over.
constexpr float kAfterJumpPhase = 0.2f;
constexpr float kLandedPhase = 0.8f;
constexpr float kLandingBonus = 10.0f;
constexpr float kStepInterval = 0.1f;  // between the strides of a scripted sequence
constexpr float kBoostGaugeWidth = 172.64f;
constexpr float kBoostGaugeHeight = 9.34f;

}  // namespace

// Each button only raises its own flag; updateJump needs both to be up before it acts.
void JumpAndBoost::doJump(RunController& tc) { tc.jumping = true; }

void JumpAndBoost::doJump2(RunController& tc) { tc.jumping2 = true; }

bool JumpAndBoost::canTakeOff(const RunController& tc) const {
  // The exact comparison with zero holds because the end of a landing assigns 0 to JumpCount.
  return tc.JumpCount == 0.0f && tc.startcount <= 0.0f && !tc.inTunnel && !tc.Supersonic;
}

void JumpAndBoost::takeOff(RunController& tc, const Vec3& cameraOffset) {
  tc.spawn(tc.jumDust, tc.transform().position(), identityRotation(), nullptr, 2.0f);
  tc.setTrigger("jumpbg");
  // Strides still waiting in the animator would otherwise cut into the jump pose.
  tc.resetTrigger("Left");
  tc.resetTrigger("Right");
  tc.offsetCamPlayer = {tc.offsetCamPlayer.x, cameraOffset.y, cameraOffset.z};
  // Makes the count non-zero, which marks the jump as begun and blocks a second take-off.
  tc.JumpCount += tc.time().deltaTime;
  // The forward push grows with the stored speed: at 25 it is 0.3 of JumpSpeed, from 50 on it
  // stays at 0.6.
  tc.JumpForceZ = lerp(0.0f, 0.6f * tc.JumpSpeed, clamp01(tc.speedContainer / 50.0f));
  tc.playOneShot(tc.JumpSound, 0.6f);
  tc.yDir = tc.JumpSpeed;
}

FrameFlow JumpAndBoost::updateJump(RunController& tc) {
  const float dt = tc.time().deltaTime;
  // While canJump is set nothing below runs, neither gravity nor landing. Holding both arrows
  // drains the press time at double pace, so 1 s of it lasts half a second.
  if (tc.canJump) {
    tc.offset.z = -3.0f;
    if (tc.input().getKey(Key::Left) && tc.input().getKey(Key::Right)) {
      tc.canJumpPressTime -= 2.0f * dt;
      if (tc.canJumpPressTime < 0.0f) {
        tc.offset.z = -3.0f;
        tc.setBool("Sit", false);
      }
    }
    return Flow::Continue;
  }
  if (!tc.onGround()) {
    tc.isJumping = true;
    tc.yDir -= tc.Gravity * dt;
    if (tc.anim && tc.form().jumpPoseLayer) tc.anim->setLayerWeight(kJumpLayer, 1.0f);
    return Flow::Continue;
  }

  tc.isJumping = false;
  if (tc.input().getKey(Key::Z) || (tc.jumping && tc.jumping2)) {
    // The flags are used up even when the take-off is refused, so a refused press does not fire
    // later.
    tc.jumping = tc.jumping2 = false;
    if (canTakeOff(tc)) takeOff(tc, {0.0f, -2.0f, -2.0f});
  } else {
    // Without a jump request the grounded bear drops the remains of its last jump.
    tc.yDir = 0.0f;
    tc.JumpForceZ = 0.0f;
  }
  if (tc.JumpCount <= 0.0f) return Flow::Continue;

  // On the ground after a take-off: the landing plays out in three phases.
  tc.JumpCount += dt;
  // Time in the air is not counted, as that path returned earlier. The afterJump and jumpDrop
  // flags make each phase's effects happen once, though the phase lasts many frames.
  if (tc.JumpCount <= kAfterJumpPhase) {
    if (!tc.afterJump) {
      tc.afterJump = true;
      tc.setTrigger("AfterJump");
    }
    return Flow::EndFrame;
  }
  if (tc.JumpCount < kLandedPhase) {
    if (!tc.jumpDrop) {
      tc.jumpDrop = true;
      tc.forgetLastStep();
      tc.offsetCamPlayer = {tc.offsetCamPlayer.x, 0.0f, -3.0f};
      if (tc.anim && tc.form().jumpPoseLayer) tc.anim->setLayerWeight(kJumpLayer, 0.0f);
      tc.shake(0.05f, 0.12f, 0.0f);
      if (tc.profile().userInt(suffix::vibrationSetting) == 1)
        if (VibrationService* v = tc.world().service<VibrationService>()) v->pop();
      tc.spawn(tc.jumDustAfter, tc.transform().position() + tc.transform().forward() * 0.3f, identityRotation(),
               nullptr, 2.0f);
      tc.playOneShot(tc.ExplosionSound, 0.7f);
    }
    return Flow::EndFrame;
  }
  // Zero lets the next jump take off, and clearing both flags lets its landing play its effects
  // again.
  tc.JumpCount = 0.0f;
  tc.resetTrigger("AfterJump");
  tc.forgetLastStep();
  tc.afterJump = tc.jumpDrop = false;
  tc.speedContainer += kLandingBonus;
  return Flow::Continue;
}

void JumpAndBoost::doJumps(RunController& tc) { tc.startRoutine(scriptedSteps(tc, true)); }

void JumpAndBoost::doBreak(RunController& tc) { tc.startRoutine(scriptedSteps(tc, false)); }

// Four quick strides, then the jump over the obstacle, or the stumble into it.
Routine JumpAndBoost::scriptedSteps(RunController& tc, bool jump) {
  // While this is set, updateSpeedBands does not fire its own brake trigger over the scripted
  // poses.
  tc.isJumps = true;
  tc.setTrigger("Left");
  co_await waitSeconds(kStepInterval);
  tc.setTrigger("Right");
  co_await waitSeconds(kStepInterval);
  tc.setTrigger("Left");
  co_await waitSeconds(kStepInterval);
  tc.setTrigger("Right");
  co_await waitSeconds(kStepInterval);
  if (!jump) {
    tc.setTrigger("Break");  // isJumps stays set until a later jump ends
    co_return;
  }
  tc.resetTrigger("Left");
  tc.resetTrigger("Right");
  co_await waitSeconds(kStepInterval);
  tc.setTrigger("jumpbg");
  if (!tc.onGround()) co_return;
  tc.isJumping = false;
  // The take-off comes about 0.5 s after the start, after five waits of 0.1 s, and obeys the same
  // conditions as a free jump.
  if (canTakeOff(tc)) takeOff(tc, {0.0f, 0.0f, -5.0f});
  co_await waitSeconds(1.5f);
  tc.yDir = 0.0f;
  tc.JumpForceZ = 0.0f;
  tc.isJumps = false;
}

void JumpAndBoost::startBoost(RunController& tc) {
  tc.playOneShot(tc.SupersonicClip, 1.0f);
  tc.playOneShot(tc.SupersonicClip2, 1.0f);
  tc.SupersonicCounter = 0.0f;
  tc.Supersonic = true;
  tc.SupersonicDuration = tc.SupersonicDurationOri;
}

// While the boost lasts; a bear that slipped is handled by the fall check (forgiven in a
// single run), and the countdown stands still meanwhile.
void JumpAndBoost::updateBoost(RunController& tc) {
  if (!tc.Supersonic || tc.slipTime >= 1) return;
  for (ParticleSystem* fire : {tc.FireLeftParticle.get(), tc.FireRightParticle.get()}) {
    if (!fire) continue;
    fire->rateOverTime = tc.form().boostFireRate;
    fire->play();
  }
  tc.vibrateIfSetting();
  // The rules scale the drain: at a factor of 2, a boost of 6 s would last 3 s.
  tc.SupersonicDuration -= tc.time().deltaTime * tc.rules().boostDrain(tc);
  if (tc.SupersonicDuration <= 0.0f) endBoost(tc);
}

void JumpAndBoost::endBoost(RunController& tc) {
  tc.incrementAchievement(GameServiceIds::achievement_supersonic_boom);
  // Well below the run threshold, so the next band update also drops the run pose.
  tc.speedContainer = 20.0f;
  tc.setTrigger("Break");
  if (tc.FireLeftParticle) tc.FireLeftParticle->stop();
  if (tc.FireRightParticle) tc.FireRightParticle->stop();
  tc.Supersonic = false;
  tc.SupersonicDuration = tc.SupersonicDurationOri;
  if (!tc.form().boostEndTalks) return;
  if (!tc.isTurbo) tc.feedback.TalkComment(tc, "");
  tc.consumables.cannotDie(tc);
}

void JumpAndBoost::updateBoostGauge(RunController& tc) {
  // A trigger time of zero counts as full, which avoids a division by zero. With 3 s of 4 charged
  // the bar is 0.75 of its width, 129.48.
  const float full = tc.SupersonicTriggerTime > 0.0f ? tc.SupersonicCounter / tc.SupersonicTriggerTime : 1.0f;
  widgets::setSize(tc.SupersonicBar, {lerp(0.0f, kBoostGaugeWidth, clamp01(full)), kBoostGaugeHeight});
}

}  // namespace tb
