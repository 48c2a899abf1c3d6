/*
 * Assembles a playable game around one world and tears it down again. The constructor opens the
 * preferences store, lets a launch setting write into it, then hands the world its engine systems,
 * its services and its scenes; no scene is loaded until start(), after which frame() steps the
 * world. The world is given plain pointers to members of the runtime, which keeps ownership.
 * Service choice passes through services_: it starts as the recording set, has entries replaced
 * for the current mode, and is then provided to the world.
 */
#include "app/game_runtime.h"

#include "app/live_services.h"
#include "app/rooms_hosting.h"
#include "backends/ads/desktop_ads_service.h"
#include "backends/game_services/screens/game_services_screens.h"
#include "battle/net/rooms_scene_sync.h"
#include "platform/core/log.h"
#include "platform/core/resources.h"
#include "platform/fx/audio_output.h"
#include "platform/fx/camera_shaker.h"
#include "platform/physics/physics_system.h"
#include "platform/prefs/preferences_store.h"
#include "platform/services/ads_service.h"
#include "platform/services/app_update_service.h"
#include "platform/services/camera_shake.h"
#include "platform/services/game_service_ids.h"
#include "platform/services/game_services.h"
#include "platform/services/notification_service.h"
#include "platform/services/recording_services.h"
#include "platform/services/rooms_service.h"
#include "platform/services/screen_capture.h"
#include "platform/services/share_service.h"
#include "platform/services/vibration_service.h"
#include "platform/ui/event_system.h"
#include "platform/ui/immediate_gui.h"
#include "profile/main_gui.h"
#include "profile/profile_keys.h"
#include "replay/run_recorder.h"
#include "run/run_session.h"
#include "scenes/common/game_systems.h"
#include "scenes/demo/demo_scene.h"
#include "scenes/lobby/lobby_scenes.h"
#include "scenes/run/run_scene.h"
#include "scenes/scene_catalog.h"

