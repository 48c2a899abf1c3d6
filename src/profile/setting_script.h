#pragma once
// settingScript: the settings panel's toggles: coin sound, step sound, music and vibration, each
// showing and writing its per-user key (switching vibration on gives one short buzz), and the
// run controller that reads the touches itself instead of the two tap areas (a global choice).
#include <string_view>

#include "platform/core/component.h"

namespace tb {

class Toggle;

class settingScript : public Behaviour<settingScript> {
 public:
  static constexpr std::string_view kTypeName = "settingScript";

  Ref<Toggle> soundCoin, soundStep, music, vibration;
  Ref<Toggle> touchSteps;  // on: the run scene's bear carries the second run controller
  Ref<Toggle> ghosts;      // on: single runs race the ghost of the best run

  void awake() override;

 private:
  void bind(const Ref<Toggle>& toggle, std::string_view suffix);
  void bindRunController();
  void bindGhosts();
};

}  // namespace tb
