#include "run/touch_control2.h"

#include "platform/core/game_object.h"
#include "rewards/ads_scripts.h"
#include "run/run_controller_reflect.h"

namespace tb {

namespace {

// The second form's rules over those of the phase: a slip counts in every state and never only
// stumbles, the bear moves unless knocked down, and the boost runs down at game speed.
class TouchFormRules final : public RunRules {
 public:
  bool slipCounts(const RunController&) const override { return true; }
  bool slipOnlyStumbles(const RunController&, bool) const override { return false; }
  bool bearMoves(const RunController& run) const override { return !run.isBattleDie; }
  bool enemyChases(const RunController& run) const override { return run.phaseRules().enemyChases(run); }
  bool slipFalls(const RunController& run) const override { return run.phaseRules().slipFalls(run); }
  float boostDrain(const RunController&) const override { return 1.0f; }
  void slippedWithoutFall(RunController& run) const override { run.phaseRules().slippedWithoutFall(run); }
  FrameFlow updatePhase(RunController& run) const override { return run.phaseRules().updatePhase(run); }
};

}  // namespace

void TouchControl2::reflect(Reflector<TouchControl2>& r) {
  reflectRunController(r);
  r.property(
       "lastTouchPosition",
       [](const TouchControl2& t) { return Vec3(t.lastTouchPosition.x, t.lastTouchPosition.y, 0.0f); },
       [](TouchControl2& t, const Vec3& v) {
         t.lastTouchPosition = {v.x, v.y};
       })
      .field("canTouch", &TouchControl2::canTouch);
  r.reference("uiText", &TouchControl2::uiText);  // adscript is found at start, not wired
}

void TouchControl2::start() {
  adscript = Ref<AdsScripts>(getComponent<AdsScripts>());
  lifecycle.mainStart(*this);
}

const RunRules& TouchControl2::rules() const {
  static const TouchFormRules kRules;
  return kRules;
}

// The placements on the bear's own object; without one there, the game's single instance.
AdsScripts* TouchControl2::ads() const {
  if (AdsScripts* own = adscript.get()) return own;
  return RunController::ads();
}

}  // namespace tb