namespace tb {

// The parameter is moved from in the first initializer, so the later ones read config_, not
// config. This works because config_ is declared before logBook_ and prefs_, and members are
// initialized in declaration order.
GameRuntime::GameRuntime(RuntimeConfig config)
    : config_(std::move(config)),
      logBook_(config_.keepLogBook ? std::make_unique<LogBook>() : nullptr),
      prefs_(std::make_unique<PreferencesStore>(PreferencesStore::open(config_.dataDir / "preferences.sqlite"))) {
  world_.provide<PreferencesStore>(prefs_.get());
  applyRunControllerSetting();
  // A name is looked up as a setting with the prefix "ids.", so the id called x comes from
  // "ids.x". The lambda reads config_ through this.
  GameServiceIds::configure([this](const std::string& name) { return config_.settings.get("ids." + name); });
  addEngineSystems();
  provideServices();
  scenes::registerScenes(world_);
  world_.scenes().add(scenes::kDemoScene, "Demo", scenes::buildDemoScene);
}

// The world's objects go first (their callbacks may still use the services or write the
// profile), then the network clients and servers, whose threads post into the world's queue;
// the store, destroyed last, flushes.
GameRuntime::~GameRuntime() {
  // The World object and its queue outlive this body, since members are destroyed after it. Left
  // to member destruction, world_ is declared last and would go first, while client threads could
  // still post to it; hence the resets by hand.
  world_.shutdown();
  // The scene sync and the screens were built with references to clients that live in live_ or
  // rooms_, so they have to go before those two.
  sceneSync_.reset();
  screens_.reset();
  houseAds_.reset();
  live_.reset();
  rooms_.reset();
}

// The settings panel keeps the player's choice in the profile; a setting given for this launch
// replaces it. Only the two forms there are can be chosen.
void GameRuntime::applyRunControllerSetting() {
  if (!config_.settings.given("run.controller")) return;
  // The fallback 0 is neither form, so a value that falls back to it ends in the warning below and
  // the profile stays as it was.
  const int form = config_.settings.getInt("run.controller", 0);
  if (form != 1 && form != 2) {
    logWarning("settings: run.controller is 1 or 2, not '" + config_.settings.get("run.controller") + "' (ignored)");
    return;
  }
  // The choice is stored in the profile, so it stays in force on later launches that do not give
  // the setting.
  prefs_->setInt(keys::runController, form);
}

void GameRuntime::addEngineSystems() {
  scenes::addGameSystems(world_);
  world_.provide<BattleRules>(&battleRules_);
  if (config_.recordRuns)
    world_.addSystem<replay::RunRecorder>(
        replay::RecorderSettings{config_.dataDir / "replays", scenes::kRunSceneName, world_.appVersion});
}

void GameRuntime::provideServices() {
  // Every platform service has a desktop form; the recording ones serve headless runs.
  headless_ = std::make_unique<HeadlessServices>(world_.mainThread());
  // This bundle is the starting set in both modes. The branches below overwrite single entries,
  // and whatever they leave alone remains the recording service, in a window too.
  services_ = headless_->bundle();
  if (config_.headless) {
    // Battles are played against the real rooms client and server, on loopback by default.
    rooms_ = std::make_unique<RoomsHosting>(config_.settings, world_.mainThread(), true);
    services_.rooms = rooms_->client.get();
    world_.provide<AudioOutput>(&headless_->audio);
    // The manual clock starts at the current local time, not at zero, so dates the game works out
    // begin from the present.
    world_.clock().setManual(world_.clock().nowLocalSeconds());
    if (config_.houseAds) {
      // From here the game's ads come from houseAds_, while the scenario runner's ads commands and
      // probes still address headless_->ads, which the game then no longer calls.
      houseAds_ = std::make_unique<DesktopAdsService>(world_);
      services_.ads = houseAds_.get();
    }
  } else {
    live_ = std::make_unique<LiveServices>(config_.settings, config_.dataDir, world_);
    services_.ads = live_->ads.get();
    services_.notifications = live_->notifications.get();
    services_.rooms = live_->rooms->client.get();
    services_.gameServices = live_->gameServices.get();
    services_.share = live_->share.get();
    services_.appUpdate = live_->appUpdate.get();
    // The link runs both ways: the screens need the client to exist first, and the client then
    // needs their sign-in prompt, so the prompt is set after both are built.
    screens_ = std::make_unique<GameServicesScreens>(world_, *live_->gameServices);
    live_->gameServices->setSignInPrompt(screens_->signInPrompt());
  }
  const Settings& s = config_.settings;
  adUnits_.banner = {s.get("ads.banner_unit"), s.get("ads.banner_test_unit")};
  adUnits_.interstitial = {s.get("ads.interstitial_unit"), s.get("ads.interstitial_test_unit")};
  adUnits_.rewarded = {s.get("ads.rewarded_unit"), s.get("ads.rewarded_test_unit")};
  // Published is the default: an empty value or any text other than "false" and "0" counts as
  // true. The debug switches below work the other way and need exactly "1", so "true" leaves them
  // off.
  adUnits_.publishedApp = s.get("ads.published") != "false" && s.get("ads.published") != "0";
  world_.provide<AdUnitSettings>(&adUnits_);
  signInPanel_.enabled = s.get("debug.signin_panel") == "1";
  world_.provide<SignInPanelSetting>(&signInPanel_);
  runDebugText_.shown = s.get("debug.log_text") == "1";
  world_.provide<RunDebugText>(&runDebugText_);
  shareSettings_.cacheFolder = config_.cacheDir;
  shareSettings_.storeLink = config_.settings.get("store.link");
  world_.provide<ShareSettings>(&shareSettings_);
  // Has to follow the branches above, so that the world receives the services chosen for this mode
  // and not the untouched recording set.
  services_.provideTo(world_);
  if (services_.rooms) sceneSync_ = std::make_unique<RoomsSceneSync>(world_, *services_.rooms);
  lobbyController_.controller = s.get("debug.lobby_controller");
  world_.provide<scenes::LobbyControllerSetting>(&lobbyController_);
}

void GameRuntime::start(int buildIndex) {
  // Scene 0 can be asked for by index; a negative number selects the game's own first scene.
  world_.loadScene(buildIndex >= 0 ? buildIndex : scenes::firstScene());
  // Carries out the load just requested, so the first frame already runs in the scene.
  world_.applyPending();
}

void GameRuntime::frame(float deltaSeconds) { world_.step(deltaSeconds); }

}  // namespace tb
