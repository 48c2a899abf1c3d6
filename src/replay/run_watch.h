#pragma once
// What a run reached, watched frame by frame the same way while recording and while replaying:
// the distance, the coins gained, the falls and revives, when the countdown ended, and the
// bear's track for ghosts. Both sides compare what they saw.
#include <cstdint>
#include <vector>

#include "replay/run_recording.h"

namespace tb {
class World;
}

namespace tb::replay {

class RunWatch {
 public:
  // At the run scene's start (the profile as the scene found it).
  void begin(World& world);
  // After each frame; `frameIndex` counts the frames since the scene began.
  void afterFrame(World& world, std::int32_t frameIndex);

  const RunOutcome& outcome() const { return outcome_; }
  const std::vector<TrackSample>& track() const { return track_; }
  // True once a battle phase was seen: that is no single run.
  bool sawBattle() const { return sawBattle_; }

  static constexpr float kTrackInterval = 0.1f;  // seconds of game time between track samples

 private:
  RunOutcome outcome_;
  std::vector<TrackSample> track_;
  double startTime_ = 0.0;
  std::int32_t coinsAtStart_ = 0;
  bool fallen_ = false;
  bool jumping_ = false;
  bool boosting_ = false;
  bool sawBattle_ = false;
};

}  // namespace tb::replay
