#pragma once
// GhostTrack: the single run's progress bar while a ghost races. Its top is the farther of the
// ghost's whole run and this run so far; the bear's icon and the ghost's (with the ghost's name)
// climb it by their distances, so the player sees at a glance who leads and how far is left to
// beat the ghost. Hidden while no ghost races.
#include "platform/core/component.h"

namespace tb {

class RunGhost;

class GhostTrack : public Behaviour<GhostTrack> {
 public:
  static constexpr std::string_view kTypeName = "GhostTrack";
  static void reflect(Reflector<GhostTrack>& r);

  Ref<RunGhost> ghost;
  Ref<GameObject> bar;        // shown while the ghost races
  Ref<GameObject> youIcon;    // the bear's
  Ref<GameObject> ghostIcon;  // the ghost's
  Ref<GameObject> ghostName;  // a text beside the ghost's icon
  float barHeight = 0.0f;     // the icons' climb, in the canvas's units
  float youShare = 0.0f;      // where each icon stands, 0 at the foot and 1 at the top
  float ghostShare = 0.0f;

  // The two shares for the distances run and the ghost's whole run.
  struct Shares {
    float you = 0.0f;
    float ghost = 0.0f;
  };
  static Shares sharesFor(float youDistance, float ghostDistance, float ghostGoal);

  void update() override;
};

}  // namespace tb
