#pragma once
// The gait: taps and arrow keys become steps that fill the stored speed, the speed decays by
// band every frame and moves the bear, and a repeated foot is a slip.
#include <vector>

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
  // What a counted touch step does to the bear, with the gains of the controller's form.
  struct StepWeights {
    float walk, run;
  };
  void footStep(RunController& tc, Side side, float rate, StepWeights weights);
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

  std::vector<Ref<GameObject>> turtles_;  // the turtles that race a slow walker
};

}  // namespace tb
