// The scenario runner's probes of interface elements and animators, and its clicks.
#include "app/game_runtime.h"
#include "app/scenario/scenario_runner.h"
#include "platform/anim/animator.h"
#include "platform/ui/button.h"
#include "platform/ui/ui_actions.h"

namespace tb::scenario {

// Last stop of the probe chain that starts in read and goes through readPlatform, which is why an
// unknown name is reported here.
std::optional<ProbeValue> ScenarioRunner::readInterface(const Probe& p, std::string& failure) {
  const auto& a = p.args;
  const std::string& n = p.name;
  GameObject* o = resolve(a.at(0));
  if (!o) {
    failure = "nothing found at " + a[0];
    return std::nullopt;
  }
  // Sets the failure and returns the empty result in one go, so each branch can end with `return
  // missing(...)`.
  auto missing = [&](const char* what) -> std::optional<ProbeValue> {
    failure = o->path() + " has no " + what;
    return std::nullopt;
  };
  if (n == "text") {
    if (auto t = uiText(*o)) return ProbeValue(*t);
    return missing("text");
  }
  if (n == "anchored" || n == "size") {
    auto v = n == "anchored" ? uiAnchoredPosition(*o) : uiSizeDelta(*o);
    if (v) return ProbeValue(std::vector<double>{v->x, v->y});
    return missing("RectTransform");
  }
  if (n == "fill") {
    if (auto f = uiFill(*o)) return ProbeValue(static_cast<double>(*f));
    return missing("Image");
  }
  if (n == "interactable") {
    if (auto i = uiInteractable(*o)) return ProbeValue(*i);
    return missing("control");
  }
  if (n.rfind("anim.", 0) == 0) {
    auto* anim = o->getComponent<Animator>();
    if (!anim) return missing("Animator");
    // Tested before the branches that use a[1], since the speed needs no second argument.
    if (n == "anim.speed") return ProbeValue(static_cast<double>(anim->speed));
    if (n == "anim.state") return ProbeValue(anim->currentState(std::stoi(a[1])));
    // Checked before reading, so a misspelt parameter fails the probe instead of yielding some
    // value.
    if (!anim->hasParameter(a[1])) {
      failure = "the animator has no parameter " + a[1];
      return std::nullopt;
    }
    if (n == "anim.bool") return ProbeValue(anim->getBool(a[1]));
    if (n == "anim.float") return ProbeValue(static_cast<double>(anim->getFloat(a[1])));
  }
  failure = "unknown probe";
  return std::nullopt;
}

bool ScenarioRunner::clickElement(GameObject& o, std::string& failure) {
  // Ids go from 999 back to 900. The counter is shared with tapAt, so a click right after a tap
  // uses another finger.
  const int finger = nextTapId_++;
  if (nextTapId_ > 999) nextTapId_ = 900;
  if (!clickCentre(o, finger)) {
    failure = "not an active interface element";
    return false;
  }
  return true;
}

bool ScenarioRunner::invokeButton(GameObject& o, std::string& failure) {
  // Tested first so that a missing Button and one that refuses the press give different messages.
  if (!o.getComponent<Button>()) {
    failure = "no Button";
    return false;
  }
  // The qualifier is needed: the bare name would find this member function, not the interface's.
  if (!tb::invokeButton(o)) {
    failure = "the button is inactive or not interactable";
    return false;
  }
  return true;
}

}  // namespace tb::scenario
