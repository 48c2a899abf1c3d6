/*
 * Puts the local player in a closed one-seat room by running the steps as one routine: connect if
 * needed, create a room unless already in one, then ask the spawner for bots. open clears both
 * flags before it starts the routine. Each way out of the routine sets either ready or failed, so
 * a caller can watch those two to learn the outcome.
 */
#include "battle/bots/training_room.h"

#include "battle/bots/bot_spawner.h"
#include "battle/protocol/battle_properties.h"
#include "battle/protocol/battle_protocol.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/rooms_service.h"

namespace tb {

void TrainingRoom::reflect(Reflector<TrainingRoom>& r) {
  r.field("ready", &TrainingRoom::ready)
      .field("failed", &TrainingRoom::failed)
      .field("roomName", &TrainingRoom::roomName)
      .op("open", &TrainingRoom::open);
}

void TrainingRoom::open() {
  ready = failed = false;
  startRoutine(hosting());
}

Routine TrainingRoom::hosting() {
  auto* rooms = world().service<RoomsService>();
  if (!rooms) {
    failed = true;
    co_return;
  }
  if (!rooms->isConnected()) rooms->connect(battle::kGameVersion);
  // Both waits below measure from this moment, so connecting and creating the room share one
  // limit: if connecting took 7 of the 10 seconds, 3 are left for the room.
  const double asked = time().time;
  co_await waitUntil([rooms, this, asked] {
    return rooms->isConnected() || rooms->state() == ClientState::Disconnected || time().time - asked > kConnectTimeout;
  });
  if (!rooms->isConnected()) {
    log("training: the rooms service is not reachable");
    failed = true;
    co_return;
  }
  if (!rooms->inRoom()) {
    RoomOptions options;
    options.isOpen = false;  // nobody joins a training race
    options.isVisible = false;
    options.maxPlayers = 1;
    options.customProperties = {{std::string(battle::room_key::bet), std::int64_t{0}},
                                {std::string(battle::room_key::fin), std::int64_t{1000}},
                                {std::string(battle::room_key::bot), std::int64_t{0}}};
    battle::addBattleKeys(options);
    roomName = "training " + std::to_string(random().range(100000, 1000000));
    rooms->createRoom(roomName, options);
    // A lost connection or the time limit also ends this wait, which is why inRoom is tested again
    // afterwards.
    co_await waitUntil([rooms, this, asked] {
      return rooms->inRoom() || !rooms->isConnected() || time().time - asked > kConnectTimeout;
    });
  }
  if (!rooms->inRoom()) {
    log("training: no room for the race");
    failed = true;
    co_return;
  }
  if (BotSpawner* spawner = BotSpawner::of(world())) spawner->spawnBot();
  ready = true;
}

}  // namespace tb
