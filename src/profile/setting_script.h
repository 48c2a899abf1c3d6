#pragma once
// settingScript: the settings panel's four toggles (coin sound, step sound, music, vibration),
// each showing and writing its per-user key; switching vibration on gives one short buzz.
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class Toggle;

class settingScript : public Behaviour<settingScript> {
 public:
  static constexpr std::string_view kTypeName = "settingScript";

  Ref<Toggle> soundCoin, soundStep, music, vibration;

  void awake() override;

 private:
  void bind(const Ref<Toggle>& toggle, std::string_view suffix);
};

}  // namespace tb
