#pragma once
// TouchControl2: the second form of the run controller. It reads the frame's touches itself
// (the screen has no tap areas): a touch on the other half of the screen from the last one is a
// step, one on the same half a slip. It has no stumble in the first 50 m, no no-fall window, no
// talk bubbles and no battle item reactions, counts an item as held at exactly one, and starts
// the run screen directly. Everything else is RunController's, with the differences of
// kTouchForm. No other component refers to it: a scene using it binds its operations itself.
#include "run/run_controller.h"
#include "run/touch_steps.h"

namespace tb {

class TouchControl2 : public Behaviour<TouchControl2, RunController> {
 public:
  static constexpr std::string_view kTypeName = "TouchControl2";
  static void reflect(Reflector<TouchControl2>& r);

  // Screen position of the last touch examined; its x tells the half of the previous step, and
  // 0 means there is none.
  Vec2 lastTouchPosition{0.0f};
  bool canTouch = false;     // a touch ended
  Ref<GameObject> uiText;    // a diagnostic label, cleared by every step
  Ref<AdsScripts> adscript;  // the ad placements found on the bear's own object at start

  void start() override;
  const ControllerForm& form() const override { return kTouchForm; }
  void forgetLastStep() override { lastTouchPosition.x = 0.0f; }
  const RunRules& rules() const override;
  AdsScripts* ads() const override;

  TouchSteps steps;

 protected:
  FrameFlow touchSection() override { return steps.update(*this); }
};

}  // namespace tb
