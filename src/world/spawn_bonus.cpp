/*
 * Runs the coin bonus as a small state machine in update(), with spawnContainer as its slot. An
 * empty slot leads to place(), which sets the value and the show time; while that time runs, a
 * frame collects the bonus, lowers its value, or loses it at zero. collect() and lose() empty the
 * slot themselves, so another bonus can follow on the next update. A bonus whose time runs out is
 * removed without either effect, and its slot stays taken for the extra wait.
 */
#include "world/spawn_bonus.h"

#include <cmath>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "platform/fx/particle_system.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/touch_control.h"
#include "run/widgets.h"
#include "world/world_support.h"

namespace tb {

namespace ws = world_support;

namespace {

constexpr float kFromMetres = 130.0f;
constexpr float kBonusHeight = 1.45f;
constexpr float kDropPerSecond = 10.0f;
constexpr int kSupersonicPayment = 5;

}  // namespace

// slotTaken can be true while bonusCount is 0: during the extra wait the container still holds the
// reference to the removed bonus.
void SpawnBonus::reflect(Reflector<SpawnBonus>& r) {
  r.field("triggerDistance", &SpawnBonus::triggerDistance)
      .field("coin", &SpawnBonus::coin)
      .field("showDuration", &SpawnBonus::showDuration)
      .field("inidur", &SpawnBonus::inidur)
      .field("waitSpwan", &SpawnBonus::waitSpwan)
      .field("lastCoinUpdateDistance", &SpawnBonus::lastCoinUpdateDistance)
      .property("bonusCount", [](const SpawnBonus& s) { return s.bonus() ? 1 : 0; })
      .property("slotTaken", [](const SpawnBonus& s) { return !s.spawnContainer.empty(); })
      .reference("SpawnObject", &SpawnBonus::SpawnObject)
      .reference("getEffect", &SpawnBonus::getEffect)
      .reference("loseEffect", &SpawnBonus::loseEffect)
      .reference("loseEffectSound", &SpawnBonus::loseEffectSound)
      .reference("effectGetCoin", &SpawnBonus::effectGetCoin);
}

// A bound belongs to the next step: 499 gives 15, 500 gives 16 and 3500 gives 40. A 15 is used up
// after 1.5 s, within the default show time of 2 s, while a 45 still has 25 left when that time
// ends.
float SpawnBonus::startingValue(int metres) {
  if (metres < 500) return 15.0f;
  if (metres < 1000) return 16.0f;
  if (metres < 1500) return 20.0f;
  if (metres < 2000) return 25.0f;
  if (metres < 2500) return 30.0f;
  if (metres < 3500) return 35.0f;
  if (metres < 4500) return 40.0f;
  return 45.0f;
}

// Keeps the configured show time before update() counts showDuration down; place() restores it
// from here.
void SpawnBonus::awake() { inidur = showDuration; }

void SpawnBonus::start() {
  tc = Ref<TouchControl>(ws::findBear(world()));
  if (TouchControl* t = tc.get()) plyr = t->gameObject().ref();
}

GameObject* SpawnBonus::bonus() const {
  for (const Ref<GameObject>& b : spawnContainer)
    if (GameObject* live = b.live()) return live;
  return nullptr;
}

void SpawnBonus::update() {
  TouchControl* t = tc.get();
  // A battle also freezes a bonus that is already out: neither its time nor its value runs on.
  if (!t || t->isBattleStart() || t->distance < kFromMetres) return;
  if (spawnContainer.empty()) {
    place(*t);
    return;
  }
  if (showDuration > 0.0f) {
    GameObject* b = bonus();
    if (!b) return;
    const Vec3 bear = t->transform().position();
    const Vec3 at = b->transform().position();
    // Reached from 2 units before the bonus onwards, by a bear at most 0.5 below it: for a bonus
    // at 1.45, a y of 0.95 or more. The test comes before the drop, so the collected value is the
    // one last shown on the label.
    if (bear.z >= at.z - 2.0f && bear.z != lastCoinUpdateDistance && coin > 0.0f && bear.y >= at.y - 0.5f) {
      collect(*b, *t);
      return;
    }
    const float dt = time().deltaTime;
    showDuration -= dt;
    coin -= kDropPerSecond * dt;
    if (coin <= 0.0f) {
      lose(*b, *t);
      return;
    }
    ws::setLabel(sec.get(), std::to_string(static_cast<int>(std::ceil(coin))));
    return;
  }
  // Show time is up: the bonus goes, and the slot frees once the extra wait has run out.
  waitSpwan -= time().deltaTime;
  if (GameObject* b = bonus()) world().destroy(*b);
  if (waitSpwan <= 0.0f) spawnContainer.clear();
}

void SpawnBonus::place(TouchControl& t) {
  if (SpawnObject.empty()) return;
  const Ref<GameObject>& pick =
      SpawnObject[static_cast<std::size_t>(random().range(0, static_cast<int>(SpawnObject.size())))];
  if (!pick) return;
  const Vec3 bear = t.transform().position();
  GameObject& b = world().instantiate(*pick, {bear.x, kBonusHeight, bear.z + triggerDistance}, identityRotation());
  spawnContainer.push_back(b.ref());
  GameObject* label = b.find("Text");
  sec = label ? label->ref() : Ref<GameObject>();
  showDuration = inidur;
  coin = startingValue(ws::ceilMetres(t.distance));
  ws::setLabel(sec.get(), std::to_string(static_cast<int>(std::ceil(coin))));
}

void SpawnBonus::collect(GameObject& b, TouchControl& t) {
  // The rate is written to the template, so this must come before spawnFor() copies it. A coin of
  // 4.2 gives floor(2.1) = 2.
  if (GameObject* effect = getEffect.get())
    for (ParticleSystem* particles : effect->getComponentsInChildren<ParticleSystem>(true))
      particles->rateOverTime = coin < 5.0f ? std::floor(coin / 2.0f) : 5.0f;
  const int value = static_cast<int>(std::ceil(coin));
  startRoutine(flashValue(value));
  const Vec3 at = b.transform().position();
  ws::spawnFor(world(), getEffect, {at.x, at.y + 0.5f, at.z + 10.0f}, identityRotation(), nullptr, 2.0f);
  world().destroy(b);
  spawnContainer.clear();
  ws::vibratePop(world());
  ws::shakeCamera(world(), 0.1f, 0.1f);
  // Supersonic pays a flat 5 whatever is left; otherwise 12.3 pays 13.
  const int payment = t.Supersonic ? kSupersonicPayment : value;
  ws::payCoins(world(), t, payment, "+" + std::to_string(payment));
  lastCoinUpdateDistance = t.transform().position().z - 2.0f;
}

void SpawnBonus::lose(GameObject& b, TouchControl& t) {
  const Vec3 at = b.transform().position();
  // A loss farther away than 3 units makes no sound but still shows its effect.
  const bool near = glm::length(t.transform().position() - at) <= 3.0f;
  if (near && Profile::current(world()).userInt(suffix::soundCoinSetting) == 1 && loseEffectSound)
    if (AudioSource* source = t.audioSource.get()) source->playOneShot(loseEffectSound, 0.3f);
  ws::spawnFor(world(), loseEffect, at + Vec3(0.0f, 0.5f, 0.0f), identityRotation(), nullptr, 1.0f);
  world().destroy(b);
  spawnContainer.clear();
}

Routine SpawnBonus::flashValue(int value) {
  GameObject* label = effectGetCoin.get();
  if (!label) co_return;
  ws::setLabel(label, std::to_string(value));
  widgets::show(label, true);
  co_await waitSeconds(1.0f);
  // Looked up again, as the label may have been destroyed during the wait.
  widgets::show(effectGetCoin.get(), false);
}

}  // namespace tb
