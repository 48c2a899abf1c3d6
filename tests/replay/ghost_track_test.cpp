// Where the bear's and the ghost's icons stand on the track bar of a ghost race.
#include "replay/ghost_track.h"

#include <gtest/gtest.h>

namespace tb {
namespace {

// Runs a table of distances through GhostTrack::sharesFor and compares both shares with the
// expected ones. The table expects a scale of the larger of goal and you, and shares held between
// 0 and 1.
struct SharesCase {
  const char* what;
  float you, ghost, goal;
  float youShare, ghostShare;
};

TEST(GhostTrack, IconsClimbByDistanceUpToTheGhostsWholeRun) {
  const SharesCase cases[] = {
      {"both at the start", 0.0f, 0.0f, 200.0f, 0.0f, 0.0f},
      {"halfway, the ghost ahead", 80.0f, 100.0f, 200.0f, 0.4f, 0.5f},
      {"the ghost at its end", 150.0f, 200.0f, 200.0f, 0.75f, 1.0f},
      {"the bear past the ghost's end holds the top", 400.0f, 200.0f, 200.0f, 1.0f, 0.5f},
      {"the ghost never climbs past its own end", 10.0f, 260.0f, 200.0f, 0.05f, 1.0f},
      {"a ghost that never ran: the bear's run is the scale", 50.0f, 0.0f, 0.0f, 1.0f, 0.0f},
      {"nothing run at all", 0.0f, 0.0f, 0.0f, 0.0f, 0.0f},
      {"a bear sent back behind its start stays at the foot", -3.0f, 20.0f, 100.0f, 0.0f, 0.2f},
  };
  for (const SharesCase& c : cases) {
    SCOPED_TRACE(c.what);
    // With you at 400 and goal at 200 the scale becomes 400, so the ghost drops to 200 / 400 =
    // 0.5.
    const GhostTrack::Shares s = GhostTrack::sharesFor(c.you, c.ghost, c.goal);
    EXPECT_NEAR(s.you, c.youShare, 1e-5f);
    EXPECT_NEAR(s.ghost, c.ghostShare, 1e-5f);
  }
}

}  // namespace
}  // namespace tb
