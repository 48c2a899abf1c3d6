/*
 * Ties the settings toggles to stored preferences. Each binder first shows the stored value, then
 * registers a listener that writes later changes back through the current Profile. The value is
 * set without notifying and before the listener is added, so filling the panel neither writes a
 * preference nor buzzes. An empty toggle reference is skipped, so a panel may leave some out.
 */
#include "profile/setting_script.h"

#include <string>

#include "platform/core/bound_callback.h"
#include "platform/core/world.h"
#include "platform/services/vibration_service.h"
#include "platform/ui/toggle.h"
#include "profile/profile.h"
#include "profile/profile_keys.h"

namespace tb {

namespace {

// The values of keys::runController.
constexpr int kTapForm = 1;
constexpr int kTouchForm = 2;

}  // namespace

void settingScript::awake() {
  bind(soundCoin, suffix::soundCoinSetting);
  bind(soundStep, suffix::soundStepSetting);
  bind(music, suffix::musicSetting);
  bind(vibration, suffix::vibrationSetting);
  bindRunController();
  bindGhosts();
}

void settingScript::bindGhosts() {
  Toggle* t = ghosts.get();
  if (!t) return;
  // The key holds the opposite of what the toggle shows: 1 means no ghosts, and any other value, 0
  // included, shows the toggle on.
  t->setIsOnWithoutNotify(Profile::current(world()).getInt(keys::ghostsOff) != 1);
  t->onValueChanged.addListener(boundTo(*this, [](settingScript& s, bool on) {
    const Profile p = Profile::current(s.world());
    p.setInt(keys::ghostsOff, on ? 0 : 1);
    p.flush();
  }));
}

void settingScript::bindRunController() {
  Toggle* t = touchSteps.get();
  if (!t) return;
  t->setIsOnWithoutNotify(Profile::current(world()).getInt(keys::runController) == kTouchForm);
  t->onValueChanged.addListener(boundTo(*this, [](settingScript& s, bool on) {
    const Profile p = Profile::current(s.world());
    p.setInt(keys::runController, on ? kTouchForm : kTapForm);
    p.flush();
  }));
}

void settingScript::bind(const Ref<Toggle>& toggle, std::string_view key) {
  Toggle* t = toggle.get();
  if (!t) return;
  t->setIsOnWithoutNotify(Profile::current(world()).userInt(key) == 1);
  const bool buzzes = key == suffix::vibrationSetting;
  // The listener runs long after bind returns, so it captures its own string; the string_view
  // parameter might no longer point at live text by then.
  t->onValueChanged.addListener(boundTo(*this, [key = std::string(key), buzzes](settingScript& s, bool on) {
    Profile::current(s.world()).setUserInt(key, on ? 1 : 0);
    if (buzzes && on)
      if (auto* v = s.world().service<VibrationService>()) v->pop();
  }));
}

}  // namespace tb
