// The shop's detail panels: the one opened over the whole screen (an item, a skin, the cart's
// checkout, not enough coins) and the one shown in place over the list (an item tried on at a
// tap shows its details there).
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "scenes/common/ui_kit.h"
#include "scenes/custom/custom_parts.h"
#include "scenes/custom/custom_tuning.h"
#include "shop/item_shop.h"

namespace tb::scenes::custom {

namespace {

using ui::kDark;

const Vec2 kPanel{600.0f, 660.0f};
const Vec4 kCard{0.98f, 0.97f, 0.94f, 1.0f};

// The children both panels share, laid out on a card of `size`: title, icon, description, the
// price on its pill, and the back and buy buttons along the bottom.
void detailChildren(GameObject& card, Vec2 size) {
  const float mid = size.x * 0.5f;
  const float k = size.y / kPanel.y;  // a shorter card keeps the same order, closer together
  ui::label(card,
            {.name = "UiTitle", .at = {mid, -62 * k}, .size = {size.x - 120, 64}, .fontSize = 44, .colour = kDark});
  ui::image(card, {.name = "Image", .at = {mid, -190 * k}, .size = Vec2(150 * k), .sprite = "panel"});
  ui::label(card, {.name = "UiDescription",
                   .at = {mid, -318 * k},
                   .size = {size.x - 60, 90 * k},
                   .fontSize = 28,
                   .colour = {0.3f, 0.3f, 0.35f, 1}});
  ui::image(
      card,
      {.name = "backPrice", .at = {mid, -410 * k}, .size = {240, 66}, .sprite = "bar", .colour = {1, 0.9f, 0.6f, 1}});
  ui::image(card, {.name = "CoinIcon",
                   .at = {mid - 80, -410 * k},
                   .size = {46, 46},
                   .sprite = "coin",
                   .colour = {1, 0.8f, 0.2f, 1}});
  ui::label(card, {.name = "UiPrice",
                   .at = {mid + 20, -410 * k},
                   .size = {150, 56},
                   .fontSize = 38,
                   .colour = {0.55f, 0.35f, 0.1f, 1}});
  const float buttonsY = -size.y + 70;
  ui::button(card, {.name = "backIcon",
                    .caption = "[Back]",
                    .at = {mid - 140, buttonsY},
                    .size = {240, 96},
                    .colour = {0.85f, 0.86f, 0.9f, 1},
                    .fontSize = 34});
  ui::button(card, {.name = "buyIcon",
                    .caption = ItemShop::kBuyLabel,
                    .at = {mid + 140, buttonsY},
                    .size = {240, 96},
                    .colour = kRunColour,
                    .fontSize = 38});
  ui::button(card, {.name = "ButtonClose",
                    .caption = "X",
                    .at = {size.x - 42, -42},
                    .size = {64, 64},
                    .colour = {0.93f, 0.42f, 0.32f, 1},
                    .sprite = "circle",
                    .fontSize = 34});
}

}  // namespace

Ref<GameObject> detailPanelTemplate(World& world) {
  GameObject& t = world.createTemplate("DetailPanel");
  t.addComponent<RectTransform>().stretchToParent();
  // The dimmed screen behind the card swallows taps meant for the shop under it.
  ui::image(t,
            {.name = "Dim", .at = {360, -640}, .size = {2400, 2400}, .colour = {0, 0, 0, 0.55f}, .catchesTaps = true});
  GameObject& card = ui::panel(t, {.name = "Panel", .at = {360, -640}, .size = kPanel, .colour = kCard});
  detailChildren(card, kPanel);
  return t.ref();
}

GameObject& buildFixedDetailPanel(GameObject& canvas) {
  GameObject& panel = ui::panel(
      canvas, {.name = "ItemDetail", .at = {0, kListY}, .size = kListPanel, .anchor = {0.5f, 0}, .colour = kCard});
  detailChildren(panel, kListPanel);
  panel.setActive(false);
  return panel;
}

}  // namespace tb::scenes::custom
