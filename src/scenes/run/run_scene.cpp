/*
 * Assembles the run scene in layers around one run controller. The bear is built first because it
 * yields the controller that the camera, surroundings, interface and templates then receive. The
 * two stage builders fix the controller's form and stop there, while the full scene takes the form
 * from the profile and adds the world, the ghost and the lobby wiring. Whatever needs TouchControl
 * hangs on a dynamic_cast, so the other form simply goes without it.
 */
#include "scenes/run/run_scene.h"

#include "platform/core/world.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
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

RunController& buildStage(World& world, RunControllerForm form, GameObject*& startButton) {
  art::addMeshes(world);  // before any renderer is measured
  RunController& control = run::buildBear(world, form);
  run::assignClips(control);
  run::buildCamera(world, control);
  run::buildSurroundings(world, control);
  // Handed back through the reference for the full scene, which passes it to buildWorld; the two
  // stage builders drop it.
  startButton = &run::buildInterface(world, control);
  run::buildTemplates(world, control);
  rewards::buildAdsObjects(world);
  // Battles, the revive offer and the daily bonus's run-screen part work with the tap areas'
  // controller.
  if (auto* taps = dynamic_cast<TouchControl*>(&control)) {
    run::buildBattleParts(world, *taps);
    taps->reviveDIePrevab = rewards::reviveOfferTemplate(world);
    run::bindBattleHud(world, *taps);
  }
  return control;
}

}  // namespace

RunControllerForm chosenRunController(const World& world) {
  const int chosen = Profile::current(world).getInt(keys::runController);
  // Only a stored 2 selects Touches; any other number, such as 0 or 7, falls back to Taps.
  return chosen == static_cast<int>(RunControllerForm::Touches) ? RunControllerForm::Touches : RunControllerForm::Taps;
}

void buildRunStage(World& world) {
  GameObject* startButton = nullptr;
  buildStage(world, RunControllerForm::Taps, startButton);
}

void buildTouchRunStage(World& world) {
  GameObject* startButton = nullptr;
  buildStage(world, RunControllerForm::Touches, startButton);
}

void buildRunScene(World& world) {
  GameObject* startButton = nullptr;
  RunController& control = buildStage(world, chosenRunController(world), startButton);
  // The name must match the canvas that buildInterface makes.
  GameObject* canvas = world.find("Canvas");
  auto* taps = dynamic_cast<TouchControl*>(&control);
  if (taps) rewards::buildDailyBonus(world, *canvas, *taps);
  RunSceneRefs worldRefs{&control.gameObject(), canvas, startButton, run::kPlainStartPoint};
  buildWorld(world, worldRefs);
  run::buildGhost(world);
  // The shop covers the whole run screen, the daily bonus still on offer and the track's signs.
  if (GameObject* shop = control.ShopCanvas.get()) shop->setSiblingIndex(canvas->children().size() - 1);
  // By now the second form has its track and ghost too; it misses only the battle screens and
  // lobby.
  if (!taps) return;
  run::raiseBattleScreens(*taps);
  run::wireBattleLobby(world);
}

}  // namespace tb::scenes
