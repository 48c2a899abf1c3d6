#pragma once
// TouchControl: the run controller on the bear of the run scene. It turns the player's taps
// (the two tap areas call TouchLeft and TouchRight) into steps and speed, owns the run from the
// start point to the fall, the jumps, the supersonic boost and the consumables, and gives the run
// its camera, effects and messages. It joins the world's RunSession as the local runner; other
// components find it there and read or write its public fields directly. What it shares with the
// other form of the controller is RunController (run_controller.h).
#include "run/run_controller.h"

namespace tb {

class TouchControl : public Behaviour<TouchControl, RunController> {
 public:
  static constexpr std::string_view kTypeName = "TouchControl";
  static void reflect(Reflector<TouchControl>& r);

  void start() override;
  const ControllerForm& form() const override { return kTapForm; }
  void forgetLastStep() override { totalTouchCount = 0; }

 protected:
  FrameFlow touchSection() override;
};

}  // namespace tb
