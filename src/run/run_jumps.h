#pragma once
// Jumps (free ones on the two buttons or Z, scripted ones ordered by the obstacle prompts) and
// the supersonic boost a long run charges.
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "run/run_flow.h"

namespace tb {

class TouchControl;

class JumpAndBoost {
 public:
  using Flow = FrameFlow;

  void doJump(TouchControl& tc);
  void doJump2(TouchControl& tc);
  Flow updateJump(TouchControl& tc);
  void doJumps(TouchControl& tc);
  void doBreak(TouchControl& tc);
  void startBoost(TouchControl& tc);
  void updateBoost(TouchControl& tc);
  void updateBoostGauge(TouchControl& tc);

 private:
  bool canTakeOff(const TouchControl& tc) const;
  void takeOff(TouchControl& tc, const Vec3& cameraOffset);
  Routine scriptedSteps(TouchControl& tc, bool jump);
  void endBoost(TouchControl& tc);
};

}  // namespace tb
