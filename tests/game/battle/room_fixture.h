#pragma once
// Games that go through the room controller as players do: connect to the lobby, create or join
// a room from the list or by code, ready, race. Builds on the headless games of
// NetBattleFixture (a real rooms server on loopback, one data folder per game).
#include "battle/bots/bot_spawner.h"
#include "battle/protocol/battle_properties.h"
#include "battle/room/room_controller.h"
#include "game/battle/net_battle_fixture.h"
#include "platform/ui/slider.h"
#include "platform/ui/toggle.h"
#include "profile/profile.h"

namespace tb::testing {

class RoomFixture : public NetBattleFixture {
 protected:
  static constexpr std::chrono::duration<double> kServerPatience{20.0};

  static RoomController& room(BattleGame& g) {
    return *g.world().findByName(battle::kNetworkManager)->getComponent<RoomController>();
  }
  static Profile profileOf(BattleGame& g) { return Profile::current(g.runtime->prefs()); }
  static int coins(BattleGame& g) { return profileOf(g).userInt(suffix::coinAmount); }
  static void setCoins(BattleGame& g, int n) { profileOf(g).setUserInt(suffix::coinAmount, n); }
  static std::string ownKey(BattleGame& g, std::string_view key) {
    const RoomPlayer* me = g.rooms().localPlayer();
    return me ? battle::readText(me->customProperties, key).value_or("<none>") : "<not in a room>";
  }

  // A game whose player chose an online battle, in the lobby with its coins; `port` is where
  // it finds the rooms server (0: the fixture's own).
  BattleGame& player(const std::string& name, int coinsHeld, std::uint16_t port = 0) {
    games_.push_back(
        std::make_unique<BattleGame>(root_ / std::to_string(games_.size()), port ? port : server_->port(), name));
    BattleGame& g = *games_.back();
    setCoins(g, coinsHeld);
    room(g).isLoadLoby = true;
    room(g).StartPage();
    return g;
  }
  void inLobby(const std::vector<BattleGame*>& games) {
    ASSERT_TRUE(untilWall([&] {
      for (BattleGame* g : games)
        if (!g->rooms().inLobby() || !g->bear().isCompleteloading) return false;
      return true;
    }));
  }

  static void setSlider(const Ref<GameObject>& o, float v) { o->getComponent<Slider>()->setValue(v); }
  // The create panel as the player fills it: bet and distance in hundreds.
  void create(BattleGame& g, float bet, float distance, float bots = 0.0f, bool isPrivate = false) {
    RoomController& r = room(g);
    r.CreateRoomMenu();
    setSlider(r.roomCreatePageBetSlider, bet);
    setSlider(r.roomCreatePageDistancSlider, distance);
    setSlider(r.roomCreatePageBotSlider, bots);
    r.PrivateRoom->getComponent<Toggle>()->setIsOn(isPrivate);
    r.CreateRoom();
    ASSERT_TRUE(untilWall([&] { return g.rooms().inRoom() && g.bear().isBattleMode(); }));
  }
  // Frames until `done` holds; false only once `limit` seconds of game time and at least
  // kServerPatience of real time have passed. Everything these games wait for crosses the rooms
  // server, whose thread a loaded machine runs late while the frames go on.
  bool until(const std::function<bool()>& done, float limit = 10.0f) {
    const auto end = std::chrono::steady_clock::now() + kServerPatience;
    for (int frame = 0; frame < static_cast<int>(limit * 60.0f) || std::chrono::steady_clock::now() < end; ++frame) {
      if (done()) return true;
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return done();
  }
  // Frames until `done` holds or `wallSeconds` of real time passed: for what the server does
  // on its own clock (the lobby's room list goes out about once a second).
  bool untilWall(const std::function<bool()>& done, double wallSeconds = kServerPatience.count()) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(wallSeconds);
    while (std::chrono::steady_clock::now() < end) {
      if (done()) return true;
      frames(1);
      std::this_thread::sleep_for(std::chrono::milliseconds(2));
    }
    return done();
  }
  // Joins the listed room of that name from the lobby's list.
  void joinListed(BattleGame& g, const std::string& name) {
    RoomController& r = room(g);
    int index = -1;
    ASSERT_TRUE(untilWall([&] {
      for (std::size_t i = 0; i < r.createdRooms.size(); ++i)
        if (r.createdRooms[i].name == name) index = static_cast<int>(i);
      return index >= 0;
    }));
    const RoomInfo& info = r.createdRooms[static_cast<std::size_t>(index)];
    r.JoinRoom(index, battle::readInt(info.customProperties, "bet").value_or(0),
               battle::readInt(info.customProperties, "fin").value_or(0));
  }
  void inRoomTogether(const std::vector<BattleGame*>& games) {
    ASSERT_TRUE(untilWall([&] {
      for (BattleGame* g : games)
        if (!g->rooms().inRoom() || g->rooms().playerList().size() != games.size() || !g->bear().isBattleMode())
          return false;
      return true;
    }));
  }
  // Ann's room of `bet` hundred coins over 1000 m, the others joined from the list.
  void roomOf(const std::vector<BattleGame*>& games, float bet = 1.0f, float bots = 0.0f) {
    inLobby(games);
    create(*games[0], bet, 10.0f, bots);
    const std::string name = games[0]->rooms().currentRoom()->name;
    for (std::size_t i = 1; i < games.size(); ++i) joinListed(*games[i], name);
    inRoomTogether(games);
  }
  bool allInPhase(const std::vector<BattleGame*>& games, RunPhase phase) {
    return until([&] {
      for (BattleGame* g : games)
        if (g->bear().phase() != phase) return false;
      return true;
    });
  }
  // The bear runs to `metres` of the race.
  static void runTo(BattleGame& g, float metres) {
    Vec3 p = g.bear().transform().position();
    p.z = g.bear().startKm + metres;
    g.bear().transform().setPosition(p);
  }
};

}  // namespace tb::testing
