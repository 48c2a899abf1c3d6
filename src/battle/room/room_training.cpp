// The training race: the player against one or two bots over 1000 m for no stake, in a room of
// the player's own on the game's built-in rooms service, so it runs the same race rules as an
// online room. The trainee takes the first lane; the bots follow it.
#include "battle/bots/training_room.h"
#include "battle/protocol/battle_protocol.h"
#include "battle/room/room_controller.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

constexpr int kTrainingDistance = 1000;
constexpr int kTrainingSeats = 4;

}  // namespace

void RoomController::LoadBot() {
  TouchControl* tc = run();
  if (!tc) return;
  training = true;
  tc->offset.y = 5.0f;
  tc->offset.z = -9.5f;
  tc->BattleBet = 0;
  tc->finnishKM = static_cast<float>(kTrainingDistance);
  roomBet = 0;
  finnishKM = kTrainingDistance;
  widgets::setText(PrivateRoomName, "Training");
  tc->setPhase(RunPhase::BattleLobby);
  tc->IsInGame = true;
  tc->BattleMaxPlayer = kTrainingSeats;
  tc->StartRunning(battle::kStartLine);
  widgets::setText(world().findByName("FinnishKM"), std::to_string(kTrainingDistance) + " m");
  tc->EnemySpawnMinMax = {100000.0f, 100000.0f};
  tc->isMultiplayerMode = true;
  tc->ContinueGame();
  loadMap();

  seatBear(0);
  myActorNumber = 0;
  placeFinishMarkers(static_cast<float>(kTrainingDistance));
  widgets::show(questNitemPanel, false);
  widgets::show(NameText, false);
  widgets::setText(accountStatus, "Battle Rank");
  widgets::show(LobbyRoot, false);
  tc->isWaiting = false;

  if (GameObject* content = panelInMultiGame ? panelInMultiGame->find("PlayerList/Viewport/Content") : nullptr)
    for (const auto& row : content->children()) world().destroy(*row);
  addRow(profile().getString(keys::username), 1);
  widgets::show(PanelLoading, false);
  startRoutine(trainingRoutine());
}

Routine RoomController::trainingRoutine() {
  TrainingRoom* room = gameObject().getComponent<TrainingRoom>();
  if (!room) {
    log("training: no training room on this object");
    co_return;
  }
  room->open();
  co_await waitUntil([room] { return room->ready || room->failed; });
  if (room->failed) co_return;
  ledger().nextRace(profile());
  setOwnStartKeys();
}

}  // namespace tb
