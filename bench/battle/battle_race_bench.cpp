// One frame of a client in a four-runner battle race (two players, two bots, the pick-ups of a
// 1000 m race), headless: the game's own cost per frame, rooms traffic included, drawing not.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/game_runtime.h"
#include "backends/rooms/rooms_client.h"
#include "battle/bots/bot_spawner.h"
#include "battle/items/battle_items.h"
#include "battle/net/networked_objects.h"
#include "battle/protocol/battle_protocol.h"
#include "platform/prefs/preferences_store.h"
#include "profile/profile_keys.h"
#include "race_bench_kit.h"
#include "run/touch_control.h"
#include "scenes/run/battle_tuning.h"
#include "scenes/run/run_scene.h"
#include "server/rooms/rooms_server.h"

namespace {

using namespace tb;
// Game time advanced per frame call. It is fixed and does not depend on how long a frame really
// took.
constexpr float kFrame = 1.0f / 60.0f;

// One player's complete client: a runtime in its own data folder and the rooms client its world
// uses. The constructor returns with the connection merely asked for, so the caller has to run
// frames until isConnected() holds.
struct Game {
  Game(const std::filesystem::path& dir, std::uint16_t port, const std::string& name) {
    RuntimeConfig config;
    config.dataDir = dir;
    config.cacheDir = dir / "cache";
    runtime = std::make_unique<GameRuntime>(std::move(config));
    rooms::RoomsClientConfig rc;
    rc.port = port;
    // Built after the runtime, because it needs the world's main thread. The world receives a raw
    // pointer on the next line, while ownership stays here.
    client = std::make_unique<rooms::RoomsClient>(rc, runtime->world().mainThread());
    runtime->world().provide<RoomsService>(client.get());
    runtime->prefs()->setString(keys::username, name);
    runtime->prefs()->setInt(keys::firstRun, 1);
    runtime->world().scenes().add(90, "RunStage", scenes::buildRunStage);
    runtime->start(90);
    // Five lane markers at x = -4, -2, 0, 2 and 4.
    for (int lane = 0; lane < 5; ++lane)
      runtime->world().createObject(battle::laneMarkerName(lane)).transform().setPosition({-4.0f + 2.0f * lane, 0, 0});
    runtime->world().findByName(battle::kNetworkManager)->setActive(true);
    client->setNickName(name);
    client->connect("1.0");
  }
  ~Game() {
    // The runtime goes first because its world holds the raw pointer to the client. Left to the
    // default order, the members would be destroyed in reverse, client before runtime.
    runtime.reset();
    client.reset();
  }
  World& world() { return runtime->world(); }
  TouchControl& bear() { return *world().findWithTag("Player")->getComponent<TouchControl>(); }
  std::unique_ptr<GameRuntime> runtime;
  std::unique_ptr<rooms::RoomsClient> client;
};

void BM_BattleRaceClientFrame(benchmark::State& state) {
  const bench::TemporaryFolder folder("tb-battle-bench");
  if (!folder.made()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    const auto rooms = bench::startLoopbackRooms();
    rooms::RoomsServer& server = *rooms;
    Game a(folder / "a", server.port(), "Ann");
    Game b(folder / "b", server.port(), "Ben");
    // Steps both games, then sleeps briefly in real time so that the server can move messages
    // between them.
    auto frame = [&] {
      a.runtime->frame(kFrame);
      b.runtime->frame(kFrame);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    };
    // Runs at most 3000 frames and tests the condition before each one, then once more for the
    // result. A condition that already holds costs no frame.
    auto until = [&](const std::function<bool()>& done) {
      for (int i = 0; i < 3000 && !done(); ++i) frame();
      return done();
    };
    RoomOptions o;
    o.maxPlayers = 4;
    o.sharedPlayerKeys = {"Ready", "msg", "useBoom", "waitBoom"};
    // The steps depend on each other and stop at the first failure: Ben asks for the room by name
    // once Ann is inside it.
    if (!until([&] { return a.client->isConnected() && b.client->isConnected(); }) ||
        !a.client->createRoom("race", o) || !until([&] { return a.client->inRoom(); }) || !b.client->joinRoom("race") ||
        !until([&] { return b.client->inRoom(); })) {
      state.SkipWithError("no room");
      return;
    }
    for (Game* g : {&a, &b}) {
      NetworkedObjects::of(g->world())
          ->create(scenes::run::kAvatarTemplate, g->bear().transform().position(), identityRotation());
      g->bear().finnishKM = 1000.0f;
    }
    // Bots and pick-ups are spawned from Ann's world alone; Ben's spawner is told to read the bots
    // after hers has finished.
    BotSpawner::of(a.world())->SpawnBot(2);
    a.world().findByName(battle::kNetworkManager)->getComponent<BattleItems>()->spawnItem();
    BotSpawner& collected = *BotSpawner::of(b.world());
    if (!until([&] { return BotSpawner::of(a.world())->botCount() == 2 && !BotSpawner::of(a.world())->spawning(); })) {
      state.SkipWithError("no bots");
      return;
    }
    collected.waitReadBot();
    // Puts both bears straight into the running race, with no countdown to sit through.
    for (Game* g : {&a, &b}) {
      g->bear().setPhase(RunPhase::BattleRacing);
      g->bear().StartBattle = true;
      g->bear().startBattleTimer = -1.5f;
    }
    until([&] { return collected.botCount() == 2; });
    for (auto _ : state) {
      a.bear().speedContainer = 40.0f;  // Ann keeps running
      a.runtime->frame(kFrame);
      // Ben's frame keeps the other side of the race alive but is kept out of the measured time.
      state.PauseTiming();
      b.runtime->frame(kFrame);
      state.ResumeTiming();
    }
    // What the measured client had in play.
    state.counters["bots"] = static_cast<double>(a.world().findAllWithTag(battle::kBotTag).size());
    state.counters["pickups"] = static_cast<double>(a.world().findAllWithTag(battle::kItemTag).size());
    state.counters["avatars"] = static_cast<double>(a.world().findAllWithTag(battle::kRemoteTag).size());
    server.stop();
  }
}
// A fixed count makes runs comparable: 600 frames of 1/60 s are ten seconds of game time.
BENCHMARK(BM_BattleRaceClientFrame)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
