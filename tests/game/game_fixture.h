#pragma once
// A headless game driven frame by frame at 60 frames per second, with the recording platform
// services and a store in a fresh folder: the base of the run and world tests.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "app/game_runtime.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences_store.h"
#include "platform/services/recording_services.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"

namespace tb::testing {

class GameFixture : public ::testing::Test {
 protected:
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    static int serial = 0;
    dir_ = std::filesystem::temp_directory_path() /
           ("tb_game_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    std::filesystem::create_directories(dir_);
    launch();
    prefs().setInt(keys::firstRun, 1);  // past the first-run hint unless a test asks for it
  }
  // The game quits (its store flushed) and starts again on the same data folder.
  void relaunch() {
    runtime_.reset();
    launch();
  }
  void TearDown() override {
    runtime_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(dir_, ignored);
  }

  // Settings lines ("key = value") the next launch is given.
  std::vector<std::string> launchSettings;

  GameRuntime& runtime() { return *runtime_; }
  World& world() { return runtime_->world(); }
  PreferencesStore& prefs() { return *runtime_->prefs(); }
  HeadlessServices& services() { return *runtime_->headless(); }
  TouchControl& bear() {
    GameObject* player = world().findWithTag("Player");
    EXPECT_NE(player, nullptr);
    return *player->getComponent<TouchControl>();
  }
  // The object at a path (a failed check when there is none), and whether it is shown.
  GameObject& object(const std::string& path) {
    GameObject* o = world().find(path);
    EXPECT_NE(o, nullptr) << path;
    return *o;
  }
  bool active(const std::string& path) {
    GameObject* o = world().find(path);
    return o && o->activeInHierarchy();
  }
  std::string userKey(std::string_view suffix) { return prefs().getString(keys::username) + std::string(suffix); }

  void launch() {
    RuntimeConfig config;
    for (const std::string& line : launchSettings) {
      std::string error;
      EXPECT_TRUE(config.settings.apply(line, error)) << line << ": " << error;
    }
    config.headless = true;
    config.dataDir = dir_;
    config.cacheDir = dir_ / "cache";
    runtime_ = std::make_unique<GameRuntime>(std::move(config));
    world().random().setForcedSeed(1234u);
  }

  void frames(int n) {
    for (int i = 0; i < n; ++i) runtime_->frame(kFrame);
  }
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }

 private:
  std::filesystem::path dir_;
  std::unique_ptr<GameRuntime> runtime_;
};

}  // namespace tb::testing
