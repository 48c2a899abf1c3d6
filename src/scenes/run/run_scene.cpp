#include "scenes/run/run_scene.h"

#include "platform/core/world.h"
#include "run/touch_control.h"
#include "scenes/art/meshes/art_meshes.h"
#include "scenes/rewards/reward_parts.h"
#include "scenes/run/battle_lobby_ui.h"
#include "scenes/run/battle_parts.h"
#include "scenes/run/battle_screens.h"
#include "scenes/run/run_parts.h"
#include "scenes/run/run_tuning.h"
#include "scenes/world/world_scene.h"

namespace tb::scenes {

namespace {

TouchControl& buildStage(World& world, GameObject*& startButton) {
  art::addMeshes(world);  // before any renderer is measured
  TouchControl& control = run::buildBear(world);
  run::assignClips(control);
  run::buildCamera(world, control);
  run::buildSurroundings(world, control);
  startButton = &run::buildInterface(world, control);
  run::buildTemplates(world, control);
  run::buildBattleParts(world, control);
  rewards::buildAdsObjects(world);
  control.reviveDIePrevab = rewards::reviveOfferTemplate(world);
  run::bindBattleHud(world, control);
  return control;
}

}  // namespace

void buildRunStage(World& world) {
  GameObject* startButton = nullptr;
  buildStage(world, startButton);
}

void buildRunScene(World& world) {
  GameObject* startButton = nullptr;
  TouchControl& control = buildStage(world, startButton);
  GameObject* canvas = world.find("Canvas");
  rewards::buildDailyBonus(world, *canvas, control);
  RunSceneRefs worldRefs{&control.gameObject(), canvas, startButton, run::kPlainStartPoint};
  buildWorld(world, worldRefs);
  // The shop covers the whole run screen, the daily bonus still on offer and the track's signs.
  if (GameObject* shop = control.ShopCanvas.get()) shop->setSiblingIndex(canvas->children().size() - 1);
  run::raiseBattleScreens(control);
  run::wireBattleLobby(world);
}

}  // namespace tb::scenes
