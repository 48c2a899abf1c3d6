// The two lobby controllers against a real rooms server on loopback, each game headless with its
// own data folder and rooms client: botSystemController waits in the lobby alone and meets the
// next player online in "Room 1", GameLobby keeps to the rooms of its own version, and the room's
// creator loads its scene through the service while a joiner loads nothing itself (or follows
// the master, with GameLobby's scene sync).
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
#include "battle/lobby/bot_system_controller.h"
#include "battle/lobby/game_lobby.h"
#include "battle/lobby/waiting_room.h"
#include "game/battle/net_battle_fixture.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/prefs/preferences_store.h"
#include "profile/profile_keys.h"
#include "scenes/lobby/lobby_scenes.h"
#include "server/rooms/rooms_server.h"

namespace tb::testing {
namespace {

constexpr int kHall = 95;  // a scene holding only the controller under test
constexpr const char* kHallName = "LobbyHall";

enum class Controller { Lobby, Bot };

struct LobbyGame {
  LobbyGame(const std::filesystem::path& dir, std::uint16_t port, Controller controller) {
    std::filesystem::create_directories(dir);
    RuntimeConfig config;
    config.headless = true;
    config.dataDir = dir;
    config.cacheDir = dir / "cache";
    config.settings.set("rooms.server", "127.0.0.1:" + std::to_string(port));
    runtime = std::make_unique<GameRuntime>(std::move(config));
    world().scenes().add(kHall, kHallName, [controller](World& w) {
      GameObject& o = w.createObject("LobbyController");
      if (controller == Controller::Lobby)
        o.addComponent<GameLobby>();
      else
        o.addComponent<botSystemController>();
    });
    runtime->start(kHall);
  }
  World& world() { return runtime->world(); }
  RoomsService& rooms() { return *runtime->headlessRooms()->client; }
  std::string scene() { return world().activeScene().name; }
  template <class T>
  T* controller() {
    GameObject* o = world().findByName("LobbyController");
    return o ? o->getComponent<T>() : nullptr;
  }

  std::unique_ptr<GameRuntime> runtime;
};

// The rooms server and the data folders of NetBattleFixture, with games of their own.
class LobbyControllers : public NetBattleFixture {
 protected:
  void TearDown() override {
    lobbyGames_.clear();
    NetBattleFixture::TearDown();
  }
  LobbyGame& addGame(Controller controller) {
    lobbyGames_.push_back(
        std::make_unique<LobbyGame>(root_ / std::to_string(lobbyGames_.size()), server_->port(), controller));
    return *lobbyGames_.back();
  }
  // Every game steps a frame; the server's lobby news goes out on its own clock (about once a
  // second), so the waits below are in real time.
  void frames(int n) {
    for (int i = 0; i < n; ++i) {
      for (auto& g : lobbyGames_) g->runtime->frame(kFrame);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
  }
  bool untilWall(const std::function<bool()>& done, double seconds = 10.0) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      frames(1);
    }
    return done();
  }
  void forWall(double seconds) {
    untilWall([] { return false; }, seconds);
  }

