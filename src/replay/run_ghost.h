#pragma once
// RunGhost: the player's best run, raced again as a ghost. Signed in, the verified run of the
// player just above on the leaderboard takes its place when it comes before the countdown ends
// (labelled with that player's name); without one the ghost stays the player's own best. A translucent bear, driven by
// the positions the best run's recording keeps (one every tenth of a second), starts when this run's countdown ends, as
// the best run started when its own did, and carries its runner's name. It is only a picture: it has no collider and
// changes nothing of the run. The "ghostsOff" preference (1) turns it off; with no best run kept (or one of another
// version) there is none.
#include <string>
#include <vector>

#include "platform/anim/animator.h"
#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/services/game_services.h"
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
  bool rivalGhost = false;     // the ghost is another player's run, not the player's own best

  // Takes the track to race (the scene does this from the best run kept; tests may give one).
  void race(std::vector<replay::TrackSample> track, float runStartTime, std::string name);
  // Where the ghost is `seconds` after its run's countdown ended, relative to its start.
  Vec3 offsetAt(float seconds) const;
  // Races `rival`'s run instead of the one taken so far, unless the race already began or the
  // run cannot be raced (unreadable, of another version, never left its start). True if taken.
  bool raceRival(const RivalRun& rival, const std::string& gameVersion);

  void awake() override;
  void update() override;

 private:
  void show(bool on);
  void raceOwnBest(const std::string& folder, const std::string& gameVersion);
  void askForRival(const std::string& gameVersion);

  std::vector<replay::TrackSample> track_;
  float ghostStart_ = 0.0f;  // the recorded run's countdown end, in its track's time
  Vec3 ghostOrigin_{0.0f};   // where the recorded bear stood then
  double startedAt_ = 0.0;   // game time this run's countdown ended
  Vec3 origin_{0.0f};        // where this run's bear stood then
};

}  // namespace tb
