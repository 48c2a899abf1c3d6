/*
 * Lets the world's components reach the bear, the device effects, the coin counter and the hint
 * panels without holding links of their own. Each call looks up what it needs afresh, from the
 * world's RunSession, a service, a tag or a path, so no state is kept here. A lookup that fails
 * gives null, and the effects then do nothing. Paying coins and showing signs build on these
 * lookups together with setLabel and spawnFor, while the time formats need no world at all.
 */
#include "world/world_support.h"

#include <cmath>
#include <cstdio>

#include "platform/core/game_object.h"
#include "platform/core/world.h"
#include "platform/physics/collider.h"
#include "platform/render/text_label_3d.h"
#include "platform/services/camera_shake.h"
#include "platform/services/game_services.h"
#include "platform/services/vibration_service.h"
#include "platform/ui/image.h"
#include "platform/ui/text.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"
#include "run/hint_board.h"
#include "run/run_session.h"
#include "run/touch_control.h"
#include "world/coin_popup.h"

namespace tb::world_support {

TouchControl* findBear(const World& world) {
  const RunSession* session = RunSession::of(world);
  return session ? session->local() : nullptr;
}

RunController* findRunner(const World& world) {
  const RunSession* session = RunSession::of(world);
  return session ? session->localRunner() : nullptr;
}

GameObject* playerOf(Collider& collider) {
  const RunSession* session = RunSession::of(collider.world());
  return session ? session->localBearOf(collider) : nullptr;
}

GameObject* localBear(const World& world) {
  const RunSession* session = RunSession::of(world);
  return session ? session->localBear() : nullptr;
}

GameObject* mainCamera(const World& world) { return world.findWithTag("MainCamera", true); }

GameServices* signedInServices(const World& world) {
  GameServices* services = world.service<GameServices>();
  // A service that is present but not signed in counts as none, so callers need to test only one
  // pointer.
  return services && services->isAuthenticated() ? services : nullptr;
}

void vibrate(const World& world, int milliseconds) {
  if (auto* v = world.service<VibrationService>()) v->vibrate(milliseconds);
}

void vibrateDefault(const World& world) {
  if (auto* v = world.service<VibrationService>()) v->vibrateDefault();
}

void vibratePop(const World& world) {
  if (auto* v = world.service<VibrationService>()) v->pop();
}

void shakeCamera(const World& world, float duration, float magnitude) {
  if (auto* s = world.service<CameraShake>()) s->shake(duration, magnitude);
}

GameObject* spawnFor(World& world, const Ref<GameObject>& original, const Vec3& position, const Quat& rotation,
                     GameObject* parent, float lifetime) {
  GameObject* source = original.get();
  if (!source) return nullptr;
  GameObject& copy = world.instantiate(*source, position, rotation, parent);
  // The removal is scheduled at once, so a caller that keeps the returned pointer must not use it
  // once `lifetime` seconds have passed.
  if (lifetime > 0.0f) world.destroy(copy, lifetime);
  return &copy;
}

GameObject* showSignBeforeCamera(World& world, const Ref<GameObject>& sign, GameObject& bear, float lifetime) {
  const Vec3 bearPos = bear.transform().position();
  // Without a main camera the sign stands at the bear's own position.
  Vec3 at = bearPos;
  if (GameObject* camera = mainCamera(world)) {
    const Vec3 c = camera->transform().position();
    at = {bearPos.x, c.y - 2.5f, c.z + 13.0f};
  }
  return spawnFor(world, sign, at, bear.transform().rotation(), &bear, lifetime);
}

int payCoins(World& world, TouchControl& control, int amount, const std::string& popupText) {
  const Profile p = Profile::current(world);
  const int coins = p.addUserInt(suffix::coinAmount, amount);
  // The coins are already added to the profile here, so a missing counter or pop-up changes only
  // what is shown, not what is paid.
  setLabel(control.cointext.get(), std::to_string(coins));
  if (popupText.empty()) return coins;
  GameObject* popup = coinPopup(world);
  // A pop-up without a CoinPopup still gets its text, and a null one goes to setLabel, which
  // ignores it.
  if (CoinPopup* animated = popup ? popup->getComponent<CoinPopup>() : nullptr)
    animated->show(popupText);
  else
    setLabel(popup, popupText);
  return coins;
}

GameObject* canvas(const World& world) { return world.find("Canvas"); }

GameObject* coinPopup(const World& world) { return world.find("Canvas/flyCoin"); }

void setLabel(GameObject* object, const std::string& text) {
  if (!object) return;
  // The object's own components win over its children's, and a Text wins over a 3D label at either
  // level. Only one of them is written.
  if (Text* t = object->getComponent<Text>()) {
    t->text = text;
  } else if (TextLabel3D* label = object->getComponent<TextLabel3D>()) {
    label->text = text;
  } else if (Text* inner = object->getComponentInChildren<Text>(true)) {
    inner->text = text;
  } else if (TextLabel3D* innerLabel = object->getComponentInChildren<TextLabel3D>(true)) {
    innerLabel->text = text;
  }
}

// The links and strings are taken by value because the routine outlives the call by at least half
// a second. `world` and `shown` are not copied, so both must stay valid until it ends.
Routine showHint(World& world, Ref<GameObject> touchBlock, Ref<GameObject> panel, int number, std::string text,
                 std::string icon, Ref<GameObject>* shown) {
  HintBoard& board = HintBoard::of(world);
  if (board.holds(number)) co_return;  // already on screen or waiting
  co_await waitSeconds(0.5f);
  board.request(world, {number, panel, touchBlock, std::move(text), std::move(icon)});
  // When the panel is not open yet, `*shown` keeps its earlier value.
  if (GameObject* open = board.panelOf(number); open && shown) *shown = open->ref();
}

std::string formatTimeSpan(float seconds) {
  // Zero, negative and NaN seconds all become 0, and fractions are cut off. 93784 s is 1 day, 2 h,
  // 3 min and 4 s, which gives "1.02:03:04".
  const long total = seconds > 0.0f ? static_cast<long>(seconds) : 0;
  const long days = total / 86400;
  char buffer[48];
  if (days > 0)
    std::snprintf(buffer, sizeof buffer, "%ld.%02ld:%02ld:%02ld", days, (total / 3600) % 24, (total / 60) % 60,
                  total % 60);
  else
    std::snprintf(buffer, sizeof buffer, "%02ld:%02ld:%02ld", total / 3600, (total / 60) % 60, total % 60);
  return buffer;
}

// Only exactly 0 counts as no record: 0.4 s gives "00:00:00".
std::string recordLabel(float seconds) { return seconds == 0.0f ? "-" : formatTimeSpan(seconds); }

std::string formatRunTimer(float seconds) {
  const long total = seconds > 0.0f ? static_cast<long>(seconds) : 0;
  char buffer[48];
  // With no day part the hours run on: 90000 s gives "25:00:00", where formatTimeSpan gives
  // "1.01:00:00".
  std::snprintf(buffer, sizeof buffer, "%02ld:%02ld:%02ld", total / 3600, (total / 60) % 60, total % 60);
  return buffer;
}

// 129.01 gives 130, and exactly 130 stays 130.
int ceilMetres(float distance) { return static_cast<int>(std::ceil(distance)); }

int roundToInt(float value) { return static_cast<int>(std::lround(value)); }

GameObject& topmost(GameObject& object) {
  GameObject* o = &object;
  while (o->parent()) o = o->parent();
  return *o;
}

}  // namespace tb::world_support
