/*
 * Builds two animation graphs in code and shares them: a private maker declares the states and
 * transitions, and a public accessor compiles the result on its first call and returns that same
 * constant object from then on. The bear's graph is steered from outside by setting parameters,
 * while the countdown has none and moves on as each state finishes. Parameters and states are tied
 * together by their strings, so a renamed one must change wherever it is used.
 */
#include "scenes/run/bear_animator.h"

#include "platform/anim/animator_controller.h"
#include "scenes/run/run_tuning.h"

namespace tb::scenes::run {

namespace {

using C = AnimatorCondition;

AnimatorController makeBear() {
  AnimatorController c("Bear");
  for (const char* trigger : {"Left", "Right", "Break", "jumpbg", "AfterJump", "getup"}) c.addTrigger(trigger);
  for (const char* flag : {"Run", "Walk", "Die", "Sit", "ready", "diepose", "winfly", "ingame"}) c.addBool(flag);
  // These scale the playback of the two side steps. At the starting value of 1 a step takes its
  // 0.35 s; at 2 it would take 0.175 s.
  c.addFloat("SpeedL", 1.0f).addFloat("SpeedR", 1.0f);

  AnimatorLayer& base = c.addLayer("Base");
  base.addState({.name = "Idle"})
      .addState({.name = "WalkSlowL", .length = 0.35f, .loop = false, .speedParameter = "SpeedL"})
      .addState({.name = "WalkSlowR", .length = 0.35f, .loop = false, .speedParameter = "SpeedR"})
      .addState({.name = "break", .length = 0.5f, .loop = false})
      .addState({.name = "Run", .length = 0.45f})
      .addState({.name = "Fall", .length = 0.6f, .loop = false})
      .addState({.name = "DiePose", .length = 1.0f})
      .addState({.name = "getup", .length = 0.6f, .loop = false})
      .addState({.name = "BearSit", .length = 1.0f})
      .addState({.name = "BearReady", .length = 1.0f});
  // Falls and battle poses win over everything else.
  base.addTransition({.to = "Fall", .conditions = {C::isTrue("Die")}, .duration = 0.05f});
  base.addTransition({.to = "DiePose", .conditions = {C::isTrue("diepose")}});
  base.addTransition({.to = "getup", .conditions = {C::trigger("getup")}});
  base.addTransition({.to = "BearSit", .conditions = {C::isTrue("Sit")}});
  base.addTransition({.to = "BearReady", .conditions = {C::isTrue("ready")}});
  // Each side step can be cut short by the other one or by a run. Run is not a source here, so
  // "Left" and "Right" start no step from it.
  for (const char* from : {"Idle", "WalkSlowL", "WalkSlowR", "break"}) {
    base.addTransition({.from = from, .to = "Run", .conditions = {C::isTrue("Run")}, .duration = 0.15f});
    base.addTransition({.from = from, .to = "WalkSlowL", .conditions = {C::trigger("Left")}, .duration = 0.05f});
    base.addTransition({.from = from, .to = "WalkSlowR", .conditions = {C::trigger("Right")}, .duration = 0.05f});
  }
  for (const char* from : {"Idle", "WalkSlowL", "WalkSlowR", "Run"})
    base.addTransition({.from = from, .to = "break", .conditions = {C::trigger("Break")}, .duration = 0.1f});
  // An exit time of 1.0 lets the state play to its end first. "getup" has no direct way to Run, so
  // a bear with "Run" set gets up fully, passes through Idle and then runs.
  for (const char* from : {"WalkSlowL", "WalkSlowR", "break", "getup"})
    base.addTransition({.from = from, .to = "Idle", .exitTime = 1.0f, .duration = 0.1f});
  base.addTransition({.from = "Run", .to = "Idle", .conditions = {C::isFalse("Run")}, .duration = 0.2f});
  // Both flags must be false: a bear whose "Die" is cleared stays down while "diepose" is still
  // set.
  for (const char* from : {"Fall", "DiePose"})
    base.addTransition({.from = from, .to = "Idle", .conditions = {C::isFalse("Die"), C::isFalse("diepose")}});
  base.addTransition({.from = "BearSit", .to = "Idle", .conditions = {C::isFalse("Sit")}});
  base.addTransition({.from = "BearReady", .to = "Idle", .conditions = {C::isFalse("ready")}});

  // Layers are numbered in the order they are added, so this one must stay second and the jump
  // third. At weight 0 neither shows until its weight is raised.
  AnimatorLayer& tired = c.addLayer("Tired", 0.0f);
  tired.addState({.name = "Tired", .length = 1.0f});

  AnimatorLayer& jump = c.addLayer("Jump", 0.0f);
  // Jump plays once and has no exit time, so a bear in the air for longer than 0.7 s holds the
  // last pose until "AfterJump" comes.
  jump.addState({.name = "Air"}).addState({.name = "Jump", .length = 0.7f, .loop = false});
  jump.addTransition({.from = "Air", .to = "Jump", .conditions = {C::trigger("jumpbg")}});
  jump.addTransition({.from = "Jump", .to = "Air", .conditions = {C::trigger("AfterJump")}});
  return c;
}

AnimatorController makeCountdown() {
  AnimatorController c("Countdown");
  AnimatorLayer& layer = c.addLayer("Base");
  // No transition leaves Hidden, so the display stays out of sight until "countStartAnim" is
  // played by name.
  layer.defaultState = "Hidden";
  layer.addState({.name = "Hidden"})
      .addState({.name = "countStartAnim", .length = kCountSecond, .loop = false})
      .addState({.name = "Two", .length = kCountSecond, .loop = false})
      .addState({.name = "One", .length = kCountSecond, .loop = false})
      .addState({.name = "Go", .length = kCountGo, .loop = false});
  // Each state cuts to the next without a blend once it has played through, so a full count takes
  // three times kCountSecond plus kCountGo.
  layer.addTransition({.from = "countStartAnim", .to = "Two", .exitTime = 1.0f, .duration = 0.0f});
  layer.addTransition({.from = "Two", .to = "One", .exitTime = 1.0f, .duration = 0.0f});
  layer.addTransition({.from = "One", .to = "Go", .exitTime = 1.0f, .duration = 0.0f});
  layer.addTransition({.from = "Go", .to = "Hidden", .exitTime = 1.0f, .duration = 0.0f});
  return c;
}

}  // namespace

std::shared_ptr<const AnimatorController> bearController() {
  static const auto shared = compileController(makeBear());
  return shared;
}

std::shared_ptr<const AnimatorController> countdownController() {
  static const auto shared = compileController(makeCountdown());
  return shared;
}

}  // namespace tb::scenes::run
