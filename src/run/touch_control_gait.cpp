// The gait: taps and arrow keys become steps that fill the stored speed, the speed decays by
// band every frame and moves the bear, and a repeated foot is a slip.
#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/services/game_service_ids.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

// Taps closer than this count as a slow step, not as a very fast one.
constexpr float kMinStepInterval = 0.04f;
constexpr float kSlowStepInterval = 0.3f;
// A pause longer than this brakes or stops the bear.
constexpr float kBrakePause = 0.3f;
constexpr float kRunThreshold = 40.0f;
constexpr float kStepCap = 50.0f;

// The step rate of an interval, with the slow-step rule.
float stepRate(float interval, float& a) {
  // An interval of 0.05 s gives a rate of 20, but 0.02 s is replaced by 0.3 and gives only about
  // 3.3, so hammering does not pay. The corrected interval goes back through a, and step judges
  // repeats by it.
  a = interval < 0.0f ? 0.0f : interval;
  if (a < kMinStepInterval) a = kSlowStepInterval;
  return a > 0.0f ? 1.0f / a : 0.0f;
}

}  // namespace

void TouchControl::TouchLeft() { step(Side::Left); }
void TouchControl::TouchRight() { step(Side::Right); }

// Every tap that gets past the first test adds speed before it is judged. Only then is it taken as
// a step, swallowed, or passed to slip, which takes the gain's rate off again.
void TouchControl::step(Side side) {
  if (bombed || isTurbo) return;
  const bool right = side == Side::Right;
  if (right && totalTouchCount % 5 == 0) incrementAchievement(GameServiceIds::achievement_muscular_fingers);

  if (StepSound) {
    // A knocked-down bear cries out only when nothing else is playing, so quick taps do not stack
    // the hurt sound.
    if (IsTired)
      playOneShot(tiredSound, 0.7f);
    else if (!isBattleDie)
      playOneShot(impact, 0.7f);
    else if (!audioPlaying())
      playOneShot(HurtSound, 0.7f);
  }
  // Must run before the count goes up, since it looks for exactly one step already taken.
  useVitaminAtSecondStep();
  if (!isBattleStart()) showRunLabels();

  float a = 0.0f;
  const float r = stepRate(touchTimer, a);

  if (ParticleSystem* dust = (right ? runRightParticle : runLeftParticle).get()) dust->play();
  setTrigger(right ? "Right" : "Left");

  const float s = Vitamin ? r * 1.2f : r;
  float c = speedContainer;
  // The share lost grows with speed, so gains shrink as the bear gets faster: at 20 with rate 4
  // the speed becomes 20 + 3 - 2 = 21. The next test sees the new value, so a step across 40 earns
  // both gains: 39 with rate 10 becomes 42.6 and then 44.34.
  if (c < kRunThreshold) c = c + 0.75f * s - 0.1f * c;
  if (c >= kRunThreshold && c <= kStepCap) c = c + 0.6f * s - 0.1f * c;
  if (Supersonic) c += s * SupersonicBoost;
  speedContainer = c;

  if (vibration) vibrate(static_cast<int>(c) / 10);

  const int thisSide = static_cast<int>(side);
  // A zero count rules out a repeat, so the first tap after a standstill or a counted fall may use
  // either foot.
  const bool repeated = a > kMinStepInterval && lastTouchB == thisSide && totalTouchCount != 0 && !dovibrateOnce;
  // The timer and the count stay unchanged here, so the next tap measures its interval from the
  // last accepted step.
  if (repeated && cantDie && !right) return;  // the no-fall window swallows a repeated left foot
  if (!repeated || (cantDie && right)) {
    lastTouchB = thisSide;
    touchTimer = 0.0f;
    ++totalTouchCount;
    return;
  }
  slip(side, s);
}

