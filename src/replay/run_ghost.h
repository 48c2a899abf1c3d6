#pragma once
// RunGhost: the player's best run, raced again as a ghost. A translucent bear, driven by the
// positions the best run's recording keeps (one every tenth of a second), starts when this run's
// countdown ends, as the best run started when its own did, and carries its runner's name. It
// is only a picture: it has no collider and changes nothing of the run. The "ghostsOff"
// preference (1) turns it off; with no best run kept (or one of another version) there is none.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "replay/run_recording.h"

namespace tb {

class RunGhost : public Behaviour<RunGhost> {
 public:
  static constexpr std::string_view kTypeName = "RunGhost";
  static void reflect(Reflector<RunGhost>& r);

  Ref<GameObject> model;  // the translucent bear
  Ref<GameObject> label;  // its name, a TextLabel3D above the head
  Ref<Animator> anim;     // the ghost bear's, set running while it races
  std::string ghostName;
  bool racing = false;         // this run's countdown is over and the ghost runs
  float ghostDistance = 0.0f;  // metres the ghost has run since its start
  float ghostGoal = 0.0f;      // metres of the ghost's whole run, from its start to its end

  // Takes the track to race (the scene does this from the best run kept; tests may give one).
  void race(std::vector<replay::TrackSample> track, float runStartTime, std::string name);
  // Where the ghost is `seconds` after its run's countdown ended, relative to its start.
  Vec3 offsetAt(float seconds) const;

  void awake() override;
  void update() override;

 private:
  void show(bool on);

  std::vector<replay::TrackSample> track_;
  float ghostStart_ = 0.0f;  // the recorded run's countdown end, in its track's time
  Vec3 ghostOrigin_{0.0f};   // where the recorded bear stood then
  double startedAt_ = 0.0;   // game time this run's countdown ended
  Vec3 origin_{0.0f};        // where this run's bear stood then
};

}  // namespace tb
