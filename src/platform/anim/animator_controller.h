#pragma once
// What an animator plays: parameters with defaults, layers, and per layer a small state graph.
// The scene data writes one by name, `compileController` resolves the names once, and the result
// is shared read-only by every animator that plays it (copies of a template included).
//
//   AnimatorController c("Bear");
//   c.addTrigger("Left").addBool("Run").addFloat("SpeedL", 1.0f);
//   AnimatorLayer& base = c.addLayer("Base");
//   base.addState({.name = "Idle"}).addState({.name = "WalkSlowL", .length = 0.4f, .loop = false});
//   base.addTransition({.from = "Idle", .to = "WalkSlowL", .conditions = {AnimatorCondition::trigger("Left")}});
//   auto shared = compileController(std::move(c));  // null, with the reasons logged, when unusable
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace tb {

enum class AnimatorParameterType { Trigger, Bool, Float, Int };

struct AnimatorParameter {
  std::string name{};
  AnimatorParameterType type = AnimatorParameterType::Float;
  bool defaultBool = false;
  float defaultFloat = 0.0f;
  int defaultInt = 0;
};

struct AnimatorCondition {
  enum class Mode {
    If,        // a trigger is set, or a bool is true
    IfNot,     // a bool is false
    Greater,   // a float or int above the threshold
    Less,      // a float or int below the threshold
    Equals,    // an int equal to the threshold
    NotEqual,  // an int different from the threshold
  };
  std::string parameter{};
  Mode mode = Mode::If;
  float threshold = 0.0f;

  static AnimatorCondition trigger(std::string name) { return {std::move(name), Mode::If, 0.0f}; }
  static AnimatorCondition isTrue(std::string name) { return {std::move(name), Mode::If, 0.0f}; }
  static AnimatorCondition isFalse(std::string name) { return {std::move(name), Mode::IfNot, 0.0f}; }
  static AnimatorCondition greater(std::string name, float v) { return {std::move(name), Mode::Greater, v}; }
  static AnimatorCondition less(std::string name, float v) { return {std::move(name), Mode::Less, v}; }
  static AnimatorCondition equals(std::string name, int v) {
    return {std::move(name), Mode::Equals, static_cast<float>(v)};
  }
  static AnimatorCondition notEqual(std::string name, int v) {
    return {std::move(name), Mode::NotEqual, static_cast<float>(v)};
  }
};

struct AnimatorState {
  std::string name{};
  float length = 1.0f;  // seconds of one play at speed 1
  bool loop = true;
  float speed = 1.0f;
  std::string speedParameter{};  // a float parameter that multiplies the speed; empty for none
};

struct AnimatorTransition {
  std::string from{};  // empty: from any state
  std::string to{};
  std::vector<AnimatorCondition> conditions{};  // all must hold
  float exitTime = -1.0f;                       // normalized time of the source state; below 0 for none
  float duration = 0.1f;                        // seconds of blending, for the renderer
  // From any state only: whether it may fire while its target is already the current state.
  bool canTransitionToSelf = false;
};

struct AnimatorLayer {
  std::string name{};
  float defaultWeight = 1.0f;
  std::string defaultState{};  // empty: the first state
  std::vector<AnimatorState> states{};
  std::vector<AnimatorTransition> transitions{};  // tried in order, from-any-state ones first

  AnimatorLayer& addState(AnimatorState state);
  AnimatorLayer& addTransition(AnimatorTransition transition);
};

class AnimatorController {
 public:
  explicit AnimatorController(std::string name = "") : name_(std::move(name)) {}

  AnimatorController& addTrigger(std::string name);
  AnimatorController& addBool(std::string name, bool defaultValue = false);
  AnimatorController& addFloat(std::string name, float defaultValue = 0.0f);
  AnimatorController& addInt(std::string name, int defaultValue = 0);
  // The reference is good until the next addLayer.
  AnimatorLayer& addLayer(std::string name, float defaultWeight = 1.0f);

  const std::string& name() const { return name_; }
  const std::vector<AnimatorParameter>& parameters() const { return parameters_; }
  const std::vector<AnimatorLayer>& layers() const { return layers_; }
  int parameterIndex(std::string_view name) const;
  int stateIndex(int layer, std::string_view state) const;

  // Resolves every name; returns what is wrong (empty when the controller is usable).
  std::vector<std::string> compile();
  bool isCompiled() const { return compiled_; }

  // The resolved graph, read by the animator.
  struct Condition {
    int parameter;
    AnimatorCondition::Mode mode;
    float threshold;
  };
  struct Transition {
    int to;
    std::vector<Condition> conditions;
    float exitTime;
    float duration;
    bool canTransitionToSelf;
  };
  struct ResolvedLayer {
    int defaultState = 0;
    std::vector<int> speedParameter;  // per state, -1 for none
    std::vector<Transition> fromAny;
    std::vector<std::vector<Transition>> fromState;  // per state
  };
  const ResolvedLayer& resolved(int layer) const { return resolved_[static_cast<std::size_t>(layer)]; }

 private:
  std::string name_;
  std::vector<AnimatorParameter> parameters_;
  std::vector<AnimatorLayer> layers_;
  std::vector<ResolvedLayer> resolved_;
  bool compiled_ = false;
};

// Compiles and freezes a controller for sharing; null when it is unusable (the reasons are logged).
std::shared_ptr<const AnimatorController> compileController(AnimatorController controller);

}  // namespace tb
