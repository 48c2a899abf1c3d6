#pragma once
// Jumps (free ones on the two buttons or Z, scripted ones ordered by the obstacle prompts) and
// the supersonic boost a long run charges.
#include "platform/core/math.h"
#include "platform/core/routine.h"
#include "run/run_flow.h"

namespace tb {

class RunController;

class JumpAndBoost {
 public:
  using Flow = FrameFlow;

  void doJump(RunController& tc);
  void doJump2(RunController& tc);
  Flow updateJump(RunController& tc);
  void doJumps(RunController& tc);
  void doBreak(RunController& tc);
  void startBoost(RunController& tc);
  void updateBoost(RunController& tc);
  void updateBoostGauge(RunController& tc);

 private:
  bool canTakeOff(const RunController& tc) const;
  void takeOff(RunController& tc, const Vec3& cameraOffset);
  Routine scriptedSteps(RunController& tc, bool jump);
  void endBoost(RunController& tc);
};

}  // namespace tb
