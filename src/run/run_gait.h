#pragma once
// The gait: taps and arrow keys become steps that fill the stored speed, the speed decays by
// band every frame and moves the bear, and a repeated foot is a slip.
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"
#include "run/run_flow.h"

namespace tb {

class GameObject;
class RunController;

class RunGait {
 public:
  using Side = StepSide;
  using Flow = FrameFlow;

  void step(RunController& tc, Side side);
  void moveForward(RunController& tc);
  void updateSpeedBands(RunController& tc);
  void showSpeedBar(RunController& tc, int level);
  Flow keyboardSteps(RunController& tc);
  void updateTurtle(RunController& tc);
  Flow touchMarkers(RunController& tc);

 private:
  void slip(RunController& tc, Side side, float s);
  void showRunLabels(RunController& tc);
  Routine stumble(RunController& tc);
  void setDustRate(RunController& tc, float singleRun, float battleRace);
  void keyStep(RunController& tc, Side side);
  void startTurtleRace(RunController& tc);

  Ref<GameObject> turtle_;  // the turtle that races a slow walker
};

}  // namespace tb
