/*
 * Describes an animation graph by names and turns it into index tables that playback can use
 * without string lookups. The add calls gather parameters and layers and mark the controller
 * uncompiled. compile then checks the whole description, collects the problems as text and keeps
 * the tables only if there are none. compileController wraps this into a shared, read-only
 * controller.
 */
#include "platform/anim/animator_controller.h"

#include <cmath>

#include "platform/core/log.h"

namespace tb {

AnimatorLayer& AnimatorLayer::addState(AnimatorState state) {
  states.push_back(std::move(state));
  return *this;
}

AnimatorLayer& AnimatorLayer::addTransition(AnimatorTransition transition) {
  transitions.push_back(std::move(transition));
  return *this;
}

AnimatorController& AnimatorController::addTrigger(std::string name) {
  // The values follow AnimatorParameter's field order: name, type, then the bool, float and int
  // defaults. The later add calls fill the earlier defaults just to reach their own.
  parameters_.push_back({std::move(name), AnimatorParameterType::Trigger});
  // The tables no longer match the description, so Animator::setController refuses the controller
  // until compile runs again.
  compiled_ = false;
  return *this;
}

AnimatorController& AnimatorController::addBool(std::string name, bool defaultValue) {
  parameters_.push_back({std::move(name), AnimatorParameterType::Bool, defaultValue});
  compiled_ = false;
  return *this;
}

AnimatorController& AnimatorController::addFloat(std::string name, float defaultValue) {
  parameters_.push_back({std::move(name), AnimatorParameterType::Float, false, defaultValue});
  compiled_ = false;
  return *this;
}

AnimatorController& AnimatorController::addInt(std::string name, int defaultValue) {
  parameters_.push_back({std::move(name), AnimatorParameterType::Int, false, 0.0f, defaultValue});
  compiled_ = false;
  return *this;
}

AnimatorLayer& AnimatorController::addLayer(std::string name, float defaultWeight) {
  compiled_ = false;
  AnimatorLayer layer;
  layer.name = std::move(name);
  layer.defaultWeight = defaultWeight;
  layers_.push_back(std::move(layer));
  return layers_.back();
}

// Returns the first match or -1; the position found also serves as the slot index in Animator.
int AnimatorController::parameterIndex(std::string_view name) const {
  for (std::size_t i = 0; i < parameters_.size(); ++i)
    if (parameters_[i].name == name) return static_cast<int>(i);
  return -1;
}

// A bad layer and an unknown name both give -1, and Animator::play relies on this for its range
// check.
int AnimatorController::stateIndex(int layer, std::string_view state) const {
  if (layer < 0 || layer >= static_cast<int>(layers_.size())) return -1;
  const auto& states = layers_[static_cast<std::size_t>(layer)].states;
  for (std::size_t i = 0; i < states.size(); ++i)
    if (states[i].name == state) return static_cast<int>(i);
  return -1;
}

namespace {

// Decides which tests a parameter kind allows. Triggers can only be tested for being set, and
// floats only by Greater or Less, not for equality. Animator::holds picks its slot field on the
// strength of this check.
bool conditionFits(AnimatorCondition::Mode mode, AnimatorParameterType type) {
  using M = AnimatorCondition::Mode;
  using T = AnimatorParameterType;
  switch (mode) {
    case M::If:
      return type == T::Trigger || type == T::Bool;
    case M::IfNot:
      return type == T::Bool;
    case M::Greater:
    case M::Less:
      return type == T::Float || type == T::Int;
    case M::Equals:
    case M::NotEqual:
      return type == T::Int;
  }
  return false;
}

}  // namespace

// Carries on after a problem so that one run reports as many as it can. The tables are built in a
// local list meanwhile, and indexes in it may be -1 until the final check rejects them.
std::vector<std::string> AnimatorController::compile() {
  std::vector<std::string> problems;
  auto problem = [&](std::string text) { problems.push_back(name_ + ": " + std::move(text)); };

  for (std::size_t i = 0; i < parameters_.size(); ++i) {
    if (parameters_[i].name.empty()) problem("a parameter has no name");
    for (std::size_t j = 0; j < i; ++j)
      if (parameters_[j].name == parameters_[i].name) problem("parameter \"" + parameters_[i].name + "\" twice");
  }
  if (layers_.empty()) problem("no layer");

  std::vector<ResolvedLayer> resolved;
  for (std::size_t l = 0; l < layers_.size(); ++l) {
    const AnimatorLayer& layer = layers_[l];
    const int li = static_cast<int>(l);
    const std::string where = "layer \"" + layer.name + "\": ";
    ResolvedLayer out;
    // One list for each state, empty if nothing leaves it, so playback can index by state without
    // a check.
    out.fromState.resize(layer.states.size());
    if (layer.states.empty()) problem(where + "no state");
    for (std::size_t s = 0; s < layer.states.size(); ++s) {
      const AnimatorState& st = layer.states[s];
      // stateIndex finds the first match, so a repeated name shows up as a mismatch: in A, B, A
      // the state at index 2 resolves to 0.
      if (stateIndex(li, st.name) != static_cast<int>(s)) problem(where + "state \"" + st.name + "\" twice");
      // Playback divides by the length; the negated comparison also catches NaN.
      if (!(st.length > 0.0f) || !std::isfinite(st.length)) problem(where + "state \"" + st.name + "\" has no length");
      int speed = -1;
      if (!st.speedParameter.empty()) {
        speed = parameterIndex(st.speedParameter);
        if (speed < 0 || parameters_[static_cast<std::size_t>(speed)].type != AnimatorParameterType::Float)
          problem(where + "state \"" + st.name + "\": speed parameter \"" + st.speedParameter + "\" is not a float");
      }
      // Pushed for each state, with -1 for no parameter, to keep this list parallel to the states.
      out.speedParameter.push_back(speed);
    }
    if (!layer.defaultState.empty()) {
      out.defaultState = stateIndex(li, layer.defaultState);
      if (out.defaultState < 0) problem(where + "default state \"" + layer.defaultState + "\" does not exist");
    }

    for (const AnimatorTransition& t : layer.transitions) {
      const std::string label = where + "transition " + (t.from.empty() ? "*" : t.from) + " -> " + t.to + ": ";
      // A negative duration becomes 0, which playback treats as a cut without blending.
      Transition rt{stateIndex(li, t.to), {}, t.exitTime, t.duration < 0.0f ? 0.0f : t.duration, t.canTransitionToSelf};
      if (rt.to < 0) problem(label + "no state \"" + t.to + "\"");
      const int from = t.from.empty() ? -1 : stateIndex(li, t.from);
      if (!t.from.empty() && from < 0) problem(label + "no state \"" + t.from + "\"");
      // A negative exit time means not waiting for one, so with no condition either the transition
      // would fire on the first step.
      if (t.conditions.empty() && t.exitTime < 0.0f) problem(label + "neither a condition nor an exit time");
      for (const AnimatorCondition& c : t.conditions) {
        const int p = parameterIndex(c.parameter);
        if (p < 0) {
          problem(label + "no parameter \"" + c.parameter + "\"");
          // Skips the kind check, which would index the parameters with -1.
          continue;
        }
        if (!conditionFits(c.mode, parameters_[static_cast<std::size_t>(p)].type))
          problem(label + "condition does not fit the kind of \"" + c.parameter + "\"");
        rt.conditions.push_back({p, c.mode, c.threshold});
      }
      // An empty source means any state. A transition from an unknown state is filed nowhere, and
      // its problem is already recorded.
      if (t.from.empty())
        out.fromAny.push_back(std::move(rt));
      else if (from >= 0)
        out.fromState[static_cast<std::size_t>(from)].push_back(std::move(rt));
    }
    resolved.push_back(std::move(out));
  }

  // A failed compile also discards the tables of an earlier successful one, so old indexes never
  // stay beside a changed description.
  compiled_ = problems.empty();
  if (compiled_)
    resolved_ = std::move(resolved);
  else
    resolved_.clear();
  return problems;
}

// Works on its own copy, so the caller's controller keeps its state. Problems are logged and give
// null, which Animator::setController takes as detaching.
std::shared_ptr<const AnimatorController> compileController(AnimatorController controller) {
  const auto problems = controller.compile();
  if (!problems.empty()) {
    for (const auto& p : problems) logWarning("animator controller " + p);
    return nullptr;
  }
  return std::make_shared<const AnimatorController>(std::move(controller));
}

}  // namespace tb
