/*
 * Builds a world around in-memory preferences and headless services, then starts a recording in
 * it. The constructor provides the services and registers the scenes, which begin relies on when
 * it loads the first one and hands the world to the replayer.
 */
#include "verify/run_simulation.h"

#include "backends/ads/desktop_ads_service.h"
#include "platform/fx/audio_output.h"
#include "scenes/common/game_systems.h"
#include "scenes/scene_catalog.h"

namespace tb::verify {

RunSimulation::RunSimulation(replay::RunRecording recording, Watched watched) {
  presentation_.shown = watched == Watched::InAWindow;
  world_.provide<Presentation>(&presentation_);
  world_.provide<PreferencesStore>(&prefs_);
  scenes::addGameSystems(world_);
  world_.provide<BattleRules>(&battleRules_);
  player_ = &world_.addSystem<replay::RunReplayer>(std::move(recording));
  services_ = std::make_unique<HeadlessServices>(world_.mainThread());
  ads_ = std::make_unique<DesktopAdsService>(world_);
  bundle_ = services_->bundle();
  // Set before provideTo, so that the world receives these ads with the rest of the bundle.
  bundle_.ads = ads_.get();
  bundle_.provideTo(world_);
  world_.provide<AudioOutput>(&services_->audio);
  world_.provide<AdUnitSettings>(&adUnits_);
  world_.provide<SignInPanelSetting>(&signInPanel_);
  world_.provide<ShareSettings>(&shareSettings_);
  world_.clock().setManual(0.0);  // the recording's start state sets it
  scenes::registerScenes(world_);
}

RunSimulation::~RunSimulation() {
  world_.shutdown();
  // Declared before world_, ads_ would otherwise be destroyed after the world it was built on, so
  // it is released here, once the shutdown is over.
  ads_.reset();
}

void RunSimulation::begin() {
  // The game's first scene makes the objects that live across scenes, as in the game.
  world_.loadScene(scenes::firstScene());
  world_.applyPending();
  player_->begin(world_);
}

}  // namespace tb::verify
