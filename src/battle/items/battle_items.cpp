/*
 * Handles the battle's items from pick-up to hit. The master lays out the pick-ups in rows, and
 * UseItem turns a code into a bomb, traps, turbo or a shield for the local runner. A bomb is
 * reported through room player properties: throwBomb writes useBoom for the target's owner,
 * BoomHit writes waitBoom, and the owner's client polls both in takeBombs, acts when they agree
 * and clears them. Turbo and shield are routines that fetch the local runner again after each
 * wait, since it may be gone by then.
 */
#include "battle/items/battle_items.h"

#include <cstdio>
#include <limits>
#include <random>

#include "battle/items/boom_script.h"
#include "battle/items/item_effects.h"
#include "battle/lanes.h"
#include "battle/net/net_view.h"
#include "battle/net/networked_objects.h"
#include "battle/protocol/battle_protocol.h"
#include "platform/core/bound_callback.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/services/rooms_service.h"
#include "run/run_session.h"
#include "run/touch_control.h"
#include "run/widgets.h"

namespace tb {

namespace {

namespace tpl = battle::net_template;
namespace key = battle::player_key;

// Lane 0 to 4 of a row laid out in order c = 1; order c shifts it c - 1 lanes to the right.
constexpr std::string_view kRowOrder[BattleItems::kRowLanes] = {tpl::Shield, tpl::ForwardBomb, tpl::BehindBomb,
                                                                tpl::Turbo, tpl::BonusCoin};

// How far behind the bear a rival may be and still be bombed.
constexpr float kBombReachBehind = 5.0f;
constexpr float kItemHeight = 1.7f;
constexpr float kTrapHeight = 2.7f;
constexpr float kTrapAhead = 6.0f;
constexpr float kTurboSpeed = 150.0f;
constexpr float kTurboBraking = 40.0f;  // speed lost per second after the first second

// Strings and integers both come back as text, so bomb codes compare equal whichever way they were
// stored. A missing key or a value of another type gives nullopt.
std::optional<std::string> textOf(const Properties& props, std::string_view name) {
  auto it = props.find(name);
  if (it == props.end()) return std::nullopt;
  if (const auto* s = std::get_if<std::string>(&it->second)) return *s;
  if (const auto* i = std::get_if<std::int64_t>(&it->second)) return std::to_string(*i);
  return std::nullopt;
}

}  // namespace

void BattleItems::reflect(Reflector<BattleItems>& r) {
  r.field("timerShield", &BattleItems::timerShield)
      .field("shielded", &BattleItems::shielded)
      .op("spawnItem", &BattleItems::spawnItem)
      .op("UseItem", &BattleItems::UseItem)
      .op("BoomHit", &BattleItems::BoomHit)
      .op("doTurbo", &BattleItems::doTurbo)
      .op("useShiled", &BattleItems::useShiled);
}

TouchControl* BattleItems::local() const {
  const RunSession* session = RunSession::of(world());
  return session ? session->local() : nullptr;
}

// ---- Pick-ups ---------------------------------------------------------------------------------

void BattleItems::spawnItem() {
  auto* rooms = world().service<RoomsService>();
  NetworkedObjects* objects = NetworkedObjects::of(world());
  const TouchControl* tc = local();
  // Only the master goes on; otherwise each client would create its own set of networked pick-ups.
  if (!rooms || !rooms->isMasterClient() || !objects || !tc) return;
  const float distance = tc->finnishKM;
  if (distance <= kRowSpacing) return;
  for (GameObject* item : world().findAllWithTag(battle::kItemTag)) objects->remove(*item);

  // Each row draws its lane order from a generator seeded from the clock (or the run's forced
  // seed), so the pick-ups never disturb the game's own random draws.
  const std::uint32_t seed =
      world().random().forcedSeed().value_or(static_cast<std::uint32_t>(world().clock().ticks()));
  // The fraction is dropped: a distance of 3.5 spacings gives three rows, at z 0, 1 and 2
  // spacings.
  const int rows = static_cast<int>(distance / kRowSpacing);
  int previous = 0;
  for (int r = 0; r < rows; ++r) {
    // Seeding each row with seed + r makes the whole layout repeatable from one seed, so a forced
    // seed gives the same rows every time.
    std::mt19937 draw(seed + static_cast<std::uint32_t>(r));
    int c = std::uniform_int_distribution<int>(1, 5)(draw);
    // A repeat is drawn again below it; a repeated first order (nothing below) from above it,
    // so two rows in a row never share an order.
    if (c == previous)
      c = c > 1 ? std::uniform_int_distribution<int>(1, c - 1)(draw) : std::uniform_int_distribution<int>(2, 5)(draw);
    previous = c;
    for (int lane = 0; lane < kRowLanes; ++lane) {
      // With c = 3, lane 0 takes index (0 - 2 + 5) % 5 = 3, Turbo, and lane 2 takes index 0,
      // Shield. Adding kRowLanes keeps the left side from going negative, where % would give a
      // negative index.
      const std::string_view name = kRowOrder[(lane - (c - 1) + kRowLanes) % kRowLanes];
      const Vec3 at{battle::laneX(world(), lane, 0.0f), kItemHeight, kRowSpacing * static_cast<float>(r)};
      objects->create(name, at, identityRotation());
    }
  }
}

// ---- Using an item ----------------------------------------------------------------------------

void BattleItems::UseItem(int code) {
  TouchControl* tc = local();
  if (!tc) return;
  tc->PreventDie();
  switch (code) {
    case Bomb:
      tc->TalkComment("Use Bomb");
      if (showBanner)
        showBanner(battle::banner::useBoom(localNickName(world())));
      else
        log(battle::banner::useBoom(localNickName(world())));
      throwBomb(*tc);
      break;
    case Trap:
      tc->TalkComment("Use Trap");
      placeTraps(*tc);
      break;
    case Turbo:
      doTurbo();
      break;
    case Shield:
      tc->TalkComment("Use Shield");
      // Must be set before useShiled, because the countdown routine started there ends at once
      // when timerShield is 0. useShiled does not refill it by itself.
      timerShield = kShieldSeconds;
      useShiled();
      break;
    default:
      break;  // only the no-fall window
  }
}

// The player's own networked avatar carries the same tag as the rivals', so ownership of the view
// tells it apart. Null when there is none.
GameObject* BattleItems::ownAvatar() const {
  for (GameObject* o : world().findAllWithTag(battle::kRemoteTag))
    if (const NetView* view = NetView::of(*o); view && view->isMine) return o;
  return nullptr;
}

namespace {

// Squared distances order the same way as real ones, so no root is needed. On a tie the earlier
// candidate stays, and an empty list gives null.
GameObject* nearest(const std::vector<GameObject*>& candidates, const Vec3& from, const GameObject* skip) {
  GameObject* best = nullptr;
  float bestDistance = std::numeric_limits<float>::max();
  for (GameObject* o : candidates) {
    if (o == skip) continue;
    const Vec3 d = o->transform().position() - from;
    const float squared = glm::dot(d, d);
    if (squared < bestDistance) {
      bestDistance = squared;
      best = o;
    }
  }
  return best;
}

}  // namespace

// Measures from the player's own avatar, or from the local runner when there is no avatar, and
// skips that avatar so the player never targets himself.
GameObject* BattleItems::FindClosestEnemy() const {
  const GameObject* own = ownAvatar();
  const TouchControl* tc = local();
  const Vec3 from = own ? own->transform().position() : (tc ? tc->transform().position() : Vec3(0.0f));
  return nearest(world().findAllWithTag(battle::kRemoteTag), from, own);
}

GameObject* BattleItems::FindClosestBot() const {
  const GameObject* own = ownAvatar();
  const TouchControl* tc = local();
  const Vec3 from = own ? own->transform().position() : (tc ? tc->transform().position() : Vec3(0.0f));
  return nearest(world().findAllWithTag(battle::kBotTag), from, nullptr);
}

// Takes the nearest rival and the nearest bot, and of those two aims at the one further along the
// track: a rival at z 40 and a bot at z 55 means the bot. On exactly equal z neither is chosen and
// no bomb is launched.
void BattleItems::throwBomb(TouchControl& tc) {
  GameObject* enemy = FindClosestEnemy();
  GameObject* bot = FindClosestBot();
  GameObject* choice = nullptr;
  if (bot && !enemy)
    choice = bot;
  else if (enemy && !bot)
    choice = enemy;
  else if (enemy && bot && enemy->transform().position().z != bot->transform().position().z)
    choice = enemy->transform().position().z > bot->transform().position().z ? enemy : bot;
  if (!choice) return;
  const Vec3 bear = tc.transform().position();
  // With the bear at z 100, a target at 95 or less is out of reach, while one at 95.1 can still be
  // bombed.
  if (choice->transform().position().z <= bear.z - kBombReachBehind) return;

  const NetView* view = NetView::of(*choice);
  NetworkedObjects* objects = NetworkedObjects::of(world());
  auto* rooms = world().service<RoomsService>();
  if (!view || !objects || !rooms) return;
  // The target's view id serves as the bomb's code; useBoom and waitBoom must both carry it for
  // the hit to count.
  const int code = view->viewID;
  // A bot's owner is the master that made it.
  const std::string targetName = view->ownerNickName();
  const std::string ownerName = localNickName(world());
  const bool launched = objects->create(tpl::Boom, bear + Vec3(0.0f, 1.0f, 0.0f), tc.transform().rotation(),
                                        [target = choice->ref(), targetName, ownerName, code](GameObject& boom) {
                                          if (auto* b = boom.getComponent<boomScript>()) {
                                            b->ownerName = ownerName;
                                            b->boomCode = code;
                                            b->target = target;
                                            b->targetName = targetName;
                                          }
                                        });
  // The property is written only after a successful launch. Otherwise the target would hold a
  // useBoom for which no bomb ever lands.
  if (!launched) return;
  for (const RoomPlayer& p : rooms->playerList())
    if (p.nickName == targetName)
      rooms->setPlayerProperties(p.actorNumber, {{std::string(key::useBoom), std::to_string(code)}});
}

// Marks the bomb as landed. When the target's name is the local nickname, as with a bot this
// client owns, the value is "0", which takeBombs clears without a hit; otherwise it is the code
// that takeBombs compares with useBoom.
void BattleItems::BoomHit(const std::string& targetName, int boomCode) {
  auto* rooms = world().service<RoomsService>();
  if (!rooms) return;
  const std::string me = localNickName(world());
  for (const RoomPlayer& p : rooms->playerList())
    if (p.nickName == targetName)
      rooms->setPlayerProperties(p.actorNumber,
                                 {{std::string(key::waitBoom), targetName == me ? "0" : std::to_string(boomCode)}});
}

void BattleItems::placeTraps(TouchControl& tc) {
  NetworkedObjects* objects = NetworkedObjects::of(world());
  if (!objects) return;
  const Vec3 bear = tc.transform().position();
  for (int lane = 0; lane < kTrapLanes; ++lane) {
    const std::optional<float> x = battle::markerX(world(), lane);
    // Lanes without a marker get no trap, and neither does a lane whose marker has exactly the
    // bear's x. With the bear at z 50 the others get theirs at z 56.
    if (!x || *x == bear.x) continue;
    objects->create(tpl::Trap, {*x, kTrapHeight, bear.z + kTrapAhead}, identityRotation());
  }
}

// ---- Being hit --------------------------------------------------------------------------------

void BattleItems::update() {
  TouchControl* tc = local();
  // While the runner is waiting or still loading, the bomb keys are left untouched, so a hit is
  // taken up later and not dropped.
  if (tc && !tc->isWaiting && tc->isCompleteloading) takeBombs(*tc);
}

void BattleItems::takeBombs(TouchControl& tc) {
  auto* rooms = world().service<RoomsService>();
  const RoomPlayer* me = rooms ? rooms->localPlayer() : nullptr;
  if (!me) return;
  const std::optional<std::string> use = textOf(me->customProperties, key::useBoom);
  const std::optional<std::string> wait = textOf(me->customProperties, key::waitBoom);
  if (!use && !wait) {
    // Once both keys are gone the remembered code is dropped, so a later bomb with the same code,
    // which is the same view id, can hit again.
    handledBoom_.clear();
    return;
  }
  if (!use || !wait) return;  // launched, not arrived yet
  // Our own bomb on our own bot ("0"), or one already landed whose keys are on their way out.
  const bool own = *wait == "0";
  // With both keys at "1002" and handledBoom_ empty, the hit is taken and "1002" remembered. If
  // the keys are still present on the next frame, the match with handledBoom_ prevents a second
  // slip.
  if (!own && *use == *wait && *use != handledBoom_) {
    if (shielded) {
      tc.TalkComment("Block");
    } else {
      tc.kenabom();
      tc.slipTime += 1;
      tc.TalkComment("Bombed");
    }
  }
  if (own || *use == *wait) {
    handledBoom_ = *use;
    rooms->setPlayerProperties(
        me->actorNumber, {{std::string(key::waitBoom), PropertyValue{}}, {std::string(key::useBoom), PropertyValue{}}});
  }
}

// ---- Turbo and shield ---------------------------------------------------------------------------

void BattleItems::doTurbo() { startRoutine(turbo()); }

Routine BattleItems::turbo() {
  TouchControl* tc = local();
  if (!tc) co_return;
  tc->TalkComment("Use Turbo");
  tc->isTurbo = true;
  tc->SupersonicCounter = tc->SupersonicTriggerTime + 1.0f;  // the boost starts as soon as the bear runs
  tc->setTrigger("Break");
  tc->speedContainer = kTurboSpeed;
  co_await waitSeconds(1.0f);
  // From 150, at 40 a second, braking takes about 3.75 s if nothing else changes the speed.
  // Fetching the runner in the condition also ends the loop when it disappears.
  while ((tc = local()) && tc->speedContainer > 0.0f) {
    tc->setTrigger("Break");
    tc->speedContainer -= kTurboBraking * time().deltaTime;
    co_await nextFrame();
  }
  // The loop ends either at speed 0 or because the runner is gone; only the first case has
  // something to restore.
  if (!(tc = local())) co_return;
  tc->resetTrigger("Break");
  tc->isTurbo = false;
  tc->cannotDie();
}

void BattleItems::useShiled() {
  // A second shield starts over: its twenty seconds are not cut short by the first one's end.
  stopRoutine(shieldRoutine_);
  stopRoutine(countdownRoutine_);
  if (TouchControl* tc = local()) tc->cannotDie();
  countdownRoutine_ = startRoutine(proctimerShield());
  shieldRoutine_ = startRoutine(shield());
}

// This routine decides how long the protection lasts; proctimerShield only drives the displayed
// time. Both must therefore be stopped and started together, as useShiled does.
Routine BattleItems::shield() {
  TouchControl* tc = local();
  if (!tc) co_return;
  widgets::show(tc->gameObject().find("ShockWave"), true);
  tc->shielded = shielded = true;
  co_await waitSeconds(kShieldSeconds);
  // Cleared before the runner is looked up, so this component's flag ends on time even if the
  // runner no longer exists.
  shielded = false;
  if (!(tc = local())) co_return;
  tc->shielded = false;
  widgets::show(tc->gameObject().find("ShockWave"), false);
}

Routine BattleItems::proctimerShield() {
  while (timerShield > 0.0f) {
    timerShield -= time().deltaTime;
    if (TouchControl* tc = local()) {
      char text[16];
      // The last step usually takes the timer below 0, so the text is held at "0.00" and never
      // shows a negative time.
      std::snprintf(text, sizeof text, "%.2f", timerShield > 0.0f ? timerShield : 0.0f);
      widgets::setText(tc->gameObject().find("ShockWave/TextText"), text);
    }
    co_await nextFrame();
  }
}

}  // namespace tb
