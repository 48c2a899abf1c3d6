/*
 * Sets the order in which the parts of a run act on the bear and picks the rules they play by.
 * Each concern is handed the controller and shares state with the others through its public
 * fields. An EndFrame result from the rules, jumps, keys or touches stops the rest of update().
 * While isWaiting is set, only the escape key is still handled.
 */
#include "run/run_controller.h"

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/game_services.h"
#include "platform/services/linked_service.h"
#include "rewards/ads_scripts.h"
#include "run/run_session.h"
#include "run/single_run_rules.h"

namespace tb {

void RunController::writeBattleFlag(RunPhase flagPhase, bool on) {
  switch (flagPhase) {
    case RunPhase::BattleRacing:  // the race, results included
      // Turning the race on during BattleOver changes nothing, because isBattleStart() covers both
      // phases; the results are not thrown back to racing. Turning it off leaves from either
      // phase.
      if (on && !isBattleStart()) setPhase(RunPhase::BattleRacing);
      if (!on && isBattleStart()) setPhase(singleRunPhase());
      return;
    case RunPhase::BattleOver:  // only a race can end
      if (on && phase_ == RunPhase::BattleRacing) setPhase(RunPhase::BattleOver);
      if (!on && phase_ == RunPhase::BattleOver) setPhase(RunPhase::BattleRacing);
      return;
    default:
      if (on) setPhase(flagPhase);
      if (!on && phase_ == flagPhase) setPhase(singleRunPhase());
      return;
  }
}

RunPhase RunController::singleRunPhase() const {
  if (!lifecycle.runStarted) return RunPhase::StartPoint;
  return lifecycle.countdownPending ? RunPhase::Countdown : RunPhase::Running;
}

const RunRules& RunController::phaseRules() const {
  static const SingleRunRules kSingleRun;
  // A battle phase with no linked battle rules falls back to the single run's, so callers always
  // get a valid reference.
  if (isBattlePhase(phase_))
    if (const BattleRules* battle = linkedService<BattleRules>(world())) return *battle;
  return kSingleRun;
}

void RunController::awake() {
  if (RunSession* session = RunSession::of(world())) session->joinLocal(*this);
}

void RunController::onDestroy() {
  if (RunSession* session = RunSession::of(world())) session->leave(gameObject());
}

// One frame of the run. The order matters: the fall is judged before the bear moves, the
// bear moves with last frame's multiplier before the speed decays, and the input section may
// end the frame early (a new touch, a landing), which also skips the camera offsets.
void RunController::update() {
  menus.escapeKey(*this);
  if (isWaiting) return;
  lifecycle.housekeeping(*this);
  if (waitAdToExitGame > 0.0f) {
    waitAdToExitGame -= time().deltaTime;
    // The wait ends at 0.5 s left, so a value of 3 quits after about 2.5 s. Zeroing it first keeps
    // quit() from being called again on a later frame.
    if (waitAdToExitGame <= 0.5f) {
      waitAdToExitGame = 0.0f;
      world().quit();
    }
  }
  if (simulatedRun) {
    setBool("Run", true);
    transform().translate({0.0f, 0.0f, form().demonstrationSpeed * time().deltaTime});
    return;
  }

  distance = transform().position().z - startKm;
  if (rules().enemyChases(*this)) fall.updateEnemy(*this);
  jumps.updateBoost(*this);
  if (slipTime >= 1) {
    // A boosted slip is forgiven at the cost of this frame: the bear does not move until the next
    // one.
    if (Supersonic && form().boostForgivesSlip && rules().slipFalls(*this)) {
      slipTime = 0;
      return;
    }
    if (!IsTired && rules().slipFalls(*this)) {
      fall.updateFall(*this);
      return;
    }
    // Reached when the bear is tired or the rules do not let a slip fall; the frame then carries
    // on.
    rules().slippedWithoutFall(*this);
  }

  lifecycle.updateCountdown(*this);
  gait.moveForward(*this);
  gait.updateSpeedBands(*this);
  gait.updateTurtle(*this);
  if (rules().updatePhase(*this) == Flow::EndFrame) return;

  // Input section.
  if (anim) {
    // Speed 20 gives a stride of 1.5, and 40 or more stays at 2.
    const float stride = lerp(1.0f, 2.0f, clamp01(speedContainer / 40.0f));
    anim->setFloat("SpeedL", stride);
    anim->setFloat("SpeedR", stride);
  }
  if (jumps.updateJump(*this) == Flow::EndFrame) return;
  if (gait.keyboardSteps(*this) == Flow::EndFrame) return;
  if (touchSection() == Flow::EndFrame) return;
  feedback.updateCameraOffsets(*this);
  feedback.updateStreaks(*this);
}

void RunController::fixedUpdate() {
  if (isWaiting) return;
  // Speed 20 gives 3.56, rounded up to level 4; 45 gives level 8.
  gait.showSpeedBar(*this, static_cast<int>(std::ceil(speedContainer * 8.0f / 45.0f)));
  lifecycle.updateDistanceFixed(*this);
  lifecycle.reportDistanceAchievements(*this);
  lifecycle.takeBackFreeTape(*this);
  lifecycle.updateTips(*this);
  lifecycle.housekeepingFixed(*this);
}

void RunController::lateUpdate() {
  if (isWaiting) return;
  feedback.followCamera(*this);
}

AdsScripts* RunController::ads() const { return AdsScripts::Instance(world()); }

bool RunController::onGround() const { return transform().position().y <= kGroundHeight; }

}  // namespace tb
