// The tutorial bear's gait: it steps on the spot. Screen touches alternate halves, the
// practice buttons and arrow keys step a named foot, and the speed value decays by band.
#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/vibration_service.h"
#include "platform/ui/event_system.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/run_feedback.h"
#include "run/step_rate.h"
#include "tutorial/tutorial_script.h"

namespace tb {

namespace {

constexpr float kRunCap = 50.0f;  // steps no longer add speed above this
constexpr int kRunFrames = 3;     // frames in a row above the run speed before the run gait
constexpr float kFallEffectSeconds = 2.0f;

void setDust(const Ref<ParticleSystem>& left, const Ref<ParticleSystem>& right, float perSecond) {
  if (ParticleSystem* p = left.get()) p->rateOverTime = perSecond;
  if (ParticleSystem* p = right.get()) p->rateOverTime = perSecond;
}

}  // namespace

// Each band works on the value the band before left.
void TutorialScript::updateSpeedBands() {
  const float dt = time().deltaTime;
  float& c = speedContainer;
  if (c > 0.0f && c <= 5.0f) {
    setDust(runLeftParticle, runRightParticle, 20.0f);
    c -= 30.0f * dt;
  }
  if (c > 5.0f && c <= 20.0f) {
    setDust(runLeftParticle, runRightParticle, 20.0f);
    c -= 20.0f * dt;
  }
  if (c > 20.0f && c <= kRunSpeed) {
    setDust(runLeftParticle, runRightParticle, 50.0f);
    c -= 25.0f * dt;
  }
  if (c > kRunSpeed) {
    if (++RunTriger >= kRunFrames) {
      setDust(runLeftParticle, runRightParticle, 100.0f);
      IsRunning = true;
      if (anim) anim->speed = 1.5f;
      if (anim) anim->setBool("Run", true);
    }
    c -= 30.0f * dt;
  }
  if (c <= kRunSpeed) {
    RunTriger = 0;
    if (IsRunning) {
      log("END RUN");
      c -= 70.0f * dt;
    }
    IsRunning = false;
    if (anim) anim->setBool("Run", false);
  }
  if (c < 0.0f) c = 0.0f;
}

void TutorialScript::keySteps() {
  if (input().getKeyDown(Key::Left)) moveLeftFoot();
  if (input().getKeyDown(Key::Right)) moveRightFoot();
}

// Touches on the interface (the practice buttons, the blocking panel) never step the bear.
void TutorialScript::screenTouches() {
  if (isPointerOverUi(world())) return;
  for (const Touch& t : input().touches()) {
    if (t.phase == TouchPhase::Began) {
      totalTouchCount += 1.0f;
      if (totalTouchCount == 1.0f) {
        // The very first touch only wakes the gait up.
        StepSound = Profile::current(world()).userInt(suffix::soundStepSetting) == 1;
        lastTouchPosition.x = 0.0f;
        return;
      }
      touchStep(t.position);
    }
    lastTouchPosition = Vec3(t.position, 0.0f);
  }
}

void TutorialScript::touchStep(const Vec2& at) {
  if (StepSound) playOneShot(impact, 0.7f);
  float rate = stepRate(touchTimer);
  minSpd = std::min(minSpd, rate);
  maxSpd = std::max(maxSpd, rate);

  const float half = static_cast<float>(input().screenWidth() / 2);
  const bool left = at.x < half;
  // With no previous touch to compare with, the previous one counts as the other half.
  if (lastTouchPosition.x == 0.0f || totalTouchCount == 2.0f) lastTouchPosition.x = left ? at.x + half : at.x - half;
  rate *= 1.1f;

  const bool lastLeft = lastTouchPosition.x < half;
  if (left != lastLeft)
    correctStep(left ? Foot::Left : Foot::Right, rate);
  else
    wrongStep(left ? Foot::Left : Foot::Right, rate);
}

void TutorialScript::correctStep(Foot foot, float rate) {
  const bool left = foot == Foot::Left;
  if (ParticleSystem* dust = (left ? runLeftParticle : runRightParticle).get()) dust->play();
  if (anim) anim->setTrigger(left ? "Left" : "Right");
  shakeCamera();
  float& c = speedContainer;
  if (c < kRunSpeed) c += 0.7f * rate - 0.1f * c;
  if (c >= kRunSpeed && c <= kRunCap) c += 0.8f * rate - 0.1f * c;
  if (Profile::current(world()).userInt(suffix::vibrationSetting) == 1) {
    const int ms = static_cast<int>(c) / 10;
    if (VibrationService* v = world().service<VibrationService>(); v && ms > 0) v->vibrate(ms);
  }
  touchTimer = 0.0f;
}

// The same half twice: the bear loses speed and strikes sparks from the other foot.
void TutorialScript::wrongStep(Foot repeated, float rate) {
  speedContainer -= rate;
  playOneShot(CrackSound, 0.6f);
  startRoutine(RunFeedback::sparkRoutine(repeated == Foot::Right ? FireLeftParticle : FireRightParticle));
  ++slipTime;
  touchTimer = 0.0f;
}

void TutorialScript::moveLeftFoot() { buttonStep(Foot::Left); }

void TutorialScript::moveRightFoot() { buttonStep(Foot::Right); }

void TutorialScript::buttonStep(Foot foot) {
  const bool left = foot == Foot::Left;
  StepSound = Profile::current(world()).userInt(suffix::soundStepSetting) == 1;
  if (left) log("LEFT KEY");
  const int side = left ? 0 : 1;
  if (lastKeypress == side) ++slipTime;
  const float rate = stepRate(touchTimer);
  if (StepSound) playOneShot(impact, 0.7f);
  if (ParticleSystem* dust = (left ? runLeftParticle : runRightParticle).get()) dust->play();
  if (anim) anim->setTrigger(left ? "Left" : "Right");
  shakeCamera();
  float& c = speedContainer;
  if (c <= kRunCap) c += (left ? 0.8f : 0.5f) * rate - 0.1f * c;
  lastKeypress = side;
  totalTouchCount += 1.0f;
  touchTimer = 0.0f;
}

void TutorialScript::fallDown() {
  if (anim) anim->setBool("Die", true);
  if (GameObject* effect = ExplosionEffect.get()) {
    GameObject& copy = world().instantiate(*effect, transform().position(), transform().rotation());
    copy.setActive(true);
    world().destroy(copy, kFallEffectSeconds);
  }
  playOneShot(die, 1.0f);
}

Routine TutorialScript::getUpAfter(float seconds) {
  co_await waitSeconds(seconds);
  if (anim) anim->setBool("Die", false);
}

}  // namespace tb
