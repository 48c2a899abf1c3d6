#pragma once
// The second controller's steps: every touch of the frame is read, and the half of the screen it
// lands on, against the half of the previous one, makes a left step, a right step or a slip.
#include "run/run_flow.h"

namespace tb {

class TouchControl2;
struct Touch;

class TouchSteps {
 public:
  // The frame's touches; ends the frame's update when a touch is over the interface or begins
  // a walk.
  FrameFlow update(TouchControl2& tc);

 private:
  FrameFlow touchBegan(TouchControl2& tc, const Touch& touch);
  void firstTouch(TouchControl2& tc);
  void step(TouchControl2& tc, StepSide side, float rate);
  void slip(TouchControl2& tc, StepSide side, float rate);
  void placeMarker(TouchControl2& tc, const Touch& touch, float half);
};

}  // namespace tb
