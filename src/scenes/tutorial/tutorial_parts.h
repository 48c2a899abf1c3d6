#pragma once
// The pieces the tutorial scene is built from, each filling the tutorial script's references.
namespace tb {
class TutorialScript;
class World;
}  // namespace tb

namespace tb::scenes::tutorial {

// The bear with its model, animator, sounds, effects and the tutorial script.
TutorialScript& buildBear(World& world);
// The camera rig around the main camera, the meadow and the sun.
void buildSurroundings(World& world, TutorialScript& script);
// "Canvas": the blocking panel, the text box, the speed bar, the falling picture, the practice
// buttons and SKIP TUTORIAL.
void buildInterface(World& world, TutorialScript& script);

}  // namespace tb::scenes::tutorial
