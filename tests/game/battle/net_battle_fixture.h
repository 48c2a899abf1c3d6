#pragma once
// Headless games on the run stage that meet in rooms of a real rooms server on loopback: each
// game has its own data folder, its own rooms client and its own frames. `frames` steps every
// game together and lets the network threads deliver between frames.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/game_runtime.h"
#include "app/rooms_hosting.h"
#include "backends/rooms/rooms_client.h"
#include "battle/net/networked_objects.h"
#include "battle/protocol/battle_protocol.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences_store.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "scenes/run/battle_tuning.h"
#include "scenes/run/run_scene.h"
#include "server/rooms/rooms_server.h"

namespace tb::testing {

struct BattleGame {
  BattleGame(const std::filesystem::path& dir, std::uint16_t port, const std::string& name) : dir(dir) {
    std::filesystem::create_directories(dir);
    RuntimeConfig config;
    config.headless = true;
    config.dataDir = dir;
    config.cacheDir = dir / "cache";
    // The game's own rooms client, pointed at the shared server: the runtime stops its network
    // thread before the world (and the queue that thread posts into) goes.
    config.settings.set("rooms.server", "127.0.0.1:" + std::to_string(port));
    runtime = std::make_unique<GameRuntime>(std::move(config));
    runtime->prefs()->setString(keys::username, name);
    runtime->prefs()->setInt(keys::firstRun, 1);
    world().scenes().add(kStage, "RunStage", scenes::buildRunStage);
    runtime->start(kStage);
    // The lanes every client shares, 2 m apart here.
    for (int lane = 0; lane < 5; ++lane) {
      GameObject* marker = world().findByName(battle::laneMarkerName(lane));
      if (!marker) marker = &world().createObject(std::string(battle::laneMarkerName(lane)));
      marker->transform().setPosition({-4.0f + 2.0f * lane, 0, 0});
    }
    world().findByName(battle::kNetworkManager)->setActive(true);
  }

  static constexpr int kStage = 90;
  World& world() { return runtime->world(); }
  TouchControl& bear() { return *world().findWithTag("Player")->getComponent<TouchControl>(); }
  NetworkedObjects& objects() { return *NetworkedObjects::of(world()); }
  RoomsService& rooms() { return *runtime->headlessRooms()->client; }

  std::filesystem::path dir;
  std::unique_ptr<GameRuntime> runtime;
};

class NetBattleFixture : public ::testing::Test {
 protected:
  // `seconds` and `until` convert with a literal 60, so a different frame length has to be changed
  // there as well.
  static constexpr float kFrame = 1.0f / 60.0f;

  void SetUp() override {
    static int serial = 0;
    // The process id separates test programs running at once, and the serial separates the tests
    // within one program.
    root_ = std::filesystem::temp_directory_path() /
            ("tb_battle_test_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
    rooms::RoomsServerConfig config;
    config.bindAddress = "127.0.0.1";
    // Port 0 lets the system choose a free port; `addGame` reads the real one from the server
    // after it has started.
    config.port = 0;
    server_ = std::make_unique<rooms::RoomsServer>(config);
    ASSERT_TRUE(server_->start());
  }
  void TearDown() override {
    games_.clear();
    server_->stop();
    std::error_code ignored;
    std::filesystem::remove_all(root_, ignored);
  }

  BattleGame& addGame(const std::string& name) {
    // The game's index names its folder. Games are held by pointer, so the returned reference
    // stays valid when the vector grows.
    games_.push_back(std::make_unique<BattleGame>(root_ / std::to_string(games_.size()), server_->port(), name));
    return *games_.back();
  }

  // Every game steps one frame; the network gets a moment between frames.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      for (auto& g : games_) g->runtime->frame(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(300));
    }
  }
  // Adding 0.5 rounds to the nearest frame, so a product just under a whole number does not lose
  // one: 2.0 s gives 120.5, cut to 120 frames.
  void seconds(float s) { frames(static_cast<int>(s * 60.0f + 0.5f)); }
  // Frames until `done` holds; false after `limit` seconds of game time.
  bool until(const std::function<bool()>& done, float limit = 10.0f) {
    // The condition is tested before each step, so one that already holds costs no frame, and once
    // more after the last. The default limit is 600 frames.
    for (int i = 0; i < static_cast<int>(limit * 60.0f); ++i) {
      if (done()) return true;
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }

  static RoomOptions roomOptions() {
    RoomOptions o;
    o.maxPlayers = 4;
    // The value types count as well as the names: a reader using `std::get` must ask for a string
    // for "bet" and "fin" and a 64-bit integer for "bot".
    o.customProperties = {{"bet", std::string("0")}, {"fin", std::string("1000")}, {"bot", std::int64_t{0}}};
    o.lobbyProperties = {"bet", "fin", "bot"};
    o.sharedPlayerKeys = {"Ready", "msg", "useBoom", "waitBoom"};
    return o;
  }

  // The games in one room, the first one its master, each with its avatar made.
  void meet(const std::vector<BattleGame*>& games) {
    // A failed assertion returns from `meet` alone, not from the test that called it.
    for (BattleGame* g : games) {
      g->rooms().setNickName(g->runtime->prefs()->getString(keys::username));
      ASSERT_TRUE(g->rooms().connect("1.0"));
    }
    ASSERT_TRUE(until([&] {
      for (BattleGame* g : games)
        if (!g->rooms().isConnected()) return false;
      return true;
    }));
    ASSERT_TRUE(games[0]->rooms().createRoom("race", roomOptions()));
    ASSERT_TRUE(until([&] { return games[0]->rooms().inRoom(); }));
    // Each game is inside before the next one asks to join, so the games enter in the order of the
    // vector.
    for (std::size_t i = 1; i < games.size(); ++i) {
      ASSERT_TRUE(games[i]->rooms().joinRoom("race"));
      ASSERT_TRUE(until([&] { return games[i]->rooms().inRoom(); }));
    }
    for (BattleGame* g : games)
      ASSERT_TRUE(
          g->objects().create(scenes::run::kAvatarTemplate, g->bear().transform().position(), identityRotation()));
    // A game's own avatar counts too: with two games, each world must show two tagged objects
    // before a test may look them up.
    ASSERT_TRUE(until([&] {
      for (BattleGame* g : games)
        if (g->world().findAllWithTag(battle::kRemoteTag).size() != games.size()) return false;
      return true;
    }));
  }

  std::filesystem::path root_;
  std::unique_ptr<rooms::RoomsServer> server_;
  std::vector<std::unique_ptr<BattleGame>> games_;
};

}  // namespace tb::testing