void TouchControl::slip(Side side, float s) {
  // Knocked down, or where the rules say so (before a race moves), a repeat means nothing.
  if (isBattleDie || !rules().slipCounts(*this)) return;
  // Every slip that counts costs the step's rate, vitamin bonus included, whatever the outcome
  // below: a stumble, a used tape or the end of the run.
  speedContainer -= s;
  playOneShot(CrackSound, 0.6f);
  spark(side);

  const bool stumbleOnly = rules().slipOnlyStumbles(*this, side == Side::Right);
  if (stumbleOnly) {
    startRoutine(stumble());
  } else if (AntiSlip) {
    cannotDie();
    totalTouchCount = 0;
    useTape();
  } else {
    totalTouchCount = 0;
    // Reaching 1 is what stops the camera from following and the enemy from chasing.
    ++slipTime;
    widgets::setText(LogText, "DIE");
  }
}

void TouchControl::useTape() {
  // Cleared at once so that one tape covers one slip; with the flag down, the next one that is not
  // a mere stumble ends the run.
  AntiSlip = false;
  slipTime = 0;
  widgets::show(AntiSlipImage, false);
  if (profile().useOne(suffix::tape)) ProcessItem();
  spawnAboveBear(AntiSlipEffect);
}

void TouchControl::useVitaminAtSecondStep() {
  if (!Vitamin || totalTouchCount != 1) return;
  if (profile().useOne(suffix::vitamin)) ProcessItem();
  spawnAboveBear(VitaminEffect);
}

void TouchControl::showRunLabels() {
  widgets::show(stepText, true);
  widgets::show(SpeedBar, true);
  widgets::show(SupersonicBar, true);
}

// Borrows the fall animation for two seconds without touching slipTime, so the run itself goes on.
Routine TouchControl::stumble() {
  isOnComplain = true;
  widgets::show(chatBaloon, true);
  setBool("Die", true);
  co_await waitSeconds(2.0f);
  widgets::show(chatBaloon, false);
  setBool("Die", false);
  isOnComplain = false;
}

void TouchControl::moveForward() {
  if (startcount > 0.0f) return;
  if (!rules().bearMoves(*this)) return;
  const float dt = time().deltaTime;
  // Only the speed part is scaled by frame time; yDir and JumpForceZ are distances per call. At
  // speed 50 with multiplier 1.25 the bear covers 25 units a second.
  transform().translate({0.0f, yDir, JumpForceZ + speedContainer * 0.4f * dt * MoveMultiplier});
  Vec3 p = transform().position();
  // Checked after the move, so a descent that overshoots ends exactly at ground height.
  if (p.y < kGroundHeight) {
    p.y = kGroundHeight;
    transform().setPosition(p);
  }
}

void TouchControl::setDustRate(float singleRun, float battleRace) {
  const float rate = isBattleStart() ? battleRace : singleRun;
  if (ParticleSystem* p = runLeftParticle.get()) p->rateOverTime = rate;
  if (ParticleSystem* p = runRightParticle.get()) p->rateOverTime = rate;
}

