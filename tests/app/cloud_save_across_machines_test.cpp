// The cloud save from end to end: two games as a window would run them (the real HTTP
// game-services client, each with its own data folder, as on two machines) against one real
// game-services server on loopback. A player signs in on the first machine, where the guest's
// progress goes to the cloud; on the second machine, with a fresh data folder, the same player
// signs in and gets that progress; what is spent there comes back to the first machine, whose
// player chooses between its own copy and the cloud's.
#include <gtest/gtest.h>
#include <sodium.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <thread>

#include "app/game_runtime.h"
#include "backends/game_services/embedded_game_services.h"
#include "backends/game_services/http_game_services.h"
#include "platform/core/main_thread_queue.h"
#include "platform/prefs/preferences_store.h"
#include "profile/main_menu_script.h"
#include "profile/play_games_script.h"

namespace tb {
namespace {

using namespace std::chrono_literals;

constexpr const char* kPlayer = "Zoë";
constexpr const char* kPassword = "a long password";

class CloudSaveAcrossMachines : public ::testing::Test {
 protected:
  void SetUp() override {
    root_ = std::filesystem::temp_directory_path() / ("tb_cloud_machines_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root_);
    EmbeddedGameServicesOptions options;
    options.dataDir = root_ / "server";
    options.passwordCost = {crypto_pwhash_argon2id_OPSLIMIT_MIN, crypto_pwhash_argon2id_MEMLIMIT_MIN};
    server_ = std::make_unique<EmbeddedGameServices>(options);
    ASSERT_TRUE(server_->start());
    url_ = "http://127.0.0.1:" + std::to_string(server_->port());
  }
  void TearDown() override {
    server_.reset();
    std::filesystem::remove_all(root_);
  }

  std::filesystem::path machine(const char* name) const { return root_ / name; }

  // What the sign-in screen does on that machine: creates the account or signs in with it, and
  // keeps the sign-in in the machine's data folder for the game's client to find.
  void signInOn(const std::filesystem::path& dataDir, bool create) {
    MainThreadQueue queue;
    GameServicesClientConfig config;
    config.serverUrl = url_;
    config.dataDir = dataDir;
    HttpGameServices client(config, queue);
    std::optional<AccountResult> result;
    auto done = [&](const AccountResult& r) { result = r; };
    if (create)
      client.registerAccount(kPlayer, kPassword, done);
    else
      client.signIn(kPlayer, kPassword, done);
    pump(queue, [&] { return result.has_value(); });
    ASSERT_TRUE(result.has_value());
    ASSERT_EQ(result->status, ServiceStatus::Success);
  }

  // What the server holds for the player's save, read by a client of its own.
  std::string cloudRecord() {
    MainThreadQueue queue;
    GameServicesClientConfig config;
    config.serverUrl = url_;
    config.dataDir = machine("reader");
    HttpGameServices client(config, queue);
    std::optional<std::string> record;
    client.signIn(kPlayer, kPassword, [&](const AccountResult& r) {
      if (r.status != ServiceStatus::Success) {
        record = "<no sign-in>";
        return;
      }
      client.openSavedGame(PlayGamesScript::SAVE_NAME, {}, [&](ServiceStatus status, const SavedGame& saved) {
        if (status != ServiceStatus::Success) {
          record = "<not opened>";
          return;
        }
        client.readSavedGame(saved,
                             [&](ServiceStatus, const Bytes& data) { record = std::string(data.begin(), data.end()); });
      });
    });
    pump(queue, [&] { return record.has_value(); });
    return record.value_or("<no answer>");
  }

  // Two machines that opened the save before either wrote it, then both wrote: the server keeps
  // the first write and holds the second as unmerged, for the next open to resolve.
  void raceTwoWrites(const std::string& first, const std::string& second) {
    MainThreadQueue queue;
    std::unique_ptr<HttpGameServices> clients[2];
    SavedGame opened[2];
    for (int i = 0; i < 2; ++i) {
      GameServicesClientConfig config;
      config.serverUrl = url_;
      config.dataDir = machine(i == 0 ? "writer-a" : "writer-b");
      clients[i] = std::make_unique<HttpGameServices>(config, queue);
      std::optional<ServiceStatus> status;
      clients[i]->signIn(kPlayer, kPassword, [&, i](const AccountResult& r) {
        if (r.status != ServiceStatus::Success) {
          status = r.status;
          return;
        }
        clients[i]->openSavedGame(PlayGamesScript::SAVE_NAME, {}, [&, i](ServiceStatus s, const SavedGame& g) {
          opened[i] = g;
          status = s;
        });
      });
      pump(queue, [&] { return status.has_value(); });
      ASSERT_EQ(status, ServiceStatus::Success);
    }
    const std::string* texts[2] = {&first, &second};
    const ServiceStatus expected[2] = {ServiceStatus::Success, ServiceStatus::Conflict};
    for (int i = 0; i < 2; ++i) {
      std::optional<ServiceStatus> status;
      clients[i]->commitSavedGame(opened[i], Bytes(texts[i]->begin(), texts[i]->end()),
                                  [&](ServiceStatus s, const SavedGame&) { status = s; });
      pump(queue, [&] { return status.has_value(); });
      ASSERT_EQ(status, expected[i]) << "write " << i;
    }
  }

  static void pump(MainThreadQueue& queue, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (!done() && std::chrono::steady_clock::now() < until) {
      queue.drain();
      std::this_thread::sleep_for(2ms);
    }
  }

  // A game as the window runs it, talking to the server through its own client.
  // `before` sets up the machine's profile before the game starts.
  std::unique_ptr<GameRuntime> game(const std::filesystem::path& dataDir,
                                    const std::function<void(PreferencesStore&)>& before = {}) {
    RuntimeConfig config;
    config.headless = false;
    config.dataDir = dataDir;
    config.cacheDir = dataDir / "cache";
    config.settings.set("services.url", url_);
    config.settings.set("rooms.port", "0");
    auto runtime = std::make_unique<GameRuntime>(config);
    runtime->prefs()->setInt("tutor", 1);  // past the guided tutorial: on to the main menu
    if (before) before(*runtime->prefs());
    runtime->start();
    return runtime;
  }

  // Runs frames (with time for the server to answer) until `done` holds; false after 30 s.
  static bool runUntil(GameRuntime& game, const std::function<bool()>& done) {
    const auto until = std::chrono::steady_clock::now() + 30s;
    while (std::chrono::steady_clock::now() < until) {
      if (done()) return true;
      game.frame(1.0f / 60.0f);
      std::this_thread::sleep_for(1ms);
    }
    return done();
  }
  static void runFor(GameRuntime& game, float seconds) {
    for (float t = 0.0f; t < seconds; t += 1.0f / 60.0f) game.frame(1.0f / 60.0f);
  }

  static MainMenuScript* menu(GameRuntime& game) { return game.world().findObjectOfType<MainMenuScript>(); }
  static PlayGamesScript& glue(GameRuntime& game) { return *PlayGamesScript::Instance(&game.world()); }
  static PreferencesStore& prefs(GameRuntime& game) { return *game.prefs(); }
  static std::string user(const char* suffix) { return std::string(kPlayer) + suffix; }

  // The player presses LOGIN in the main menu and the game signs in with the stored sign-in.
  static void pressLogin(GameRuntime& game) {
    ASSERT_TRUE(runUntil(game, [&] { return menu(game) != nullptr; })) << "the main menu opens";
    runFor(game, 0.2f);
    menu(game)->LoginButton();
    ASSERT_TRUE(runUntil(game, [&] { return prefs(game).getString("username") == kPlayer; })) << "signed in";
  }

  std::filesystem::path root_;
  std::unique_ptr<EmbeddedGameServices> server_;
  std::string url_;
};

TEST_F(CloudSaveAcrossMachines, ProgressFollowsThePlayerToAnotherMachineAndBack) {
  const auto first = machine("first"), second = machine("second");
  signInOn(first, true);
  {
    auto a = game(first);
    ASSERT_TRUE(runUntil(*a, [&] { return menu(*a) != nullptr; }));
    runFor(*a, 0.2f);
    // What the player made as a guest, before signing in.
    const std::string guest = prefs(*a).getString("username");
    prefs(*a).setInt(guest + "_coinAmount", 1500);
    prefs(*a).setInt(guest + "_MultiScore", 77);
    prefs(*a).setInt(guest + "_Crown", 1);
    pressLogin(*a);
    // The account's cloud save is empty: the guest's progress moves to the account and goes up.
    ASSERT_TRUE(
        runUntil(*a, [&] { return glue(*a).isFirstLoadCloud && prefs(*a).getInt(user("_coinAmount")) == 1500; }));
    ASSERT_TRUE(runUntil(*a, [&] {
      return cloudRecord().find("#" + std::string(kPlayer) + "#77#") != std::string::npos;
    })) << cloudRecord();
  }

  // A fresh data folder: a guest of its own until the same player signs in there.
  signInOn(second, false);
  {
    auto b = game(second);
    pressLogin(*b);
    ASSERT_TRUE(runUntil(*b, [&] { return prefs(*b).getInt(user("_coinAmount")) == 1500; }))
        << "the first machine's coins arrive";
    EXPECT_TRUE(glue(*b).useCloud);
    EXPECT_EQ(prefs(*b).getInt(user("_MultiScore")), 77);
    EXPECT_EQ(prefs(*b).getInt(user("_Crown")), 1) << "owned items come along";
    // Coins spent here, saved as every purchase saves.
    prefs(*b).setInt(user("_coinAmount"), 300);
    glue(*b).SaveDataAll();
    ASSERT_TRUE(runUntil(*b, [&] {
      return cloudRecord().find("#" + std::string(kPlayer) + "#77#0#300#") != std::string::npos;
    })) << cloudRecord();
  }

  // Back on the first machine, which signs in by itself at start: its own copy and the cloud's
  // differ, so the player is asked which to keep, and keeps the cloud's.
  auto a = game(first);
  ASSERT_TRUE(runUntil(*a, [&] {
    MainMenuScript* m = menu(*a);
    return m && m->panelSyncCloud && m->panelSyncCloud->activeInHierarchy();
  })) << "the choice between the two copies";
  EXPECT_EQ(prefs(*a).getString("username"), kPlayer);
  EXPECT_EQ(prefs(*a).getInt(user("_coinAmount")), 1500) << "nothing is overwritten while the player chooses";
  menu(*a)->selectCloudSave();
  EXPECT_EQ(prefs(*a).getInt(user("_coinAmount")), 300);
  runFor(*a, 1.5f);
  EXPECT_EQ(prefs(*a).getInt(user("_coinAmount")), 300) << "and it stays";
}

// The player saved on two machines at once; the next start on a third resolves the conflict
// with the later record, which the game then plays with and the server keeps.
TEST_F(CloudSaveAcrossMachines, AConflictBetweenTwoMachinesIsResolvedForTheLaterRecord) {
  const auto third = machine("third");
  signInOn(third, true);
  const std::string older = "2024-01-01 10:00:00#" + std::string(kPlayer) + "#40#0#111#0#0#0#0#0#0#0#0#0#0#0#0#0#0#";
  const std::string later = "2025-06-01 10:00:00#" + std::string(kPlayer) + "#40#0#222#0#0#0#0#0#0#0#0#0#0#0#0#0#0#";
  raceTwoWrites(older, later);  // the later one lands second, held as unmerged

  // This machine signed in before, so the game signs in as it starts.
  auto c = game(third, [](PreferencesStore& p) { p.setInt("PlayGameLogged", 1); });
  ASSERT_TRUE(runUntil(*c, [&] { return prefs(*c).getInt(user("_coinAmount")) == 222; })) << cloudRecord();
  EXPECT_TRUE(glue(*c).useCloud);
  EXPECT_EQ(cloudRecord(), later) << "the server now keeps the later record, with nothing unmerged";
}

}  // namespace
}  // namespace tb
