// The tour of the customisation screen after the guided tutorial: a speech bubble in the top
// bar, its cling, and the reward panel its welcome gift opens on.
#include "platform/core/world.h"
#include "platform/fx/audio_source.h"
#include "scenes/common/ui_kit.h"
#include "scenes/custom/custom_parts.h"
#include "scenes/custom/custom_tuning.h"
#include "scenes/rewards/reward_parts.h"
#include "shop/character_custom.h"
#include "tutorial/tutorial_script_on_customize.h"

namespace tb::scenes::custom {

void buildTour(World& world, GameObject& canvas, CharacterCustom& custom) {
  // In the top bar between the back button and the coins, which its first words are about: lower
  // down, over the stage, it covered the bear's head.
  const Vec2 size{300, 100};
  GameObject& tour = ui::element(canvas, {.name = "Tour", .at = {-76, kTopBarY}, .size = size, .anchor = {0.5f, 1}});
  tour.setActive(false);  // wakes wired
  const Vec2 mid = size * Vec2(0.5f, -0.5f);
  GameObject& box = ui::panel(tour, {.name = "TourBox", .at = mid, .size = size, .colour = {1, 1, 1, 0.95f}});
  ui::image(box, {.name = "Tail",
                  .at = {size.x - 40, -size.y - 8},
                  .size = {32, 24},
                  .sprite = "bubble",
                  .colour = {1, 1, 1, 0.95f}});
  ui::label(box, {.name = "Text", .at = mid, .size = size - Vec2(16, 8), .fontSize = 24, .colour = ui::kDark});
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