// The bands are applied in order to the value as each leaves it, so a value that drops into
// the next band is treated by that band in the same frame.
void TouchControl::updateSpeedBands() {
  const float dt = time().deltaTime;
  // A reference, so every band changes the stored speed directly and the next test sees the
  // result.
  float& c = speedContainer;
  GameObject* streaks = snowParticle ? &snowParticle->gameObject() : nullptr;

  // Taken from the speed before this frame's decay: 0.6 at rest, 0.925 at 25, and 1.25 from 50 on.
  MoveMultiplier = lerp(0.6f, 1.25f, clamp01(c / 50.0f));

  if (c > 20.0f && c <= 40.0f) {
    setDustRate(50.0f, 20.0f);
    c -= 25.0f * dt;
    widgets::show(streaks, true);
    if (touchTimer > kBrakePause && slipTime <= 0) {
      if (!isJumps) setTrigger("Break");
      if (runLeftParticle) runLeftParticle->play();
      if (runRightParticle) runRightParticle->play();
    }
  }
  bool stopped = false;
  if (c > 5.0f && c <= 20.0f) {
    c -= 20.0f * dt;
    setDustRate(20.0f, 8.0f);
    widgets::show(streaks, false);
    // In this band a pause stops the bear outright, whereas the faster band above only triggers
    // the braking animation and lets the speed run down.
    if (touchTimer > kBrakePause) {
      c = 0.0f;
      stopped = true;
    }
  }
  // Seconds of slow running add up and drain three times as fast otherwise: six slow seconds
  // followed by one at full speed leave three. Ten bring out the turtle.
  if (!stopped && c > 5.0f && c <= 30.0f) {
    slowRun += dt;
  } else if (slowRun > 0.0f) {
    slowRun -= 3.0f * dt;
  }
  if (slowRun >= 10.0f) {
    startTurtleRace();
    slowRun = 0.0f;
  }
  if (c > 0.0f && c <= 5.0f) {
    resetSpeedCountainer = 0.0f;
    c -= 30.0f * dt;
    widgets::show(streaks, false);
    setDustRate(20.0f, 5.0f);
    if (touchTimer > kBrakePause) c = 0.0f;
  }
  if (c <= kRunThreshold) {
    if (SupersonicCounter > 0.0f) SupersonicCounter -= 2.5f * dt;
    RunTriger = 0;
    // The extra braking hits only the frame in which running ends, because IsRunning is cleared
    // right after it.
    if (IsRunning) c -= 70.0f * dt;
    IsRunning = false;
    setBool("Run", false);
  } else {
    ++RunTriger;
    // The speed must stay above 40 for ten frames in a row, since any frame at or below it resets
    // the count. This keeps the run animation from flickering around the threshold.
    if (RunTriger >= 10) {
      setDustRate(100.0f, 50.0f);
      IsRunning = true;
      if (anim) anim->speed = 1.5f;
      setBool("Run", true);
    }
    c -= 30.0f * dt;
    if (!Supersonic) {
      // Time above the threshold charges the boost; at or below it the charge drains 2.5 times as
      // fast.
      SupersonicCounter += dt;
      if (SupersonicCounter >= SupersonicTriggerTime) startBoost();
    }
  }
  // The decays can overshoot below zero. Clamping to exactly 0 is what lets the equality test
  // below recognise a standstill.
  if (c <= 0.0f) c = 0.0f;
  updateBoostGauge();

  if (c == 0.0f) {
    resetSpeedCountainer += dt;
    // After 0.35 s at rest the step count starts over, so the next tap cannot be a repeat.
    if (resetSpeedCountainer >= 0.35f) {
      widgets::show(FingerLeftIcon, false);
      widgets::show(FingerRightIcon, false);
      totalTouchCount = 0;
    }
  }
  touchTimer += dt;
}

// Lights the first level children, counted from 1. "sp" and "sp2" are not switched off, but they
// take up positions in the count like the others.
void TouchControl::showSpeedBar(int level) {
  GameObject* bar = SpeedBar.get();
  if (!bar) return;
  const auto& segments = bar->children();
  for (const auto& segment : segments)
    if (segment->name() != "sp" && segment->name() != "sp2") segment->setActive(false);
  int position = 1;
  for (const auto& segment : segments) {
    if (position <= level) segment->setActive(true);
    ++position;
  }
}

// Desktop play: the arrow keys step, each side with its own strength. A repeated key is never
// a slip; it only uses a tape when one is held.
TouchControl::Flow TouchControl::keyboardSteps() {
  if (!onGround() || canJump || JumpCount > 0.0f) return Flow::Continue;
  for (Side side : {Side::Left, Side::Right}) {
    if (!input().getKeyDown(side == Side::Left ? Key::Left : Key::Right)) continue;
    StepSound = profile().userInt(suffix::soundStepSetting) == 1;
    useVitaminAtSecondStep();
    if (!isBattleStart()) showRunLabels();
    const int sideKey = side == Side::Left ? 0 : 1;
    if (lastKeypress == sideKey) {
      // After a standstill has zeroed the count, the key pressed last does nothing and ends the
      // frame; the other key has to start.
      if (totalTouchCount == 0) return Flow::EndFrame;
      if (AntiSlip) useTape();
    }
    keyStep(side);
  }
  return Flow::Continue;
}

