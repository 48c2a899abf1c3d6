// Players entering and leaving, a new master, the restart of the race in place, and the
// master's kick.
#include <algorithm>

#include "battle/bots/bot_spawner.h"
#include "battle/hud/battle_track.h"
#include "battle/items/battle_items.h"
#include "battle/protocol/battle_properties.h"
#include "battle/protocol/battle_protocol.h"
#include "battle/room/room_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "profile/profile.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

// How long a client waits for the old bots to go before it collects the new ones.
constexpr float kOldBotsTimeout = 5.0f;

}  // namespace

Routine RoomController::spawnEffectFor(float seconds) {
  if (!spawnEffect) co_return;
  const Vec3 at = spawnPoint ? spawnPoint->transform().position() : Vec3(0.0f);
  GameObject& effect = world().instantiate(*spawnEffect, at, identityRotation());
  effect.setActive(true);
  world().destroy(effect, seconds);
}

void RoomController::onPlayerEntered(const RoomPlayer& player) {
  if (!inCharge()) return;
  if (TouchControl* tc = run(); tc && tc->isWaiting) {
    tc->isWaiting = false;
    tc->setPhase(RunPhase::BattleLobby);
  }
  startRoutine(spawnEffectFor(kSpawnEffectSeconds));
  showTextMessage(battle::banner::joined(player.nickName), kBannerSeconds);
  rebuildPlayerList();
}

void RoomController::onPlayerLeft(const RoomPlayer& player) {
  if (!inCharge()) return;
  RoomsService* service = rooms();
  if (batleMode) {
    showTextMessage(battle::banner::left(player.nickName), kBannerSeconds);
    if (service && service->inRoom() && service->playerList().size() == 1) {
      collectPotWhenAlone();
      service->setRoomOpen(true);
      restartRace(true);
      showTextMessage(std::string(battle::banner::battleRestarted), kBannerSeconds);
    }
  }
  rebuildPlayerList();
}

// Everyone else left during the race: the pot of that race comes to this player, once. A race
// that is over was paid to its winner already, and nothing is owed for a race never started.
void RoomController::collectPotWhenAlone() {
  const TouchControl* tc = run();
  if (battlePrize <= 0 || !tc || !ledger().committed() || tc->phase() != RunPhase::BattleRacing) return;
  const int paid = ledger().payOut(profile(), battlePrize);
  battlePrize = 0;
  if (paid <= 0) return;
  showTextMessage(battle::banner::otherLeave(paid), kBannerSeconds);
  saveToCloud();
}

void RoomController::onMasterClientSwitched(const RoomPlayer& newMaster) {
  if (!inCharge()) return;
  RoomsService* service = rooms();
  if (!service || !service->inRoom()) return;
  for (const RoomPlayer& p : service->playerList())
    if (battle::holds(p.customProperties, battle::player_key::Ready, "1"))
      service->setPlayerProperties(p.actorNumber, {{std::string(battle::player_key::Ready), battle::text("0")}});
  showTextMessage(battle::banner::newMaster(newMaster.nickName), kBannerSeconds);
  service->setRoomOpen(true);
  restartRace(true);
  showTextMessage(std::string(battle::banner::battleRestarted), kBannerSeconds);
}

void RoomController::ReadyAgain() {
  const TouchControl* tc = run();
  if (!tc || !tc->isBattleAllDie()) return;
  restartRace(false);
}

void RoomController::restartRace(bool resetEveryone) {
  RoomsService* service = rooms();
  TouchControl* tc = run();
  if (!service || !service->inRoom() || !tc) return;
  // A stake held for a race that never started goes back; the pot of the last race is done.
  if (const int back = ledger().nextRace(profile()); back > 0) {
    showTextMessage(battle::banner::betReturned(back), kBannerSeconds);
    saveToCloud();
  }
  battlePrize = 0;
  sawOwnReady_ = false;

  const std::vector<RoomPlayer>& players = service->playerList();
  if (players.size() == 1) myActorNumber = 0;
  seatBear(myActorNumber);

  BotSpawner* bots = spawner();
  if (service->isMasterClient()) {
    // A new master seats as many bots as the room had, also when they left with the old one.
    const RoomState* room = service->currentRoom();
    const int listed = room ? battle::readInt(room->customProperties, battle::room_key::bot).value_or(0) : 0;
    const int count = std::max(bots ? bots->removeBots() : 0, listed);
    if (count > 0 && bots) bots->SpawnBot(count);
    if (BattleItems* items = gameObject().getComponent<BattleItems>()) items->spawnItem();
  } else if (bots) {
    std::vector<Ref<GameObject>> old = bots->ListBot;
    bots->ListBot.clear();
    startRoutine(collectBotsAfter(std::move(old)));
  }

  if (resetEveryone && service->isMasterClient())
    for (const RoomPlayer& p : players)
      if (!p.isLocal)
        service->setPlayerProperties(p.actorNumber, {{std::string(battle::player_key::Ready), battle::text("0")}});
  if (const RoomPlayer* me = service->localPlayer())
    service->setPlayerProperties(me->actorNumber, {{std::string(battle::player_key::Ready), battle::text("0")},
                                                   {std::string(battle::player_key::BattleScore), battle::text("0")},
                                                   {std::string(battle::player_key::BattleDie), battle::text("0")}});

  tc->slipTime = 0;
  tc->exeDie = 0;
  tc->setBool("Die", false);
  tc->isBattleDie = false;
  tc->setPhase(RunPhase::BattleLobby);
  tc->isBattleRestart = true;
  tc->finnishKM = static_cast<float>(finnishKM);
  widgets::setText(world().findByName("FinnishKM"), std::to_string(finnishKM) + " m");
  if (BattleTrack* track = world().findObjectOfType<BattleTrack>(true)) track->ResetTrack();
  tc->StartRunning(battle::kStartLine);
  loadMap();
  placeFinishMarkers(static_cast<float>(finnishKM));
  rebuildPlayerList();
}

// The old bots go on every client when the master removes them; only then are the new ones
// told apart from them.
Routine RoomController::collectBotsAfter(std::vector<Ref<GameObject>> old) {
  const double since = time().time;
  auto oldGone = [old, since, this] {
    for (const Ref<GameObject>& o : old)
      if (o.live()) return time().time - since > kOldBotsTimeout;
    return true;
  };
  co_await waitUntil(oldGone);
  const RoomsService* service = rooms();
  const RoomState* room = service ? service->currentRoom() : nullptr;
  const bool botsInRoom = room && battle::readInt(room->customProperties, battle::room_key::bot).value_or(0) > 0;
  if (BotSpawner* bots = spawner(); bots && (botsInRoom || !old.empty())) bots->waitReadBot();
}

void RoomController::kickPlayer(const std::string& nickName) {
  RoomsService* service = rooms();
  if (!service || !service->isMasterClient()) return;
  for (const RoomPlayer& p : service->playerList())
    if (p.nickName == nickName && !p.isLocal) {
      showTextMessage(battle::banner::kicked(nickName), kBannerSeconds);
      service->closeConnection(p.actorNumber);
      return;
    }
}

}  // namespace tb
