#pragma once
// The gait: taps and arrow keys become steps that fill the stored speed, the speed decays by
// band every frame and moves the bear, and a repeated foot is a slip.
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"
#include "run/run_flow.h"

namespace tb {

class GameObject;
class TouchControl;

class RunGait {
 public:
  using Side = StepSide;
  using Flow = FrameFlow;

  void step(TouchControl& tc, Side side);
  void moveForward(TouchControl& tc);
  void updateSpeedBands(TouchControl& tc);
  void showSpeedBar(TouchControl& tc, int level);
  Flow keyboardSteps(TouchControl& tc);
  void updateTurtle(TouchControl& tc);
  Flow touchMarkers(TouchControl& tc);

 private:
  void slip(TouchControl& tc, Side side, float s);
  void showRunLabels(TouchControl& tc);
  Routine stumble(TouchControl& tc);
  void setDustRate(TouchControl& tc, float singleRun, float battleRace);
  void keyStep(TouchControl& tc, Side side);
  void startTurtleRace(TouchControl& tc);

  Ref<GameObject> turtle_;  // the turtle that races a slow walker
};

}  // namespace tb
