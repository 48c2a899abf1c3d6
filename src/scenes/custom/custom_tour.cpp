// The tour of the customisation screen after the guided tutorial: a speech bubble under the top
// bar, its cling, and the reward panel its welcome gift opens on.
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "scenes/common/ui_kit.h"
#include "scenes/custom/custom_parts.h"
#include "scenes/rewards/reward_parts.h"
#include "shop/character_custom.h"
#include "tutorial/tutorial_script_on_customize.h"

namespace tb::scenes::custom {

void buildTour(World& world, GameObject& canvas, CharacterCustom& custom) {
  GameObject& tour = ui::element(canvas, {.name = "Tour", .at = {0, -200}, .size = {420, 110}, .anchor = {0.5f, 1}});
  tour.setActive(false);  // wakes wired
  GameObject& box =
      ui::panel(tour, {.name = "TourBox", .at = {210, -55}, .size = {420, 110}, .colour = {1, 1, 1, 0.95f}});
  ui::image(box, {.name = "Tail", .at = {210, -118}, .size = {40, 30}, .sprite = "bubble", .colour = {1, 1, 1, 0.95f}});
  ui::label(box, {.name = "Text", .at = {210, -55}, .size = {400, 100}, .fontSize = 30, .colour = ui::kDark});
  auto& source = tour.addComponent<AudioSource>();
  source.playOnAwake = false;
  auto& script = tour.addComponent<tutorialScriptOnCustomize>();
  script.cs = Ref<Component>(&custom);
  script.audioSource = Ref<AudioSource>(&source);
  script.panelReward = rewards::rewardPanelTemplate(world);
  script.cling = customClip("cling");
  tour.setActive(true);
}

}  // namespace tb::scenes::custom
