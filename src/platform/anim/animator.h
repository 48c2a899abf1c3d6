#pragma once
// The animator component: parameter values, and per layer the state being played, its
// normalized time, the state it blends from and the layer weight. The front end poses the bones
// from `layerPlayback`; game code sets parameters and reads the current state.
//
// Order: the animator advances in lateUpdate, so the parameters that game components set in
// their update (or routines before lateUpdate) take effect in the same frame; values set in a
// lateUpdate take effect in the next one. Time is the scaled frame time times `speed`.
//
// A fired transition makes its target the current state at once (the source stays readable as
// the previous state while the blend lasts); at most one transition fires per layer per frame,
// and the triggers among its conditions are consumed. Any-state transitions are tried first.
#include <memory>
#include <string>
#include <vector>

#include "platform/anim/animator_controller.h"
#include "platform/core/component.h"

namespace tb {

struct AnimatorLayerPlayback {
  int state = -1;               // index in the controller's layer, -1 when there is none
  float normalizedTime = 0.0f;  // plays so far: 0.5 is half way; loops go past 1
  int previousState = -1;       // blended from, while a transition lasts
  float previousNormalizedTime = 0.0f;
  float blendElapsed = 0.0f;
  float blendDuration = 0.0f;
  float weight = 1.0f;
  bool inTransition() const { return previousState >= 0 && blendElapsed < blendDuration; }
  // 0 = all previous state, 1 = all current state.
  float blend() const { return inTransition() ? blendElapsed / blendDuration : 1.0f; }
};

class Animator : public Behaviour<Animator> {
 public:
  static constexpr std::string_view kTypeName = "Animator";
  static void reflect(Reflector<Animator>& r);

  Animator() = default;
  explicit Animator(std::shared_ptr<const AnimatorController> controller) { setController(std::move(controller)); }

  float speed = 1.0f;  // playback speed of every layer

  // Takes a compiled controller and starts its default states with default parameters.
  // Refuses (and logs) one that is not compiled; null detaches.
  void setController(std::shared_ptr<const AnimatorController> controller);
  const std::shared_ptr<const AnimatorController>& controller() const { return controller_; }

  void setTrigger(const std::string& name);
  void resetTrigger(const std::string& name);
  // A trigger reads and writes as a bool too (set = true).
  void setBool(const std::string& name, bool value);
  bool getBool(const std::string& name) const;
  void setFloat(const std::string& name, float value);
  float getFloat(const std::string& name) const;
  void setInteger(const std::string& name, int value);
  int getInteger(const std::string& name) const;
  bool hasParameter(const std::string& name) const;

  int layerCount() const { return static_cast<int>(layers_.size()); }
  void setLayerWeight(int layer, float weight);
  float getLayerWeight(int layer) const;

  // Restarts a named state at `normalizedTime`, also the one already playing; no blending.
  void play(const std::string& stateName, int layer, float normalizedTime);
  void play(const std::string& stateName) { play(stateName, 0, 0.0f); }
  // The current state's name ("" without a controller or layer).
  std::string currentState(int layer = 0) const;
  bool isInState(const std::string& stateName, int layer = 0) const { return currentState(layer) == stateName; }
  float normalizedTime(int layer = 0) const;
  bool isInTransition(int layer = 0) const;
  // Default states at time 0, parameter defaults and default layer weights.
  void rebind();

  // For the front end: read-only playback of a layer (a default one for a missing layer).
  const AnimatorLayerPlayback& layerPlayback(int layer) const;
  const AnimatorState* stateInfo(int layer, int state) const;

  // Advances every layer by `seconds` of animator time (already scaled by `speed`). lateUpdate
  // calls it with the frame's time; public for tools that scrub.
  void advance(float seconds);

  void lateUpdate() override;

 private:
  struct Slot {
    bool b = false;  // bools and triggers
    float f = 0.0f;
    int i = 0;
  };
  const AnimatorParameter* parameter(const std::string& name, int& index) const;
  Slot* slotFor(const std::string& name, AnimatorParameterType wanted);
  const Slot* slotFor(const std::string& name, AnimatorParameterType wanted) const;
  void reportOnce(const std::string& text) const;
  bool holds(const AnimatorController::Condition& c) const;
  void fire(int layer, const AnimatorController::Transition& t);
  void step(int layer, float seconds);
  // This frame's rate of a state's normalized time per animator second.
  float rate(int layer, int state) const;

  std::shared_ptr<const AnimatorController> controller_;
  std::vector<Slot> slots_;
  std::vector<AnimatorLayerPlayback> layers_;
  mutable std::vector<std::string> reported_;  // unknown names already logged, so a per-frame call logs once
};

}  // namespace tb
