/*
 * Assembles the main menu on one canvas in a set order. The menu script is added first, because
 * the diorama, interface and panel builders write their references into it. The help panel comes
 * before the interface, which takes it as an argument. The loader is wired after the builders,
 * since it needs their buttons in place.
 */
#include "scenes/menu/menu_scene.h"

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "profile/level_loader.h"
#include "profile/main_gui.h"
#include "profile/main_menu_script.h"
#include "rewards/bonus_time.h"
#include "scenes/common/escape_closes.h"
#include "scenes/common/help_pages.h"
#include "scenes/common/scene_frame.h"
#include "scenes/lobby/lobby_scenes.h"
#include "scenes/menu/menu_parts.h"
#include "scenes/rewards/reward_parts.h"

namespace tb::scenes {

void buildMainMenuScene(World& world) {
  rewards::buildAdsObjects(world);
  GameObject& canvas = sceneCanvas(world);
  auto& menu = canvas.addComponent<MainMenuScript>();
  menu::buildDiorama(world, menu);
  // Built first and raised over everything when it opens.
  const Ref<GameObject> help = ui::helpPanel(canvas);
  // Escape is wired only when both the help panel and its close button are found.
  if (GameObject* pages = help.get())
    if (GameObject* close = pages->find("CloseButton"))
      pages->addComponent<EscapeCloses>().close = Ref<Button>(close->getComponent<Button>());
  menu::buildInterface(world, canvas, menu, help);
  menu::buildPanels(world, canvas, menu);
  if (BonusTime* chest = world.findObjectOfType<BonusTime>(true)) menu.BonusChest = Ref<BonusTime>(chest);
  menu::wireLoader(canvas, sceneLoader(world, canvas));
  world.createObject("MainGui").addComponent<MainGui>();
  addDebugLobbyController(world);
}

}  // namespace tb::scenes
