/*
 * Plays a compiled controller's state machine, layer by layer. Setters write parameter values into
 * slots that lie in the controller's parameter order, so the compiled indexes address them
 * directly. Each advance moves a layer's clocks, ends a finished blend and then looks for a
 * transition whose exit time and conditions are met. The slots are shared by the layers, while
 * state, time, blend and weight belong to each layer. Setting a controller or rebinding rebuilds
 * both lists, so references into them do not survive it.
 */
#include "platform/anim/animator.h"

#include <algorithm>
#include <cmath>

#include "platform/core/log.h"
#include "platform/core/time.h"

namespace tb {

// The three properties report layer 0 only. The cast on play picks the three-argument overload,
// whose name alone would be ambiguous.
void Animator::reflect(Reflector<Animator>& r) {
  r.field("speed", &Animator::speed)
      .property("currentState", [](const Animator& a) { return a.currentState(0); })
      .property("normalizedTime", [](const Animator& a) { return a.normalizedTime(0); })
      .property("isInTransition", [](const Animator& a) { return a.isInTransition(0); })
      .op("setTrigger", &Animator::setTrigger)
      .op("resetTrigger", &Animator::resetTrigger)
      .op("setBool", &Animator::setBool)
      .op("setFloat", &Animator::setFloat)
      .op("setInteger", &Animator::setInteger)
      .op("setLayerWeight", &Animator::setLayerWeight)
      .op("play", static_cast<void (Animator::*)(const std::string&, int, float)>(&Animator::play))
      .op("rebind", &Animator::rebind);
}

void Animator::setController(std::shared_ptr<const AnimatorController> controller) {
  // A refused controller leaves the present one playing with its state untouched.
  if (controller && !controller->isCompiled()) {
    logWarning("animator: controller \"" + controller->name() + "\" is not compiled; ignored");
    return;
  }
  controller_ = std::move(controller);
  // The logged texts concern the old controller's names, so the new one may report the same text
  // again.
  reported_.clear();
  rebind();
}

// Rebuilds from nothing, so pending triggers, running blends and weights set by code are lost.
// Without a controller both lists stay empty, which makes layerCount 0 and every layer lookup
// miss.
void Animator::rebind() {
  slots_.clear();
  layers_.clear();
  if (!controller_) return;
  for (const AnimatorParameter& p : controller_->parameters())
    slots_.push_back({p.type == AnimatorParameterType::Bool && p.defaultBool, p.defaultFloat, p.defaultInt});
  const auto& defs = controller_->layers();
  for (std::size_t l = 0; l < defs.size(); ++l) {
    AnimatorLayerPlayback lp;
    lp.state = controller_->resolved(static_cast<int>(l)).defaultState;
    lp.weight = defs[l].defaultWeight;
    layers_.push_back(lp);
  }
}

// ---- parameters ------------------------------------------------------------------------------

void Animator::reportOnce(const std::string& text) const {
  if (std::find(reported_.begin(), reported_.end(), text) != reported_.end()) return;
  reported_.push_back(text);
  logWarning("animator (" + (controller_ ? controller_->name() : std::string("no controller")) + "): " + text);
}

// An unknown name is logged, but with no controller the lookup fails silently, so components may
// set parameters before one is attached.
const AnimatorParameter* Animator::parameter(const std::string& name, int& index) const {
  index = controller_ ? controller_->parameterIndex(name) : -1;
  if (index < 0) {
    if (controller_) reportOnce("no parameter \"" + name + "\"");
    return nullptr;
  }
  return &controller_->parameters()[static_cast<std::size_t>(index)];
}

const Animator::Slot* Animator::slotFor(const std::string& name, AnimatorParameterType wanted) const {
  int index = -1;
  const AnimatorParameter* p = parameter(name, index);
  if (!p) return nullptr;
  // The leniency goes one way: setBool and getBool accept a trigger, but setTrigger on a bool is
  // reported and ignored.
  const bool boolish = wanted == AnimatorParameterType::Bool && p->type == AnimatorParameterType::Trigger;
  if (p->type != wanted && !boolish) {
    reportOnce("parameter \"" + name + "\" is of another kind");
    return nullptr;
  }
  return &slots_[static_cast<std::size_t>(index)];
}

Animator::Slot* Animator::slotFor(const std::string& name, AnimatorParameterType wanted) {
  // Dropping const is valid because this overload runs only on a non-const animator.
  return const_cast<Slot*>(static_cast<const Animator&>(*this).slotFor(name, wanted));
}

void Animator::setTrigger(const std::string& name) {
  if (Slot* s = slotFor(name, AnimatorParameterType::Trigger)) s->b = true;
}

void Animator::resetTrigger(const std::string& name) {
  if (Slot* s = slotFor(name, AnimatorParameterType::Trigger)) s->b = false;
}

void Animator::setBool(const std::string& name, bool value) {
  if (Slot* s = slotFor(name, AnimatorParameterType::Bool)) s->b = value;
}

bool Animator::getBool(const std::string& name) const {
  const Slot* s = slotFor(name, AnimatorParameterType::Bool);
  return s && s->b;
}

void Animator::setFloat(const std::string& name, float value) {
  if (Slot* s = slotFor(name, AnimatorParameterType::Float)) s->f = value;
}

float Animator::getFloat(const std::string& name) const {
  const Slot* s = slotFor(name, AnimatorParameterType::Float);
  return s ? s->f : 0.0f;
}

void Animator::setInteger(const std::string& name, int value) {
  if (Slot* s = slotFor(name, AnimatorParameterType::Int)) s->i = value;
}

int Animator::getInteger(const std::string& name) const {
  const Slot* s = slotFor(name, AnimatorParameterType::Int);
  return s ? s->i : 0;
}

bool Animator::hasParameter(const std::string& name) const {
  return controller_ && controller_->parameterIndex(name) >= 0;
}

// ---- layers and states -----------------------------------------------------------------------

void Animator::setLayerWeight(int layer, float weight) {
  if (layer < 0 || layer >= layerCount()) {
    if (controller_) reportOnce("no layer " + std::to_string(layer));
    return;
  }
  layers_[static_cast<std::size_t>(layer)].weight = std::clamp(weight, 0.0f, 1.0f);
}

float Animator::getLayerWeight(int layer) const { return layerPlayback(layer).weight; }

const AnimatorLayerPlayback& Animator::layerPlayback(int layer) const {
  // State -1 and weight 0 let callers read a missing layer without a check: the state name comes
  // out empty and no transition is reported. It is static so that the returned reference stays
  // valid.
  static const AnimatorLayerPlayback none{.weight = 0.0f};
  if (layer < 0 || layer >= layerCount()) return none;
  return layers_[static_cast<std::size_t>(layer)];
}

const AnimatorState* Animator::stateInfo(int layer, int state) const {
  if (!controller_ || layer < 0 || layer >= layerCount()) return nullptr;
  const auto& states = controller_->layers()[static_cast<std::size_t>(layer)].states;
  if (state < 0 || state >= static_cast<int>(states.size())) return nullptr;
  return &states[static_cast<std::size_t>(state)];
}

void Animator::play(const std::string& stateName, int layer, float normalizedTime) {
  // stateIndex also rejects a layer out of range, so the index into layers_ below needs no check
  // of its own.
  const int state = controller_ ? controller_->stateIndex(layer, stateName) : -1;
  if (state < 0) {
    if (controller_) reportOnce("no state \"" + stateName + "\" in layer " + std::to_string(layer));
    return;
  }
  AnimatorLayerPlayback& lp = layers_[static_cast<std::size_t>(layer)];
  lp.state = state;
  // Negative and non-finite times start at 0; values above 1 are kept, so 2.5 starts a loop half
  // way through its third pass.
  lp.normalizedTime = std::isfinite(normalizedTime) ? std::max(normalizedTime, 0.0f) : 0.0f;
  // Cancels a running blend, so the pose jumps straight to the new state.
  lp.previousState = -1;
  lp.blendElapsed = lp.blendDuration = 0.0f;
}

std::string Animator::currentState(int layer) const {
  const AnimatorState* s = stateInfo(layer, layerPlayback(layer).state);
  return s ? s->name : std::string();
}

float Animator::normalizedTime(int layer) const { return layerPlayback(layer).normalizedTime; }

bool Animator::isInTransition(int layer) const { return layerPlayback(layer).inTransition(); }

// ---- playback --------------------------------------------------------------------------------

void Animator::lateUpdate() { advance(time().deltaTime * speed); }

// Layers step even when the time is zero, so conditions can still fire transitions at speed 0.
// Lower layers go first, and a trigger consumed by one is already clear when a later layer tests
// it in the same call.
void Animator::advance(float seconds) {
  // Playing backwards is not supported; a negative speed holds the pose like speed 0.
  if (!(seconds > 0.0f)) seconds = 0.0f;
  for (int l = 0; l < layerCount(); ++l) step(l, seconds);
}

// Compilation guarantees a positive finite length and a float speed parameter. With length 2,
// speed 1 and a parameter of 0.5 the rate is 0.25, so one play takes four seconds. A negative
// product gives 0 and the state stands still.
float Animator::rate(int layer, int state) const {
  const AnimatorState* s = stateInfo(layer, state);
  if (!s) return 0.0f;
  const int p = controller_->resolved(layer).speedParameter[static_cast<std::size_t>(state)];
  const float multiplier = p >= 0 ? slots_[static_cast<std::size_t>(p)].f : 1.0f;
  return std::max(s->speed * multiplier, 0.0f) / s->length;
}

bool Animator::holds(const AnimatorController::Condition& c) const {
  const Slot& s = slots_[static_cast<std::size_t>(c.parameter)];
  const bool isInt =
      controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Int;
  // Greater and Less accept floats and ints, so an int is widened to share one comparison with the
  // float threshold.
  const float number = isInt ? static_cast<float>(s.i) : s.f;
  using M = AnimatorCondition::Mode;
  switch (c.mode) {
    case M::If:
      return s.b;
    case M::IfNot:
      return !s.b;
    case M::Greater:
      return number > c.threshold;
    case M::Less:
      return number < c.threshold;
    case M::Equals:
      // Only int parameters compile with Equals and NotEqual, so the int slot is the right one;
      // the threshold's fraction is cut off, so 2.9 compares as 2.
      return s.i == static_cast<int>(c.threshold);
    case M::NotEqual:
      return s.i != static_cast<int>(c.threshold);
  }
  return false;
}

// Switches the layer to the target at time 0; time run past the exit point is not carried over. If
// a blend is still running, its source is dropped and the current state becomes the new source.
void Animator::fire(int layer, const AnimatorController::Transition& t) {
  AnimatorLayerPlayback& lp = layers_[static_cast<std::size_t>(layer)];
  if (t.duration > 0.0f) {
    lp.previousState = lp.state;
    lp.previousNormalizedTime = lp.normalizedTime;
  } else {
    lp.previousState = -1;
  }
  lp.blendElapsed = 0.0f;
  lp.blendDuration = t.duration;
  lp.state = t.to;
  lp.normalizedTime = 0.0f;
  // Triggers are cleared only here, after all conditions have held, so one that fires nothing
  // stays set for later frames.
  for (const auto& c : t.conditions)
    if (controller_->parameters()[static_cast<std::size_t>(c.parameter)].type == AnimatorParameterType::Trigger)
      slots_[static_cast<std::size_t>(c.parameter)].b = false;
}

void Animator::step(int layer, float seconds) {
  AnimatorLayerPlayback& lp = layers_[static_cast<std::size_t>(layer)];
  if (lp.state < 0) return;
  // The time before this step is kept so that exitReached can tell whether the exit point was
  // crossed during it.
  const float before = lp.normalizedTime;
  lp.normalizedTime += seconds * rate(layer, lp.state);
  if (lp.previousState >= 0) {
    lp.previousNormalizedTime += seconds * rate(layer, lp.previousState);
    lp.blendElapsed += seconds;
    // Finished blends end before transitions are tried. With a duration of 0.25 and steps of 0.1,
    // the blend reads 0 on the firing frame, then 0.4 and 0.8, and ends on the third step.
    if (lp.blendElapsed >= lp.blendDuration) {
      lp.previousState = -1;
      lp.blendElapsed = lp.blendDuration = 0.0f;
    }
  }

  const bool loops = stateInfo(layer, lp.state)->loop;
  const float now = lp.normalizedTime;
  // A looping state passes its exit time once per loop; a one-shot state stays past it.
  auto exitReached = [&](float exit) {
    if (exit < 0.0f) return true;
    if (!loops) return now >= exit;
    if (exit <= 0.0f) return true;
    if (now < exit) return false;
    // Takes the latest exit point not after now and asks whether it lies beyond the previous time.
    // With exit 0.75, going from 1.7 to 1.8 gives 0.75 + 1 = 1.75, which is above 1.7, so it is
    // reached; the next step starts at 1.8 and does not count it again.
    return exit + std::floor(now - exit) > before;
  };
  auto tryFire = [&](const AnimatorController::Transition& t, bool fromAny) {
    // Without this, an any-state transition whose bool stays true would restart its own target on
    // every step.
    if (fromAny && !t.canTransitionToSelf && t.to == lp.state) return false;
    if (!exitReached(t.exitTime)) return false;
    for (const auto& c : t.conditions)
      if (!holds(c)) return false;
    fire(layer, t);
    return true;
  };
  const auto& resolved = controller_->resolved(layer);
  // Returning after the first hit keeps it to one transition per step, so the order in these lists
  // is the priority.
  for (const auto& t : resolved.fromAny)
    if (tryFire(t, true)) return;
  for (const auto& t : resolved.fromState[static_cast<std::size_t>(lp.state)])
    if (tryFire(t, false)) return;
}

}  // namespace tb
