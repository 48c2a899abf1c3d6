#include "scenes/scene_catalog.h"

#include "platform/core/world.h"

namespace tb::scenes {

void registerScenes(World& world) { (void)world; }

// Until the start scene and the menus exist, the game opens on the run scene.
int firstScene() { return kRunScene; }

}  // namespace tb::scenes
