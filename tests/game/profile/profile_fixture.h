#pragma once
// A headless game on a small stage: the cloud glue (PlayGamesScript, as the start scene makes
// it) and a bear that shows equipment, with the recording game services and a fresh store.
#include <string>

#include "game/game_fixture.h"
#include "platform/services/game_service_ids.h"
#include "profile/cloud_variables.h"
#include "profile/play_games_script.h"
#include "profile/profile.h"
#include "scenes/art/art.h"
#include "shop/player_equipment.h"

namespace tb::testing {

class ProfileFixture : public GameFixture {
 protected:
  static constexpr int kStageScene = 91;
  static constexpr const char* kSave = PlayGamesScript::SAVE_NAME;

  void SetUp() override {
    GameFixture::SetUp();
    prefs().deleteKey(keys::firstRun);  // the game fixture's run flag is no concern here
    world().scenes().add(kStageScene, "ProfileStage", [](World& w) {
      GameObject& glue = w.createObject("PlayGames");
      auto& script = glue.addComponent<PlayGamesScript>();
      for (const art::BearSkin& skin : art::bearSkins()) script.material.push_back(skin.name);
      GameObject& bear = w.createObject("Bear");
      art::buildBearModel(w, bear);
      bear.addComponent<PlayerEquipment>();
    });
  }

  void openStage() {
    runtime().start(kStageScene);
    frames(1);
  }
  PlayGamesScript& glue() { return *PlayGamesScript::Instance(&world()); }
  PlayerEquipment& equipment() { return *world().find("Bear")->getComponent<PlayerEquipment>(); }
  GameObject& bearObject() { return *world().find("Bear"); }
  RecordingGameServices& games() { return services().gameServices; }
  Profile profile() { return Profile::current(&prefs()); }

  void signIn(const std::string& name) {
    games().setPlayer("local-player", name);
    games().setSignedIn(true);
  }
  void setCloud(const std::string& text) { games().setStoredData(kSave, Bytes(text.begin(), text.end())); }
  std::string cloud() {
    auto data = games().storedData(kSave);
    return data ? std::string(data->begin(), data->end()) : std::string("<none>");
  }
  // A well-formed record with the given date, name, battle best and coins.
  static std::string record(const std::string& date, const std::string& name, int score, int coins,
                            const std::string& tail = "") {
    return date + "#" + name + "#" + std::to_string(score) + "#0#" + std::to_string(coins) +
           "#0#0#0#0#0#0#0#0#0#0#0#0#0#0#" + tail;
  }
};

}  // namespace tb::testing
