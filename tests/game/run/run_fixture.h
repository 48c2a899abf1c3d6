#pragma once
// A headless game on the run scene's stage (the scene without its track), driven frame by frame at 60 frames per second, with the
// recording platform services and a store in a fresh folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include <unistd.h>

#include "app/game_runtime.h"
#include "app/headless_services.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences_store.h"
#include "profile/profile_keys.h"
#include "run/ad_initiator.h"
#include "run/touch_control.h"
#include "scenes/run/run_scene.h"
#include "scenes/scene_catalog.h"

namespace tb::testing {

class RunFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;
  static constexpr int kStageScene = 90;

  void SetUp() override {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("tb_run_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(dir_);
    RuntimeConfig config;
    config.headless = true;
    config.dataDir = dir_;
    config.cacheDir = dir_ / "cache";
    runtime_ = std::make_unique<GameRuntime>(std::move(config));
    world().random().setForcedSeed(1234u);
    // The run controller on its own: flat ground, no track, obstacles or animals.
    world().scenes().add(kStageScene, "RunStage", scenes::buildRunStage);
    AdInitiator::sceneCounter = 0;
    // Past the first-run hint unless a test asks for it.
    prefs().setInt(keys::firstRun, 1);
  }

  void TearDown() override {
    runtime_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  World& world() { return runtime_->world(); }
  PreferencesStore& prefs() { return *runtime_->prefs(); }
  HeadlessServices& services() { return *runtime_->headless(); }
  GameObject& object(const std::string& path) {
    GameObject* o = world().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool active(const std::string& path) {
    GameObject* o = world().find(path);
    return o && o->activeInHierarchy();
  }
  TouchControl& bear() {
    GameObject* player = world().findWithTag("Player");
    EXPECT_NE(player, nullptr);
    return *player->getComponent<TouchControl>();
  }

  // Loads the run stage and runs its first frame (the controller starts).
  void openScene() {
    runtime_->start(kStageScene);
    frames(1);
  }
  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->frame(kFrame);
  }
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Opens the scene, starts a run from `startPoint` and waits out the countdown.
  void startRun(float startPoint = 0.0f) {
    openScene();
    bear().StartRunning(startPoint);
    seconds(3.6f);
  }
  // Puts the bear at a run distance without walking there.
  void moveTo(float metres) {
    TouchControl& c = bear();
    Vec3 p = c.transform().position();
    p.z = c.startKm + metres;
    c.transform().setPosition(p);
    frames(1);
  }
  std::string userKey(std::string_view suffix) { return prefs().getString(keys::username) + std::string(suffix); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<GameRuntime> runtime_;
};

}  // namespace tb::testing
