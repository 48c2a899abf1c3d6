#pragma once
// The tutorial scene (build index 1): the tutorial bear with its TutorialScript, stepping on the
// spot on a patch of meadow, the talking text box, the practice buttons and the way out.
namespace tb {
class World;
}

namespace tb::scenes {

inline constexpr const char* kTutorialSceneName = "Tutorial";

void buildTutorialScene(World& world);

}  // namespace tb::scenes
