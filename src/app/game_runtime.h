#pragma once
// The composition root of the game: the world with its engine systems, the preferences store,
// the platform services (recording ones when headless, real ones in a window) and the scenes.
// The window and the headless runner both drive it one frame at a time.
#include <filesystem>
#include <memory>

#include "app/settings.h"
#include "battle/battle_run_rules.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/platform_services.h"
#include "profile/main_gui.h"
#include "rewards/ad_units.h"
#include "run/debug_text.h"
#include "scenes/lobby/lobby_scenes.h"
#include "sharing/share_settings.h"

namespace tb {

class PreferencesStore;
struct HeadlessServices;
struct LiveServices;
struct RoomsHosting;
class GameServicesScreens;
class DesktopAdsService;
class RoomsSceneSync;

struct RuntimeConfig {
  bool headless = true;
  std::filesystem::path dataDir;
  std::filesystem::path cacheDir;
  Settings settings;
  // Keeps the lines logged, for a scenario's `log` probe. Only scripted runs need it.
  bool keepLogBook = false;
  // Single runs are recorded into dataDir/replays (best and last run).
  bool recordRuns = true;
  // Headless: the desktop's house ads instead of the scripted ones, so ads answer to the
  // player's taps as in the window (replays need that).
  bool houseAds = false;
};

class GameRuntime {
 public:
  explicit GameRuntime(RuntimeConfig config);
  ~GameRuntime();
  GameRuntime(const GameRuntime&) = delete;
  GameRuntime& operator=(const GameRuntime&) = delete;

  World& world() { return world_; }
  PreferencesStore* prefs() { return prefs_.get(); }
  // Null unless the config asked for one.
  LogBook* logBook() { return logBook_.get(); }
  const RuntimeConfig& config() const { return config_; }
  // The recording services of a headless run; null in a window.
  HeadlessServices* headless() { return headless_.get(); }
  // The rooms client and built-in server of a headless run; null in a window.
  RoomsHosting* headlessRooms() { return rooms_.get(); }

  // Loads the game's first scene (or `buildIndex`) at once.
  void start(int buildIndex = -1);
  void frame(float deltaSeconds);

 private:
  void addEngineSystems();
  void applyRunControllerSetting();
  void provideServices();

  RuntimeConfig config_;
  std::unique_ptr<LogBook> logBook_;
  std::unique_ptr<PreferencesStore> prefs_;
  std::unique_ptr<HeadlessServices> headless_;
  std::unique_ptr<LiveServices> live_;
  std::unique_ptr<RoomsHosting> rooms_;           // headless: the rooms client and its loopback server
  std::unique_ptr<GameServicesScreens> screens_;  // the sign-in, leaderboard and achievements screens
  std::unique_ptr<DesktopAdsService> houseAds_;
  std::unique_ptr<RoomsSceneSync> sceneSync_;  // the rooms client's scene loads, followed
  PlatformServices services_;
  AdUnitSettings adUnits_;
  SignInPanelSetting signInPanel_;
  RunDebugText runDebugText_;
  scenes::LobbyControllerSetting lobbyController_;
  BattleRunRules battleRules_;
  ShareSettings shareSettings_;
  World world_;  // last: its teardown still calls components that use the services above
};

}  // namespace tb
