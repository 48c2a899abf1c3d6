/*
 * Turns touches and arrow keys into steps that fill one stored speed, speedContainer, and drains
 * that speed by bands every frame. A touch goes through step and footStep and may end as a slip,
 * while an arrow key goes through keyboardSteps and keyStep with gains of its own. The two halves
 * meet in touchTimer: a counted step reads its rate from it and zeroes it, and updateSpeedBands
 * advances it. The band update also drives the run pose, the dust, the boost charge and the
 * slow-run clock that sends a turtle. Apart from the turtle list, the state lives in the
 * controller passed in.
 */
#include "run/run_gait.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/input.h"
#include "platform/core/world.h"
#include "platform/services/game_service_ids.h"
#include "profile/profile_keys.h"
#include "run/run_controller.h"
#include "run/speed_bar.h"
#include "run/step_rate.h"
#include "run/widgets.h"

namespace tb {

namespace {

// A pause longer than this brakes or stops the bear.
constexpr float kBrakePause = 0.3f;
// Up to and including this speed the bear walks; above it the run pose and the boost charge build
// up.
constexpr float kRunThreshold = 40.0f;
// Above this a step adds nothing, unless the boost is on.
constexpr float kStepCap = 50.0f;

// The second form's forward-speed factor: 0.7 up to 10, then 0.1 more for every band of 10.
float bandedMultiplier(float c) {
  // Each bound belongs to the lower band: exactly 10 gives 0.7, 10.5 gives 0.8.
  if (c <= 10.0f) return 0.7f;
  if (c <= 20.0f) return 0.8f;
  if (c <= 30.0f) return 0.9f;
  if (c <= 40.0f) return 1.0f;
  return 1.1f;
}

}  // namespace

// The step takes effect through footStep before it is judged, so even a repeated foot gains speed
// first; slip then takes the rate off again.
void RunGait::step(RunController& tc, Side side) {
  if (tc.bombed || tc.isTurbo) return;
  const bool right = side == Side::Right;
  if (right && tc.totalTouchCount % 5 == 0) tc.incrementAchievement(GameServiceIds::achievement_muscular_fingers);

  // The hurt sound waits until nothing is playing, so quick taps while knocked down do not pile it
  // up.
  if (tc.StepSound) {
    if (tc.IsTired)
      tc.playOneShot(tc.tiredSound, 0.7f);
    else if (!tc.isBattleDie)
      tc.playOneShot(tc.impact, 0.7f);
    else if (!tc.audioPlaying())
      tc.playOneShot(tc.HurtSound, 0.7f);
  }
  tc.consumables.useVitaminAtSecondStep(tc);
  if (!tc.isBattleStart()) showRunLabels(tc);

  // The rate is the inverse of the interval, so the interval must not be zero: 0.25 s gives 4
  // steps a second, or 4.8 with the vitamin.
  const float a = stepInterval(tc.touchTimer);
  const float r = 1.0f / a;

  const float s = tc.Vitamin ? r * 1.2f : r;
  footStep(tc, side, s, {.walk = 0.75f, .run = 0.6f});

  // Stored as 1 or 2 from the enum, unlike lastKeypress, which uses 0 and 1; the two must not be
  // compared.
  const int thisSide = static_cast<int>(side);
  // A count of zero excuses the first step after a reset, and dovibrateOnce excuses steps taken
  // before the countdown has ended.
  const bool repeated =
      a > kMinStepInterval && tc.lastTouchB == thisSide && tc.totalTouchCount != 0 && !tc.dovibrateOnce;
  if (repeated && tc.cantDie && !right) return;  // the no-fall window swallows a repeated left foot
  // Only a step that counts becomes the last foot and restarts the timer; a swallowed or slipped
  // one leaves both as they were.
  if (!repeated || (tc.cantDie && right)) {
    tc.lastTouchB = thisSide;
    tc.touchTimer = 0.0f;
    ++tc.totalTouchCount;
    return;
  }
  slip(tc, side, s);
}

// A step's dust, animation, speed and buzz: below the run threshold the stored speed gains
// `walk` per unit of rate, from there to the cap `run`, less a tenth of itself each time.
void RunGait::footStep(RunController& tc, Side side, float rate, StepWeights weights) {
  const bool right = side == Side::Right;
  if (ParticleSystem* dust = (right ? tc.runRightParticle : tc.runLeftParticle).get()) dust->play();
  tc.setTrigger(right ? "Right" : "Left");
  float c = tc.speedContainer;
  // The next test sees the new value, so a step that crosses the threshold gains twice. At rate 10
  // with weights 0.75 and 0.6, 38 becomes 38 + 7.5 - 3.8 = 41.7, then 41.7 + 6 - 4.17 = 43.53.
  if (c < kRunThreshold) c = c + weights.walk * rate - 0.1f * c;
  if (c >= kRunThreshold && c <= kStepCap) c = c + weights.run * rate - 0.1f * c;
  if (tc.Supersonic) c += rate * tc.SupersonicBoost;
  tc.speedContainer = c;
  if (tc.vibration) tc.vibrate(static_cast<int>(c) / 10);
}

void RunGait::slip(RunController& tc, Side side, float s) {
  // Knocked down, or where the rules say so (before a race moves), a repeat means nothing.
  if (tc.isBattleDie || !tc.rules().slipCounts(tc)) return;
  // This may push the speed below zero; the next band update lifts it back to zero.
  tc.speedContainer -= s;
  tc.playOneShot(tc.CrackSound, 0.6f);
  tc.feedback.spark(tc, side);

  const bool stumbleOnly = tc.rules().slipOnlyStumbles(tc, side == Side::Right);
  if (stumbleOnly) {
    tc.startRoutine(stumble(tc));
  } else if (tc.AntiSlip) {
    tc.consumables.cannotDie(tc);
    // With the count at zero the next touch cannot be judged a repeat, whichever foot it is.
    tc.totalTouchCount = 0;
    tc.consumables.useTape(tc);
  } else {
    tc.totalTouchCount = 0;
    // A raised slipTime also freezes the boost countdown and stops the distance label's pop.
    ++tc.slipTime;
    widgets::setText(tc.LogText, "DIE");
  }
}

void RunGait::showRunLabels(RunController& tc) {
  widgets::show(tc.stepText, true);
  widgets::show(tc.SpeedBar, true);
  widgets::show(tc.SupersonicBar, true);
}

// A stumble shows the fall pose and the balloon for two seconds without touching slipTime, so it
// is not counted as a fall.
Routine RunGait::stumble(RunController& tc) {
  tc.isOnComplain = true;
  widgets::show(tc.chatBaloon, true);
  tc.setBool("Die", true);
  co_await waitSeconds(2.0f);
  widgets::show(tc.chatBaloon, false);
  tc.setBool("Die", false);
  tc.isOnComplain = false;
}

void RunGait::moveForward(RunController& tc) {
  if (tc.startcount > 0.0f) return;
  if (!tc.rules().bearMoves(tc)) return;
  const float dt = tc.time().deltaTime;
  // Only the forward speed is scaled by the frame time; yDir and JumpForceZ are distances for one
  // call.
  tc.transform().translate({0.0f, tc.yDir, tc.JumpForceZ + tc.forwardSpeed() * dt});
  Vec3 p = tc.transform().position();
  // Keeps a descending bear from sinking through the ground.
  if (p.y < tc.kGroundHeight) {
    p.y = tc.kGroundHeight;
    tc.transform().setPosition(p);
  }
}

void RunGait::setDustRate(RunController& tc, float singleRun, float battleRace) {
  const float rate = tc.isBattleStart() ? battleRace : singleRun;
  if (ParticleSystem* p = tc.runLeftParticle.get()) p->rateOverTime = rate;
  if (ParticleSystem* p = tc.runRightParticle.get()) p->rateOverTime = rate;
}

// The bands are applied in order to the value as each leaves it, so a value that drops into
// the next band is treated by that band in the same frame.
void RunGait::updateSpeedBands(RunController& tc) {
  // For example, with a frame of 0.02 s a speed of 20.2 loses 0.5 in the first band, lands at 19.7
  // and loses another 0.4 in the second.
  const float dt = tc.time().deltaTime;
  float& c = tc.speedContainer;
  GameObject* streaks = tc.snowParticle ? &tc.snowParticle->gameObject() : nullptr;

  const ControllerForm& form = tc.form();
  // Taken from the speed before this frame's decay. At 25 the banded form gives 0.9 and the smooth
  // one 0.925.
  tc.MoveMultiplier = form.bandedMultiplier ? bandedMultiplier(c) : lerp(0.6f, 1.25f, clamp01(c / 50.0f));

  if (c > 20.0f && c <= 40.0f) {
    setDustRate(tc, 50.0f, 20.0f);
    c -= 25.0f * dt;
    widgets::show(streaks, true);
    if (tc.touchTimer > kBrakePause && tc.slipTime <= 0) {
      // A scripted jump or break plays its own poses, so the brake trigger is held back while
      // isJumps is set.
      if (!tc.isJumps) tc.setTrigger("Break");
      if (tc.runLeftParticle) tc.runLeftParticle->play();
      if (tc.runRightParticle) tc.runRightParticle->play();
    }
  }
  bool stopped = false;
  if (c > 5.0f && c <= 20.0f) {
    c -= 20.0f * dt;
    setDustRate(tc, 20.0f, 8.0f);
    widgets::show(streaks, false);
    if (tc.touchTimer > kBrakePause) {
      c = 0.0f;
      stopped = true;
      if (form.turtleCounterResets) tc.slowRun = 0.0f;
    }
  }
  // slowRun gathers seconds spent above 5 and up to 30. Outside that range one form drops it at
  // once and the other drains it three times as fast, so 6 s gathered are gone in 2 s.
  if (!stopped && c > 5.0f && c <= 30.0f) {
    tc.slowRun += dt;
  } else if (form.turtleCounterResets) {
    tc.slowRun = 0.0f;
  } else if (tc.slowRun > 0.0f) {
    tc.slowRun -= 3.0f * dt;
  }
  if (tc.slowRun >= 10.0f) {
    startTurtleRace(tc);
    tc.slowRun = 0.0f;
  }
  if (c > 0.0f && c <= 5.0f) {
    tc.resetSpeedCountainer = 0.0f;
    c -= 30.0f * dt;
    widgets::show(streaks, false);
    setDustRate(tc, 20.0f, 5.0f);
    if (tc.touchTimer > kBrakePause) c = 0.0f;
  }
  if (c <= kRunThreshold) {
    if (form.walkEmptiesCharge)
      tc.SupersonicCounter = 0.0f;
    else if (tc.SupersonicCounter > 0.0f)
      tc.SupersonicCounter -= 2.5f * dt;
    tc.RunTriger = 0;
    // The extra drop falls only on the frame that leaves the run, because IsRunning is cleared
    // right after: 1.4 for a frame of 0.02 s.
    if (tc.IsRunning) c -= 70.0f * dt;
    tc.IsRunning = false;
    tc.setBool("Run", false);
  } else {
    ++tc.RunTriger;
    // The run pose needs ten updates in a row above the threshold, since any update at or below it
    // zeroes the counter. This keeps the pose from flickering around 40.
    if (tc.RunTriger >= 10) {
      setDustRate(tc, 100.0f, 50.0f);
      tc.IsRunning = true;
      if (tc.anim) tc.anim->speed = 1.5f;
      tc.setBool("Run", true);
    }
    c -= 30.0f * dt;
    // The boost does not charge itself while it lasts; startBoost has emptied the counter.
    if (!tc.Supersonic) {
      tc.SupersonicCounter += dt;
      if (tc.SupersonicCounter >= tc.SupersonicTriggerTime) tc.jumps.startBoost(tc);
    }
  }
  // Gives an exact zero, which the standstill test below compares against.
  if (c <= 0.0f) c = 0.0f;
  tc.jumps.updateBoostGauge(tc);

  if (c == 0.0f) {
    tc.resetSpeedCountainer += dt;
    if (tc.resetSpeedCountainer >= 0.35f) {
      widgets::show(tc.FingerLeftIcon, false);
      widgets::show(tc.FingerRightIcon, false);
      tc.forgetLastStep();
    }
  }
  tc.touchTimer += dt;
}

void RunGait::showSpeedBar(RunController& tc, int level) { showSpeedBarLevel(tc.SpeedBar.get(), level); }

// Desktop play: the arrow keys step, each side with its own strength. A repeated key is never
// a slip; it only uses a tape when one is held.
FrameFlow RunGait::keyboardSteps(RunController& tc) {
  if (!tc.onGround() || tc.canJump || tc.JumpCount > 0.0f) return Flow::Continue;
  for (Side side : {Side::Left, Side::Right}) {
    if (!tc.input().getKeyDown(side == Side::Left ? Key::Left : Key::Right)) continue;
    tc.StepSound = tc.profile().userInt(suffix::soundStepSetting) == 1;
    tc.consumables.useVitaminAtSecondStep(tc);
    if (!tc.isBattleStart()) showRunLabels(tc);
    const int sideKey = side == Side::Left ? 0 : 1;
    if (tc.lastKeypress == sideKey) {
      // Right after a reset a repeated key is ignored and the frame ends, so the other key is not
      // looked at either.
      if (tc.totalTouchCount == 0) return Flow::EndFrame;
      if (tc.AntiSlip) tc.consumables.useTape(tc);
    }
    keyStep(tc, side);
  }
  return Flow::Continue;
}

void RunGait::keyStep(RunController& tc, Side side) {
  const bool left = side == Side::Left;
  // The interval comparison is made in double precision, as the keyboard path always did.
  double a = tc.touchTimer < 0.0f ? 0.0 : static_cast<double>(tc.touchTimer);
  // An interval under 0.04 s is treated as a slow 0.3 s, giving a rate of about 3.3 instead of a
  // huge one.
  if (a < 0.04) a = 0.3;
  const float r = static_cast<float>(1.0 / a);

  if (tc.StepSound) tc.playOneShot(tc.IsTired ? tc.tiredSound : tc.impact, 0.7f);
  if (ParticleSystem* dust = (left ? tc.runLeftParticle : tc.runRightParticle).get()) dust->play();
  tc.setTrigger(left ? "Left" : "Right");
  float& c = tc.speedContainer;
  // The gain is applied once, with no split at the run threshold. From 20 at rate 5, a left step
  // gives 22 and a right one 20.5.
  if (c <= kStepCap) c = c + (left ? 0.8f : 0.5f) * r - 0.1f * c;
  if (tc.Supersonic) c += r * tc.SupersonicBoost;

  tc.lastKeypress = left ? 0 : 1;
  ++tc.totalTouchCount;
  tc.touchTimer = 0.0f;
  const int w = tc.input().screenWidth() / 2;
  const int h = tc.input().screenHeight() / 2;
  const Vec2 marker(static_cast<float>(left ? w - 50 : w + 50), static_cast<float>(h - 50));
  const Ref<GameObject>& shown = left ? tc.FingerLeftIcon : tc.FingerRightIcon;
  widgets::show(left ? tc.FingerRightIcon : tc.FingerLeftIcon, false);
  widgets::show(shown, true);
  widgets::placeOnScreen(shown, marker);
  tc.shake(0.02f, 0.05f, 0.0f);
}

void RunGait::startTurtleRace(RunController& tc) {
  // Dead references go first, so that the empty test below means no turtle is racing.
  std::erase_if(turtles_, [](const Ref<GameObject>& t) { return !t; });
  // The first form races one turtle at a time; the second sends one at every full count.
  if ((turtles_.empty() || tc.form().turtleCounterResets) && tc.TurtleTransform) {
    const Vec3 at = tc.transform().position() + Vec3(1.0f, 0.0f, -5.0f);
    turtles_.push_back(tc.world().instantiate(*tc.TurtleTransform, at, tc.transform().rotation()).ref());
  }
  tc.IsSlowRun = true;
  tc.reportAchievement(GameServiceIds::achievement_turtle_race);
}

void RunGait::updateTurtle(RunController& tc) {
  if (!tc.IsSlowRun) return;
  const float dt = tc.time().deltaTime;
  float advance = tc.speedContainer * 0.46f * dt;
  // In the form that drains slowRun, the turtle keeps moving when the bear stands: 18.4 is 0.46
  // times a stored speed of 40. In the other form it halts with the bear.
  if (!tc.form().turtleCounterResets) advance = tc.speedContainer > 0.0f ? advance * tc.MoveMultiplier : 18.4f * dt;
  for (const Ref<GameObject>& turtle : turtles_)
    if (GameObject* t = turtle.get()) t->transform().translate({0.0f, 0.0f, advance});
  // One timer serves the whole list, so a turtle sent later shares the time left and all are
  // removed together.
  tc.SlowRunTime -= dt;
  if (tc.SlowRunTime <= 0.0f) {
    tc.IsSlowRun = false;
    tc.SlowRunTime = 20.0f;
    for (const Ref<GameObject>& turtle : turtles_)
      if (GameObject* t = turtle.get()) tc.world().destroy(*t);
    turtles_.clear();
  }
}

// Markers under the fingers. A touch that begins this frame ends the frame's update, so the
// camera offsets wait for the next one.
FrameFlow RunGait::touchMarkers(RunController& tc) {
  const Input& in = tc.input();
  if (in.touchCount() == 0) return Flow::Continue;
  if (widgets::isOpen(tc.StartPointPanel) || widgets::isOpen(tc.playPanel) || widgets::isOpen(tc.ShopCanvas))
    return Flow::Continue;
  tc.tocyoo = 0;
  const float half = static_cast<float>(in.screenWidth() / 2);
  for (const Touch& t : in.touches()) {
    const Vec3 at(t.position.x, t.position.y, 0.0f);
    if (t.phase == TouchPhase::Moved) tc.direction = at - tc.startPos;
    if (t.phase == TouchPhase::Ended) tc.directionChosen = true;
    if (t.phase != TouchPhase::Began) continue;
    // A touch exactly on the middle line moves no marker, yet still ends the frame.
    if (t.position.x < half) {
      widgets::show(tc.FingerRightIcon, false);
      widgets::show(tc.FingerLeftIcon, true);
      widgets::placeOnScreen(tc.FingerLeftIcon, t.position);
      if (tc.totalTouchCount == 1) tc.reportAchievement(GameServiceIds::achievement_1st_bear_step);
    } else if (t.position.x > half) {
      widgets::show(tc.FingerLeftIcon, false);
      widgets::show(tc.FingerRightIcon, true);
      widgets::placeOnScreen(tc.FingerRightIcon, t.position);
    }
    return Flow::EndFrame;
  }
  return Flow::Continue;
}

}  // namespace tb
