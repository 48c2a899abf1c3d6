/*
 * Builds the tutorial in a fixed order: meshes, then the bear, whose script the surroundings and
 * the interface both need.
 */
#include "scenes/tutorial/tutorial_scene.h"

#include "scenes/art/meshes/art_meshes.h"
#include "scenes/tutorial/tutorial_parts.h"
#include "tutorial/tutorial_script.h"

namespace tb::scenes {

void buildTutorialScene(World& world) {
  art::addMeshes(world);
  TutorialScript& script = tutorial::buildBear(world);
  tutorial::buildSurroundings(world, script);
  tutorial::buildInterface(world, script);
}

}  // namespace tb::scenes
