/*
 * Fills ListBot by one of two routes and reports changes through onBotsChanged. On the master,
 * spawning() requests bots one after another, lists each in the creation callback and then
 * publishes the race settings. On other clients, collecting() waits for tagged bot objects and
 * lists those. The routines look the session and services up again after their waits, since either
 * may have gone meanwhile.
 */
#include "battle/bots/bot_spawner.h"

#include <memory>

#include "battle/bots/bot_control.h"
#include "battle/lanes.h"
#include "battle/net/networked_objects.h"
#include "battle/protocol/battle_protocol.h"
#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/services/rooms_service.h"
#include "run/run_session.h"
#include "run/touch_control.h"

namespace tb {

namespace {

// Longest wait for the service to make a requested bot before the next one goes ahead.
constexpr float kCreateTimeout = 3.0f;

}  // namespace

void BotSpawner::reflect(Reflector<BotSpawner>& r) {
  r.field("botTemplate", &BotSpawner::botTemplate)
      .op("SpawnBot", &BotSpawner::SpawnBot)
      .op("spawnBot", &BotSpawner::spawnBot)
      .op("waitReadBot", &BotSpawner::waitReadBot)
      .op("removeBots", &BotSpawner::removeBots);
}

BotSpawner* BotSpawner::of(const World& world) { return world.findObjectOfType<BotSpawner>(); }

// Skips entries whose object is gone or has no BotControl, so the result, and botCount() with it,
// can be smaller than ListBot.
std::vector<BotControl*> BotSpawner::bots() const {
  std::vector<BotControl*> out;
  for (const Ref<GameObject>& o : ListBot)
    if (GameObject* g = o.live())
      if (auto* b = g->getComponent<BotControl>()) out.push_back(b);
  return out;
}

void BotSpawner::changed() {
  if (onBotsChanged) onBotsChanged();
}

void BotSpawner::SpawnBot(int count) {
  if (count <= 0) return;  // the room keeps its settings as they are
  startRoutine(spawning(count));
}

void BotSpawner::spawnBot() { SpawnBot(random().range(1, 3)); }

Routine BotSpawner::spawning(int count) {
  spawning_ = true;
  for (int i = 0; i < count; ++i) {
    co_await waitSeconds(1.0f);
    auto* rooms = world().service<RoomsService>();
    NetworkedObjects* objects = NetworkedObjects::of(world());
    const RunSession* session = RunSession::of(world());
    const GameObject* bear = session ? session->localBear() : nullptr;
    const RoomState* room = rooms ? rooms->currentRoom() : nullptr;
    // Leaves the loop but not the routine: the settings below are still published if possible,
    // with the bots made so far, and spawning_ is cleared.
    if (!objects || !bear || !room) break;
    // Lanes count on from the players: with two in the room, the first bots take lane indexes 2
    // and 3.
    const Vec3 at{battle::laneX(world(), i + room->playerCount, bear->transform().position().x),
                  bear->transform().position().y, bear->transform().position().z};
    // Shared with the creation callback, which may run after this loop has stopped waiting; a
    // plain local could be gone by then.
    auto made = std::make_shared<bool>(false);
    const bool asked =
        objects->create(botTemplate, at, identityRotation(), boundTo(*this, [made](BotSpawner& self, GameObject& bot) {
                          self.ListBot.push_back(bot.ref());
                          *made = true;
                        }));
    if (!asked) break;
    const double askedAt = time().time;
    // A named condition: g++ 12 destroys lambda temporaries of a co_await expression twice,
    // which freed `made` under its owner.
    auto createdOrTimedOut = [this, made, askedAt] { return *made || time().time - askedAt > kCreateTimeout; };
    co_await waitUntil(createdOrTimedOut);
    co_await waitSeconds(0.1f);  // the new bot has named itself by then
    if (*made) changed();
  }
  auto* rooms = world().service<RoomsService>();
  const RunSession* session = RunSession::of(world());
  TouchControl* local = session ? session->local() : nullptr;
  if (rooms && rooms->inRoom() && local) {
    // The bot count is what is listed and alive, not what was asked for: if three were requested
    // and one never came, 2 is published. `fin` drops any fraction of finnishKM.
    rooms->setRoomProperties({{std::string(battle::room_key::bet), std::int64_t{local->BattleBet}},
                              {std::string(battle::room_key::fin), std::int64_t{static_cast<int>(local->finnishKM)}},
                              {std::string(battle::room_key::bot), std::int64_t{botCount()}}});
    // Set only after the settings have been handed to the service.
    local->isBattleAllInStartPoint = true;
  }
  spawning_ = false;
}

void BotSpawner::waitReadBot() { startRoutine(collecting()); }

Routine BotSpawner::collecting() {
  std::vector<GameObject*> found;
  while ((found = world().findAllWithTag(battle::kBotTag)).empty()) co_await nextFrame();
  // Fills the list only when it holds no live bot, so a second call doesn't add the same bots
  // twice. Stale entries are cleared first, and the raw pointers become Refs before the next wait,
  // during which an object could go.
  if (bots().empty()) {
    ListBot.clear();
    for (GameObject* o : found) ListBot.push_back(o->ref());
  }
  co_await waitSeconds(0.2f);
  changed();
}

int BotSpawner::removeBots() {
  auto* rooms = world().service<RoomsService>();
  NetworkedObjects* objects = NetworkedObjects::of(world());
  int removed = 0;
  for (const Ref<GameObject>& o : ListBot)
    if (GameObject* g = o.live()) {
      // Only the master asks for the removal; any other client just counts and forgets its bots.
      // The emptied list lets a later waitReadBot() collect the next set.
      if (objects && rooms && rooms->isMasterClient()) objects->remove(*g);
      ++removed;
    }
  ListBot.clear();
  return removed;
}

}  // namespace tb
