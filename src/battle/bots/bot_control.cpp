/*
 * Drives a bot by letting timed routines and update() share the same fields. The routines set the
 * speed and the trap, bomb and pose flags; update() moves the bear by that speed, balances its
 * energy, picks the gait and passes the flags to the replay. BotRun(), started in awake(), gives
 * the bot its first running speed, and update() makes no boost, gait or energy-spending decisions
 * while the speed is 0.
 */
#include "battle/bots/bot_control.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "platform/render/text_label_3d.h"
#include "run/run_session.h"
#include "run/touch_control.h"

namespace tb {

void BotControl::reflect(Reflector<BotControl>& r) {
  r.field("BotName", &BotControl::BotName)
      .field("skin", &BotControl::skin)
      .field("score", &BotControl::score)
      .field("speedContainer", &BotControl::speedContainer)
      .field("totalEnergy", &BotControl::totalEnergy)
      .field("isiEnergyTime", &BotControl::isiEnergyTime)
      .field("istrap", &BotControl::istrap)
      .field("isbomb", &BotControl::isbomb)
      .field("isReady", &BotControl::isReady)
      .field("run", &BotControl::run)
      .field("tired", &BotControl::tired)
      .field("sit", &BotControl::sit)
      .field("ready", &BotControl::ready)
      .field("diePos", &BotControl::diePos)
      .field("getUp", &BotControl::getUp)
      .op("IsBombed", &BotControl::IsBombed)
      .op("Istraped", &BotControl::Istraped);
}

TouchControl* BotControl::local() const {
  const RunSession* session = RunSession::of(world());
  return session ? session->local() : nullptr;
}

void BotControl::awake() {
  replay_.bind(gameObject());
  if (!MaterialSkin.empty()) {
    // The random range leaves out its upper end, so this is always a valid index.
    skin = random().range(0, static_cast<int>(MaterialSkin.size()));
    if (auto* body = gameObject().getComponentInChildren<MeshRenderer>(true))
      body->material = MaterialSkin[static_cast<std::size_t>(skin)];
  }
  BotName = "Bot" + std::to_string(random().range(100, 999));
  if (GameObject* label = gameObject().find("PlayerName"))
    if (auto* text = label->getComponent<TextLabel3D>()) text->text = BotName;
  if (RunSession* session = RunSession::of(world())) session->join(gameObject());
  startRoutine(BotRun());
}

void BotControl::onDestroy() {
  if (RunSession* session = RunSession::of(world())) session->leave(gameObject());
}

Routine BotControl::BotRun() {
  co_await waitSeconds(1.0f);
  isReady = true;
  ready = 1;
  co_await waitUntil([this] {
    const TouchControl* t = local();
    return t && t->isBattleStart();
  });
  // The random delay spreads the bots' starts. The ready pose ends 0.1 s before the speed is set,
  // so the bear leaves the pose before it runs.
  co_await waitSeconds(random().range(3.8f, 4.2f));
  ready = 0;
  co_await waitSeconds(0.1f);
  speedContainer = static_cast<float>(random().range(30, 50));
}

// Holds a speed of 45 to 49 for 4 to 9 seconds. isAddSpeed stays set that long and keeps update()
// from starting another boost or a slow-down.
Routine BotControl::addSpeed() {
  isAddSpeed = true;
  speedContainer = static_cast<float>(random().range(45, 50));
  co_await waitSeconds(static_cast<float>(random().range(4, 10)));
  isAddSpeed = false;
}

Routine BotControl::lowSpeed() {
  isLowSpeed = true;
  speedContainer = static_cast<float>(random().range(30, 40));
  co_await waitSeconds(static_cast<float>(random().range(4, 10)));
  isLowSpeed = false;
}

void BotControl::Istraped() { startRoutine(trapped()); }

Routine BotControl::trapped() {
  istrap = true;
  co_await waitSeconds(2.0f);
  istrap = false;
}

void BotControl::IsBombed() { startRoutine(bombed()); }

Routine BotControl::bombed() {
  // isbomb stays set until the last pause is over, so update() holds the bear in place through the
  // whole fall and rise: 0.3 + 7 × 0.2 + 0.3 + 3 × 0.2 + 0.3 = 2.9 s.
  isbomb = true;
  diePos = 1;
  co_await waitSeconds(0.3f);
  diePos = 0;
  // Getting up: the pose flickers, with two pauses standing.
  for (float g : {1, 0, 1, 0, 1, 0, 1}) {
    getUp = g;
    co_await waitSeconds(0.2f);
  }
  getUp = 0;
  co_await waitSeconds(0.3f);
  for (float g : {1, 0, 1}) {
    getUp = g;
    co_await waitSeconds(0.2f);
  }
  getUp = 0;
  co_await waitSeconds(0.3f);
  isbomb = false;
}

void BotControl::stepFeet(float dt) {
  // The left foot holds until timerStep1 passes 0.2 s, then the right until timerStep2 does, and
  // both start over. At 0.1 s a frame that is three frames for each foot.
  if (timerStep1 <= 0.2f) {
    timerStep1 += dt;
    left = 1;
    right = 0;
  } else {
    right = 1;
    left = 0;
    timerStep2 += dt;
    if (timerStep2 > 0.2f) timerStep1 = timerStep2 = 0.0f;
  }
}

void BotControl::update() {
  const float dt = time().deltaTime;
  const TouchControl* t = local();
  score = static_cast<int>(std::ceil(transform().position().z - (t ? t->startKm : 0.0f)));
  // Speed 40 moves 18 m per second. A trap or bomb stops the movement but leaves speedContainer
  // alone, so the bear needs no new start afterwards.
  if (!istrap && !isbomb) transform().translate({0.0f, 0.0f, speedContainer * kMetresPerSpeed * dt});
  // Refills only below 100, and faster at low speed. At speed 39 it gains about 11.6 a second
  // while the drain below takes 15.6, so a running bot still tires; at speed 1 it gains 22 against
  // 0.4.
  if (totalEnergy < 100.0f && die == 0) totalEnergy += dt * 22.0f * (1.0f / (speedContainer + 1.0f) + 0.5f);

  if (speedContainer > 0.0f) {
    // The rolls are made per frame, 1 in 5 for a boost and 1 in 10 for a slow-down. Exactly 40
    // qualifies for neither.
    if (random().range(0, 5) == 0 && !isAddSpeed && !isLowSpeed && speedContainer < 40.0f) startRoutine(addSpeed());
    if (random().range(0, 10) == 0 && !isAddSpeed && speedContainer > 40.0f && !isLowSpeed) startRoutine(lowSpeed());
    if (speedContainer > 40.0f) {
      run = 1;
    } else {
      run = 0;
      stepFeet(dt);
    }
    if (totalEnergy < 0.0f) {
      tired = 1;
      speedContainer = 1.0f;
      totalEnergy = 0.0f;
    } else {
      totalEnergy -= dt * speedContainer * 0.4f;
    }
  }

  // Tiredness lasts until isiEnergyTime runs out, 3 s by default; then the bot gets a new speed of
  // 20 to 39 and the countdown is refilled.
  if (tired == 1) {
    isiEnergyTime -= dt;
    if (isiEnergyTime < 0.0f) {
      tired = 0;
      speedContainer = static_cast<float>(random().range(20, 40));
      isiEnergyTime = 3.0f;
    }
  }
  replay_.apply(flags(), dt, {5.0f, 10.0f});
}

}  // namespace tb
