#pragma once
// The run scene (build index 4): the bear with its run controller, the camera rig, the chasing
// enemy, the run screen's interface and the templates the run copies, on the generated track.
namespace tb {
class World;
}

namespace tb::scenes {

inline constexpr const char* kRunSceneName = "Run";

// The two forms of the run controller the bear can carry: TouchControl, stepped by the two tap
// areas of the screen, and TouchControl2, which reads the touches itself.
enum class RunControllerForm { Taps = 1, Touches = 2 };
// The form the player chose (keys::runController); the tap areas' when none was chosen.
RunControllerForm chosenRunController(const World& world);

// The scene with the chosen form of the controller. The second form's scene is a single run:
// it has no battle parts and no revive offer, and the world's components that work with the
// run controller (prompts, animals, pickups, records) work with the first form only.
void buildRunScene(World& world);
// The same scene on flat ground without the track and its obstacles, animals and pickups: what
// the run controller needs alone (its own tests use it).
void buildRunStage(World& world);
// The same stage with the second form of the controller.
void buildTouchRunStage(World& world);

}  // namespace tb::scenes