  std::vector<std::unique_ptr<LobbyGame>> lobbyGames_;
};

TEST_F(LobbyControllers, BotControllerWaitsAloneThenMeetsTheNextPlayerInRoom1) {
  LobbyGame& first = addGame(Controller::Bot);
  ASSERT_TRUE(untilWall([&] { return first.rooms().inLobby(); }));
  EXPECT_EQ(first.controller<botSystemController>()->gameVersion, "1.0");
  forWall(2.5);  // several room lists, one player online
  EXPECT_FALSE(first.rooms().inRoom());
  EXPECT_FALSE(first.controller<botSystemController>()->joiningRoom);
  EXPECT_EQ(first.scene(), kHallName);

  LobbyGame& second = addGame(Controller::Bot);
  ASSERT_TRUE(untilWall([&] { return first.rooms().inRoom() && second.rooms().inRoom(); }));
  EXPECT_EQ(first.rooms().currentRoom()->name, "Room 1");
  EXPECT_EQ(second.rooms().currentRoom()->name, "Room 1");
  EXPECT_EQ(first.rooms().currentRoom()->maxPlayers, 10);
  EXPECT_TRUE(first.rooms().currentRoom()->customProperties.empty());  // no race settings
  // The one that made the room loads "GameLevel"; the one that joined it stays where it was.
  LobbyGame& creator = first.rooms().isMasterClient() ? first : second;
  LobbyGame& joiner = &creator == &first ? second : first;
  ASSERT_TRUE(untilWall([&] { return creator.scene() == scenes::kGameLevelSceneName; }));
  forWall(1.0);
  EXPECT_EQ(joiner.scene(), kHallName);
  EXPECT_EQ(creator.rooms().nickName(), "Player 1");
  // The creator's waiting room stands both players.
  WaitingRoom* waiting = creator.world().findObjectOfType<WaitingRoom>(true);
  ASSERT_NE(waiting, nullptr);
  ASSERT_TRUE(untilWall([&] { return waiting->bearCount() == 2; }));
}

TEST_F(LobbyControllers, GameLobbyOn09NeverSeesTheRoomsOf10) {
  LobbyGame& botA = addGame(Controller::Bot);
  LobbyGame& botB = addGame(Controller::Bot);
  ASSERT_TRUE(untilWall([&] { return botA.rooms().inRoom() && botB.rooms().inRoom(); }));
  LobbyGame& lobby = addGame(Controller::Lobby);
  ASSERT_TRUE(untilWall([&] { return lobby.rooms().inLobby(); }));
  EXPECT_TRUE(lobby.rooms().automaticallySyncScene());
  forWall(2.5);
  GameLobby& gl = *lobby.controller<GameLobby>();
  EXPECT_TRUE(gl.createdRooms.empty());
  EXPECT_EQ(lobby.rooms().playersOnline(), 1);
  // Nor do they see its room.
  gl.CreateRoom();
  ASSERT_TRUE(untilWall([&] { return lobby.scene() == scenes::kLevelSceneName; }));
  forWall(2.0);
  EXPECT_EQ(botA.rooms().playersOnline(), 2);
  for (const RoomInfo& r : botA.rooms().roomList()) EXPECT_NE(r.name, lobby.rooms().currentRoom()->name);
}

TEST_F(LobbyControllers, GameLobbyJoinerFollowsTheMastersScene) {
  LobbyGame& master = addGame(Controller::Lobby);
  LobbyGame& guest = addGame(Controller::Lobby);
  ASSERT_TRUE(untilWall([&] { return master.rooms().inLobby() && guest.rooms().inLobby(); }));
  master.controller<GameLobby>()->CreateRoom();
  ASSERT_TRUE(untilWall([&] { return master.scene() == scenes::kLevelSceneName; }));
  GameLobby& g = *guest.controller<GameLobby>();
  ASSERT_TRUE(untilWall([&] { return !g.createdRooms.empty(); }));
  EXPECT_EQ(g.createdRooms[0].name, "Room 1");
  g.JoinRoom(0);
  // It loads nothing itself: the room's synced scene brings it to "level".
  ASSERT_TRUE(untilWall([&] { return guest.scene() == scenes::kLevelSceneName; }));
  for (LobbyGame* game : {&master, &guest}) {
    WaitingRoom* waiting = game->world().findObjectOfType<WaitingRoom>(true);
    ASSERT_NE(waiting, nullptr);
    EXPECT_TRUE(untilWall([&] { return waiting->bearCount() == 2; }));
  }
  // Leaving goes back to the menu and out of the room.
  master.world().findObjectOfType<WaitingRoom>(true)->Leave();
  ASSERT_TRUE(untilWall([&] { return !master.rooms().inRoom() && master.scene() == "MainMenu"; }));
}

// A create that the server refuses (the name is taken) and a random join with nothing open
// leave the controller free to try again.
TEST_F(LobbyControllers, FailedCreateAndRandomJoinClearJoining) {
  LobbyGame& first = addGame(Controller::Lobby);
  LobbyGame& second = addGame(Controller::Lobby);
  ASSERT_TRUE(untilWall([&] { return first.rooms().inLobby() && second.rooms().inLobby(); }));
  GameLobby& g = *second.controller<GameLobby>();
  EXPECT_FALSE(g.joinRandomRoom());
  EXPECT_FALSE(g.joiningRoom);
  first.controller<GameLobby>()->CreateRoom();
  ASSERT_TRUE(untilWall([&] { return first.rooms().inRoom(); }));
  g.CreateRoom();  // "Room 1" again
  EXPECT_TRUE(g.joiningRoom);
  ASSERT_TRUE(untilWall([&] { return !g.joiningRoom; }));
  EXPECT_FALSE(second.rooms().inRoom());
  EXPECT_EQ(second.scene(), kHallName);
  ASSERT_TRUE(untilWall([&] { return !g.createdRooms.empty(); }));
  EXPECT_TRUE(g.joinRandomRoom());
  ASSERT_TRUE(untilWall([&] { return second.scene() == scenes::kLevelSceneName; }));
}

// A scene name this build does not have leaves the client where it is.
TEST_F(LobbyControllers, AnUnknownSyncedSceneIsNotLoaded) {
  LobbyGame& game = addGame(Controller::Lobby);
  ASSERT_TRUE(untilWall([&] { return game.rooms().inLobby(); }));
  game.rooms().loadScene("NoSuchScene");
  frames(3);
  EXPECT_EQ(game.scene(), kHallName);
}

}  // namespace
}  // namespace tb::testing
