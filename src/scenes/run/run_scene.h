#pragma once
// The run scene (build index 4): the bear with its run controller, the camera rig, the chasing
// enemy, the run screen's interface and the templates the run copies, on the generated track.
namespace tb {
class World;
}

namespace tb::scenes {

inline constexpr const char* kRunSceneName = "Run";

void buildRunScene(World& world);
// The same scene on flat ground without the track and its obstacles, animals and pickups: what
// the run controller needs alone (its own tests use it).
void buildRunStage(World& world);

}  // namespace tb::scenes
