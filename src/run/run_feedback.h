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
class RunController;

class RunFeedback {
 public:
  using Side = StepSide;

  void followCamera(RunController& tc);
  void updateCameraOffsets(RunController& tc);
  void updateStreaks(RunController& tc);
  void spark(RunController& tc, Side slipSide);
  void TalkComment(RunController& tc, std::string text);
  void ScoreAnim(RunController& tc, float duration, float /*delay: unused*/);
  void GoshakeCameras(RunController& tc);
  void playImpactSound(RunController& tc);
  // Sparks from a foot for a second.
  static Routine sparkRoutine(Ref<ParticleSystem> sparks);

 private:
  bool slideNow(RunController& tc);
  void slideCameraX(RunController& tc);
  Routine talkRoutine(RunController& tc, std::string text);
  Routine scoreAnimRoutine(RunController& tc, float duration);

  Vec3 lastBear_{0.0f};  // the bear's position at the last camera follow
  bool haveLastBear_ = false;
};

}  // namespace tb
