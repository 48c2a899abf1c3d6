/*
 * Fills the world's scene table, tying each build index and name to the function that builds that
 * scene. The builders are handed over uncalled, so registering constructs no scene.
 */
#include "scenes/scene_catalog.h"

#include "platform/core/world.h"
#include "scenes/custom/custom_scene.h"
#include "scenes/equipment/equipment_data.h"
#include "scenes/equipment/skin_icons.h"
#include "scenes/lobby/lobby_scenes.h"
#include "scenes/menu/menu_scene.h"
#include "scenes/run/run_scene.h"
#include "scenes/start/start_scene.h"
#include "scenes/tutorial/tutorial_scene.h"

namespace tb::scenes {

void registerScenes(World& world) {
  registerEquipment(world);
  registerSkinIcons(world);
  world.scenes().add(kStartScene, kStartSceneName, buildStartScene);
  world.scenes().add(kTutorialScene, kTutorialSceneName, buildTutorialScene);
  world.scenes().add(kMainMenuScene, kMainMenuSceneName, buildMainMenuScene);
  world.scenes().add(kCustomScene, kCustomSceneName, buildCustomScene);
  // One entry serves both controller forms, since buildRunScene reads the player's choice each
  // time it runs.
  world.scenes().add(kRunScene, kRunSceneName, buildRunScene);
  // The rooms the lobby controllers make load these through scene sync.
  world.scenes().add(kLevelScene, kLevelSceneName, buildLevelScene);
  world.scenes().add(kGameLevelScene, kGameLevelSceneName, buildGameLevelScene);
}

// This index has to be among those registered above.
int firstScene() { return kStartScene; }

}  // namespace tb::scenes
