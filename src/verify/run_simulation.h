#pragma once
// A recorded run played again in a world of its own, with nothing of the player's machine: the
// game's engine systems and scenes, the recording platform services (nothing is reported or
// saved), the desktop's house ads (objects of the world, answering to the recorded taps), an
// in-memory profile that the recording's start state fills. `tottlebear --replay` and the
// game-services server's run checks both play recordings through it, so they agree.
//
// Unless it is played in a window, nobody watches it (Presentation): the work that only feeds the
// picture is skipped, which changes nothing the run reaches.
#include <memory>

#include "battle/battle_run_rules.h"
#include "platform/core/presentation.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences_store.h"
#include "platform/services/platform_services.h"
#include "platform/services/recording_services.h"
#include "profile/main_gui.h"
#include "replay/run_recording.h"
#include "replay/run_replayer.h"
#include "rewards/ad_units.h"
#include "sharing/share_settings.h"

namespace tb {
class DesktopAdsService;
}

namespace tb::verify {

class RunSimulation {
 public:
  enum class Watched { No, InAWindow };
  explicit RunSimulation(replay::RunRecording recording, Watched watched = Watched::No);
  ~RunSimulation();
  RunSimulation(const RunSimulation&) = delete;
  RunSimulation& operator=(const RunSimulation&) = delete;

  World& world() { return world_; }
  replay::RunReplayer& player() { return *player_; }
  // Loads the recorded scene, restored to its start state; then `player().nextFrame` plays on.
  void begin();

 private:
  PreferencesStore prefs_ = PreferencesStore::inMemory();
  Presentation presentation_;
  std::unique_ptr<HeadlessServices> services_;
  std::unique_ptr<DesktopAdsService> ads_;
  PlatformServices bundle_;
  AdUnitSettings adUnits_;
  SignInPanelSetting signInPanel_;
  BattleRunRules battleRules_;
  ShareSettings shareSettings_;
  World world_;  // last: its teardown still calls components that use the services above
  replay::RunReplayer* player_ = nullptr;
};

}  // namespace tb::verify
