#pragma once
// The pieces the run scene is built from, each filling the run controller's references.
#include <functional>

#include "scenes/run/run_scene.h"

namespace tb {
class GameObject;
class RunController;
class World;
}  // namespace tb

namespace tb::scenes::run {

// The bear tagged "Player" with its model, animator, sounds, children and the run controller
// of that form.
RunController& buildBear(World& world, RunControllerForm form);
// The camera rig (with its rigid body) around the main camera, and the speed streaks.
void buildCamera(World& world, RunController& control);
// Flat ground on the "Ground" layer, the sun, the enemy and the ads pacing object.
void buildSurroundings(World& world, RunController& control);
// The run screen: "Canvas" with the tap areas, jump buttons, labels, bars and every panel.
// Returns the plain start button.
GameObject& buildInterface(World& world, RunController& control);
// Parts of it: what shows during the run, and the menus and panels over it.
void buildHud(World& world, GameObject& canvas, RunController& control);
GameObject& buildPanels(World& world, GameObject& canvas, RunController& control);
// The shop of the run screen ("ShopCanvas"): the consumables with their counts and the coins.
void buildShop(World& world, GameObject& canvas, RunController& control);
// The end-of-run share buttons and the Screenshoot behind them, on the canvas.
void buildShareButtons(GameObject& canvas, RunController& control);
// The two pictures of a new player's first run scene, with the component that shows them once.
void buildTutorialOverlays(World& world, GameObject& canvas);
// The templates the run copies: turtle, talk bubble, effects, the hint panel.
void buildTemplates(World& world, RunController& control);
// The ghost of the best run (single runs).
void buildGhost(World& world);
// The clips of the bear's sounds.
void assignClips(RunController& control);

// A button listener calling one of the controller's operations while the controller lives.
std::function<void()> callOnControl(RunController& control, void (RunController::*operation)());

}  // namespace tb::scenes::run
