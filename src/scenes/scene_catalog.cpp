#include "scenes/scene_catalog.h"

#include "platform/core/world.h"
#include "scenes/equipment/equipment_data.h"
#include "scenes/equipment/skin_icons.h"
#include "scenes/run/run_scene.h"
#include "scenes/tutorial/tutorial_scene.h"

namespace tb::scenes {

void registerScenes(World& world) {
  registerEquipment(world);
  registerSkinIcons(world);
  world.scenes().add(kTutorialScene, kTutorialSceneName, buildTutorialScene);
  world.scenes().add(kRunScene, kRunSceneName, buildRunScene);
}

// Until the start scene and the menus exist, the game opens on the run scene.
int firstScene() { return kRunScene; }

}  // namespace tb::scenes