void TouchControl::keyStep(Side side) {
  const bool left = side == Side::Left;
  // The interval comparison is made in double precision, as the keyboard path always did.
  double a = touchTimer < 0.0f ? 0.0 : static_cast<double>(touchTimer);
  // This also catches zero, so the division below is defined. When both keys go down in one frame,
  // the second finds the timer just reset and counts as a slow step.
  if (a < 0.04) a = 0.3;
  const float r = static_cast<float>(1.0 / a);

  if (StepSound) playOneShot(IsTired ? tiredSound : impact, 0.7f);
  if (ParticleSystem* dust = (left ? runLeftParticle : runRightParticle).get()) dust->play();
  setTrigger(left ? "Left" : "Right");
  float& c = speedContainer;
  // At speed 20 with rate 5, a left step gives 22 and a right one 20.5. The limit is tested before
  // the gain, so a single step may end above 50.
  if (c <= kStepCap) c = c + (left ? 0.8f : 0.5f) * r - 0.1f * c;
  if (Supersonic) c += r * SupersonicBoost;

  lastKeypress = left ? 0 : 1;
  ++totalTouchCount;
  touchTimer = 0.0f;
  const int w = input().screenWidth() / 2;
  const int h = input().screenHeight() / 2;
  const Vec2 marker(static_cast<float>(left ? w - 50 : w + 50), static_cast<float>(h - 50));
  const Ref<GameObject>& shown = left ? FingerLeftIcon : FingerRightIcon;
  widgets::show(left ? FingerRightIcon : FingerLeftIcon, false);
  widgets::show(shown, true);
  widgets::placeOnScreen(shown, marker);
  shake(0.02f, 0.05f, 0.0f);
}

void TouchControl::startTurtleRace() {
  // A turtle still on the track is kept, so a repeated start does not place a second one.
  if (!turtle_ && TurtleTransform) {
    const Vec3 at = transform().position() + Vec3(1.0f, 0.0f, -5.0f);
    turtle_ = world().instantiate(*TurtleTransform, at, transform().rotation()).ref();
  }
  IsSlowRun = true;
  reportAchievement(GameServiceIds::achievement_turtle_race);
}

void TouchControl::updateTurtle() {
  if (!IsSlowRun) return;
  const float dt = time().deltaTime;
  if (GameObject* t = turtle_.get()) {
    // The turtle's factor of 0.46 against the bear's 0.4 lets it gain on a moving bear. Beside a
    // standing one it walks at a fixed 18.4 a second, or it would stop too.
    const float advance = speedContainer > 0.0f ? speedContainer * 0.46f * dt * MoveMultiplier : 18.4f * dt;
    t->transform().translate({0.0f, 0.0f, advance});
  }
  SlowRunTime -= dt;
  if (SlowRunTime <= 0.0f) {
    IsSlowRun = false;
    SlowRunTime = 20.0f;
    if (GameObject* t = turtle_.get()) world().destroy(*t);
    // Dropping the reference lets the next race create a new turtle.
    turtle_.reset();
  }
}

// Markers under the fingers. A touch that begins this frame ends the frame's update, so the
// camera offsets wait for the next one.
TouchControl::Flow TouchControl::touchMarkers() {
  const Input& in = input();
  if (in.touchCount() == 0) return Flow::Continue;
  if (widgets::isOpen(StartPointPanel) || widgets::isOpen(playPanel) || widgets::isOpen(ShopCanvas))
    return Flow::Continue;
  tocyoo = 0;
  const float half = static_cast<float>(in.screenWidth() / 2);
  for (const Touch& t : in.touches()) {
    const Vec3 at(t.position.x, t.position.y, 0.0f);
    if (t.phase == TouchPhase::Moved) direction = at - startPos;
    if (t.phase == TouchPhase::Ended) directionChosen = true;
    // Moved and ended touches are noted and the loop goes on, but the first one that begins leaves
    // the method, so touches after it in the list are not looked at this frame.
    if (t.phase != TouchPhase::Began) continue;
    if (t.position.x < half) {
      widgets::show(FingerRightIcon, false);
      widgets::show(FingerLeftIcon, true);
      widgets::placeOnScreen(FingerLeftIcon, t.position);
      // The markers take no step themselves; they read the count that step keeps.
      if (totalTouchCount == 1) reportAchievement(GameServiceIds::achievement_1st_bear_step);
    } else if (t.position.x > half) {
      widgets::show(FingerLeftIcon, false);
      widgets::show(FingerRightIcon, true);
      widgets::placeOnScreen(FingerRightIcon, t.position);
    }
    return Flow::EndFrame;
  }
  return Flow::Continue;
}

}  // namespace tb
