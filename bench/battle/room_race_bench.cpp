// A four-runner race (two players, two bots) entered the way players enter it: through the room
// controller's lobby, create, join and ready, against a real rooms server on loopback. Measures
// one client's frame in the race (the room controller's every-frame work included), and the
// rooms traffic per client per second over five seconds of the race at 60 frames a second.
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <thread>

#include "app/game_runtime.h"
#include "app/rooms_hosting.h"
#include "battle/bots/bot_spawner.h"
#include "battle/protocol/battle_protocol.h"
#include "battle/room/room_controller.h"
#include "platform/prefs/preferences_store.h"
#include "platform/ui/slider.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "race_bench_kit.h"
#include "run/touch_control.h"
#include "scenes/run/run_scene.h"
#include "server/rooms/rooms_server.h"

namespace {

using namespace tb;
constexpr float kFrame = 1.0f / 60.0f;

struct Player {
  Player(const std::filesystem::path& dir, std::uint16_t port, const std::string& name) {
    RuntimeConfig config;
    config.headless = true;
    config.dataDir = dir;
    config.cacheDir = dir / "cache";
    config.settings.set("rooms.server", "127.0.0.1:" + std::to_string(port));
    runtime = std::make_unique<GameRuntime>(std::move(config));
    runtime->prefs()->setString(keys::username, name);
    runtime->prefs()->setInt(keys::firstRun, 1);
    runtime->world().scenes().add(90, "RunStage", scenes::buildRunStage);
    runtime->start(90);
    Profile::current(runtime->prefs()).setUserInt(suffix::coinAmount, 1000);
    runtime->world().findByName(battle::kNetworkManager)->setActive(true);
    room().isLoadLoby = true;
    room().StartPage();
  }
  World& world() { return runtime->world(); }
  TouchControl& bear() { return *world().findWithTag("Player")->getComponent<TouchControl>(); }
  RoomController& room() { return *world().findByName(battle::kNetworkManager)->getComponent<RoomController>(); }
  RoomsService& rooms() { return *runtime->headlessRooms()->client; }
  std::unique_ptr<GameRuntime> runtime;
};

void BM_RoomRaceClientFrame(benchmark::State& state) {
  const bench::TemporaryFolder folder("tb-room-bench");
  if (!folder.made()) {
    state.SkipWithError("no temporary folder");
    return;
  }
  {
    const auto rooms = bench::startLoopbackRooms();
    rooms::RoomsServer& server = *rooms;
    Player ann(folder / "a", server.port(), "Ann");
    Player ben(folder / "b", server.port(), "Ben");
    auto frame = [&] {
      ann.runtime->frame(kFrame);
      ben.runtime->frame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    };
    auto until = [&](const std::function<bool()>& done) {
      const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(20);
      while (!done() && std::chrono::steady_clock::now() < end) frame();
      return done();
    };
    if (!until([&] { return ann.rooms().inLobby() && ben.rooms().inLobby() && ann.bear().isCompleteloading; })) {
      state.SkipWithError("no lobby");
      return;
    }
    ann.room().CreateRoomMenu();
    ann.room().roomCreatePageBotSlider->getComponent<Slider>()->setValue(2.0f);
    ann.room().CreateRoom();
    const auto listed = [&] {
      for (std::size_t i = 0; i < ben.room().createdRooms.size(); ++i)
        if (ben.room().createdRooms[i].name == "Ann's rooms") return static_cast<int>(i);
      return -1;
    };
    if (!until([&] { return listed() >= 0 && BotSpawner::of(ann.world())->botCount() == 2; })) {
      state.SkipWithError("no room");
      return;
    }
    ben.room().JoinRoom(listed(), 100, 1000);
    if (!until([&] { return ben.bear().isBattleMode() && ben.bear().BattlePlayerCount == 4; })) {
      state.SkipWithError("not seated");
      return;
    }
    ann.room().BattleReady();
    ben.room().BattleReady();
    if (!until([&] { return ann.bear().isBattleStart() && ben.bear().isBattleStart(); })) {
      state.SkipWithError("no start");
      return;
    }
    // Off the line: the countdown is over, both bears run.
    for (Player* p : {&ann, &ben}) {
      p->bear().startBattleTimer = -1.5f;
      p->bear().StartBattle = true;
    }

    // The rooms traffic of five seconds of the race, at the frame rate.
    const rooms::RoomsServerStats before = server.stats();
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 300; ++i) {
      for (Player* p : {&ann, &ben}) p->bear().speedContainer = 30.0f;
      ann.runtime->frame(kFrame);
      ben.runtime->frame(kFrame);
      std::this_thread::sleep_until(start + std::chrono::duration<double>((i + 1) * kFrame));
    }
    const rooms::RoomsServerStats after = server.stats();
    const double wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

    // Frames at their real pace, so the race's traffic stays what it is in play (a faster loop
    // publishes a score per metre faster than the server lets one client send).
    const auto timed = std::chrono::steady_clock::now();
    int n = 0;
    for (auto _ : state) {
      ann.bear().speedContainer = 30.0f;
      ann.runtime->frame(kFrame);
      state.PauseTiming();
      ben.bear().speedContainer = 30.0f;
      ben.runtime->frame(kFrame);
      std::this_thread::sleep_until(timed + std::chrono::duration<double>(++n * kFrame));
      state.ResumeTiming();
    }
    state.counters["sent_per_client_s"] = static_cast<double>(after.messagesIn - before.messagesIn) / 2.0 / wall;
    state.counters["received_per_client_s"] = static_cast<double>(after.messagesOut - before.messagesOut) / 2.0 / wall;
    state.counters["bytes_per_client_s"] =
        static_cast<double>((after.bytesIn - before.bytesIn) + (after.bytesOut - before.bytesOut)) / 2.0 / wall;
    state.counters["runners"] = static_cast<double>(ann.bear().BattlePlayerCount);
    state.counters["racing"] = ann.bear().isBattleStart() ? 1.0 : 0.0;
    state.counters["players"] = static_cast<double>(ann.rooms().playerList().size());
    server.stop();
  }
}
BENCHMARK(BM_RoomRaceClientFrame)->Unit(benchmark::kMicrosecond)->Iterations(300);

}  // namespace
