/*
 * Connects four toggles to per-user settings stored as 1 or 0: awake binds each one, and from then
 * on its listener saves every change.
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

void settingScript::awake() {
  bind(soundCoin, suffix::soundCoinSetting);
  bind(soundStep, suffix::soundStepSetting);
  bind(music, suffix::musicSetting);
  bind(vibration, suffix::vibrationSetting);
}

void settingScript::bind(const Ref<Toggle>& toggle, std::string_view key) {
  Toggle* t = toggle.get();
  if (!t) return;
  // Set without notifying, so showing the stored value neither writes it back nor buzzes.
  t->setIsOnWithoutNotify(Profile::current(world()).userInt(key) == 1);
  const bool buzzes = key == suffix::vibrationSetting;
  // The listener owns a copy of the key and looks up the current profile at each change, so the
  // value goes to whoever is the user then.
  t->onValueChanged.addListener(boundTo(*this, [key = std::string(key), buzzes](settingScript& s, bool on) {
    Profile::current(s.world()).setUserInt(key, on ? 1 : 0);
    if (buzzes && on)
      if (auto* v = s.world().service<VibrationService>()) v->pop();
  }));
}

}  // namespace tb
