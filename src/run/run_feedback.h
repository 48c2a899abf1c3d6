#pragma once
// The feel of the run: the camera rig trailing the bear with offsets by situation, streaks and
// sparks, talk bubbles and the distance label pop.
#include <string>

#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "platform/core/routine.h"
#include "run/run_flow.h"

namespace tb {

class ParticleSystem;
class TouchControl;

class RunFeedback {
 public:
  using Side = StepSide;

  void followCamera(TouchControl& tc);
  void updateCameraOffsets(TouchControl& tc);
  void updateStreaks(TouchControl& tc);
  void spark(TouchControl& tc, Side slipSide);
  void TalkComment(TouchControl& tc, std::string text);
  void ScoreAnim(TouchControl& tc, float duration, float /*delay: unused*/);
  void GoshakeCameras(TouchControl& tc);
  void playImpactSound(TouchControl& tc);
  // Sparks from a foot for a second.
  static Routine sparkRoutine(Ref<ParticleSystem> sparks);

 private:
  bool slideNow(TouchControl& tc);
  void slideCameraX(TouchControl& tc);
  Routine talkRoutine(TouchControl& tc, std::string text);
  Routine scoreAnimRoutine(TouchControl& tc, float duration);

  Vec3 lastBear_{0.0f};  // the bear's position at the last camera follow
  bool haveLastBear_ = false;
};

}  // namespace tb
