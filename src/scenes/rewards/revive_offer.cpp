// The revive offer: a watch-video button with a shrinking fill beside the end-of-run score,
// and a small close button that shows after a second.
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "rewards/revive_button.h"
#include "scenes/common/ui_kit.h"
#include "scenes/rewards/reward_parts.h"
#include "scenes/rewards/rewards_tuning.h"

namespace tb::scenes::rewards {

Ref<GameObject> reviveOfferTemplate(World& world) {
  GameObject& t = world.createTemplate("ReviveOffer");
  auto& rect = t.addComponent<RectTransform>();
  rect.anchorMin = rect.anchorMax = Vec2(1.0f, 0.5f);
  rect.anchoredPosition = {-90.0f, 0.0f};
  rect.sizeDelta = {150.0f, 150.0f};
  ui::image(t, {.name = "ImageBack",
                .at = {75.0f, -75.0f},
                .size = {150.0f, 150.0f},
                .sprite = "circle",
                .colour = {0.1f, 0.1f, 0.15f, 0.8f}});
  GameObject& fill = ui::image(t, {.name = "ImageFill",
                                   .at = {75.0f, -75.0f},
                                   .size = {150.0f, 150.0f},
                                   .sprite = "circle",
                                   .colour = {0.35f, 0.85f, 0.4f, 1.0f}});
  auto* fillImage = fill.getComponent<Image>();
  fillImage->fillMethod = Image::FillMethod::Radial360;
  fillImage->fillOrigin = 2;
  // The play mark and the caption sit one above the other: a caption laid over the mark lost
  // its first letter under the triangle's point.
  GameObject& button = ui::button(t, {.name = "Button",
                                      .at = {75.0f, -75.0f},
                                      .size = {120.0f, 120.0f},
                                      .onClick = {},
                                      .colour = {1.0f, 1.0f, 1.0f, 0.0f},
                                      .sprite = "circle"});
  ui::image(button,
            {.name = "Icon", .at = {60.0f, -40.0f}, .size = {56.0f, 56.0f}, .sprite = "play", .colour = ui::kButton});
  ui::label(button, {.name = "Text",
                     .text = "REVIVE",
                     .at = {60.0f, -88.0f},
                     .size = {120.0f, 34.0f},
                     .fontSize = 24,
                     .colour = ui::kDark});
  ui::image(t, {.name = "ImageBlock",
                .at = {75.0f, -75.0f},
                .size = {120.0f, 120.0f},
                .sprite = "lock",
                .colour = {1.0f, 1.0f, 1.0f, 0.9f}});
  ui::button(t, {.name = "CloseButton",
                 .caption = "X",
                 .at = {140.0f, -10.0f},
                 .size = {48.0f, 48.0f},
                 .onClick = {},
                 .colour = ui::kWhite,
                 .sprite = "circle",
                 .fontSize = 28});
  t.addComponent<reviveButton>().duration = kReviveOfferSeconds;
  return t.ref();
}

}  // namespace tb::scenes::rewards
