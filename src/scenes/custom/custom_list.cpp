// The list of the selected kind: entries on cards, two rows of three per page, a header with
// the slot's name between its arrows and the cart button, and a page dot per page.
#include "platform/core/bound_callback.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "scenes/common/ui_kit.h"
#include "scenes/custom/custom_parts.h"
#include "scenes/custom/custom_tuning.h"
#include "shop/character_custom.h"
#include "shop/item_propertise.h"
#include "shop/item_shop.h"
#include "shop/item_shop_container.h"

namespace tb::scenes::custom {

namespace {

using ui::kDark;

const Vec4 kPriceColour{0.55f, 0.35f, 0.1f, 1};

// One entry: a card (its button) with the icon, name and price; the item's properties fill it
// in, and the shop behaviour on the icon answers the card's taps.
GameObject& entryTemplate(World& world, const Ref<GameObject>& panelTemplate, const Ref<GameObject>& fixedPanel) {
  GameObject& t = world.createTemplate("ItemEntry");
  auto& rect = t.addComponent<RectTransform>();
  rect.sizeDelta = kCell - Vec2(14.0f);
  auto& card = t.addComponent<Image>();
  card.sprite = "panel";
  card.color = {1, 1, 1, 0.96f};
  t.addComponent<Button>();
  const Vec2 size = rect.sizeDelta;
  const float mid = size.x * 0.5f;
  GameObject& icon = ui::image(t, {.name = "Image", .at = {mid, -58}, .size = {88, 88}, .sprite = "panel"});
  GameObject& name =
      ui::label(t, {.name = "ItemName", .at = {mid, -118}, .size = {size.x - 12, 32}, .fontSize = 25, .colour = kDark});
  // The price on its pill ("Price"), which turns grey once the item is owned.
  GameObject& priceBack = ui::image(
      t, {.name = "Price", .at = {mid, -147}, .size = {150, 34}, .sprite = "bar", .colour = {1, 0.93f, 0.7f, 1}});
  ui::image(priceBack,
            {.name = "CoinIcon", .at = {18, -17}, .size = {24, 24}, .sprite = "coin", .colour = {1, 0.8f, 0.2f, 1}});
  GameObject& price = ui::label(
      priceBack, {.name = "Text", .at = {84, -17}, .size = {110, 30}, .fontSize = 23, .colour = kPriceColour});
  // A worn hat or bag carries a tick in the corner.
  GameObject& bought = ui::image(t, {.name = "BuyedIcon",
                                     .at = {size.x - 26, -26},
                                     .size = {34, 34},
                                     .sprite = "circle",
                                     .colour = {0.36f, 0.78f, 0.36f, 1}});
  ui::label(bought, {.name = "Tick", .text = "ON", .at = {17, -17}, .size = {34, 30}, .fontSize = 15});
  bought.setActive(false);
  ui::button(t, {.name = "Info",
                 .caption = "i",
                 .at = {24, -24},
                 .size = {36, 36},
                 .colour = {0.35f, 0.62f, 0.95f, 1},
                 .sprite = "circle",
                 .fontSize = 24});
  // Consumables show how many the player holds.
  ui::label(t, {.name = "Count",
                .at = {size.x - 30, -26},
                .size = {50, 30},
                .fontSize = 22,
                .alignment = TextAnchor::MiddleRight,
                .colour = {0.35f, 0.35f, 0.4f, 1}});
  t.addComponent<itemPropertise>();
  auto& shop = icon.addComponent<ItemShop>();
  shop.UIiconImage = icon.ref();
  shop.UIitemName = name.ref();
  shop.UIprice = price.ref();
  shop.BuyedIcon = bought.ref();
  shop.DetailPanel = panelTemplate;
  shop.FixedDetailPanel = fixedPanel;
  return t;
}

GameObject& arrow(GameObject& parent, const char* name, float x, bool left, std::function<void()> onClick) {
  return ui::button(parent, {.name = name,
                             .at = {x, -40},
                             .size = {60, 60},
                             .onClick = std::move(onClick),
                             .colour = ui::kWhite,
                             .sprite = left ? "arrowLeft" : "arrowRight"});
}

void header(GameObject& panel, CharacterCustom& custom) {
  const float mid = kListPanel.x * 0.5f;
  arrow(panel, "SlotLeft", mid - 170, true, boundTo(custom, [](CharacterCustom& c) { c.ChangeEqSlot(-1); }));
  arrow(panel, "SlotRight", mid + 170, false, boundTo(custom, [](CharacterCustom& c) { c.ChangeEqSlot(1); }));
  GameObject& name = ui::label(panel, {.name = "EquipSlotName", .at = {mid, -40}, .size = {260, 56}, .fontSize = 40});
  custom.EquipSlotName = name.ref();

  // The cart: shown while a tried-on hat or bag waits to be paid for, with how many.
  GameObject& cart = ui::button(panel, {.name = "CartButton",
                                        .caption = "CART",
                                        .at = {kListPanel.x - 78, -40},
                                        .size = {120, 60},
                                        .onClick = boundTo(custom, &CharacterCustom::buyItem),
                                        .fontSize = 26});
  GameObject& badge = ui::image(
      cart, {.name = "cart", .at = {114, -6}, .size = {38, 38}, .sprite = "circle", .colour = {0.93f, 0.3f, 0.25f, 1}});
  ui::label(badge, {.name = "Count", .text = "0", .at = {19, -19}, .size = {38, 34}, .fontSize = 24});
  custom.buyIcon = cart.ref();
}

}  // namespace

void buildList(World& world, GameObject& canvas, CharacterCustom& custom, const Ref<GameObject>& panelTemplate,
               const Ref<GameObject>& fixedPanel) {
  GameObject& panel = ui::panel(
      canvas, {.name = "ShopPanel", .at = {0, kListY}, .size = kListPanel, .anchor = {0.5f, 0}, .colour = kListColour});
  const float mid = kListPanel.x * 0.5f;
  GameObject& view = ui::element(panel, {.name = "Viewport", .at = {mid, -80 - kListView.y * 0.5f}, .size = kListView});
  view.addComponent<RectMask>();
  GameObject& content = ui::element(view, {.name = "Content", .size = kListView});
  auto* contentRect = content.getComponent<RectTransform>();
  contentRect->pivot = {0.0f, 1.0f};
  contentRect->anchoredPosition = {0.0f, 0.0f};
  auto& scroll = view.addComponent<ScrollRect>();
  scroll.content = Ref<RectTransform>(contentRect);
  scroll.horizontal = true;
  scroll.vertical = false;

  GameObject& dots = ui::element(panel, {.name = "PageDots", .at = {mid, -kListPanel.y + 28}, .size = {300, 26}});
  GameObject& dot = world.createTemplate("Dot");
  dot.addComponent<RectTransform>().sizeDelta = {20, 20};
  auto& dotImage = dot.addComponent<Image>();
  dotImage.sprite = "circle";
  dotImage.color = {1, 1, 1, 0.85f};

  header(panel, custom);
  // The container wakes as it is added: every reference it builds the list from is set first.
  GameObject& holder = ui::element(panel, {.name = "List", .at = {mid, -kListPanel.y * 0.5f}, .size = kListPanel});
  holder.setActive(false);
  auto& container = holder.addComponent<itemShopContainer>();
  container.list = Ref<ScrollRect>(&scroll);
  container.cellSize = kCell;
  container.itemObect = entryTemplate(world, panelTemplate, fixedPanel).ref();
  container.scrollCircle = dot.ref();
  container.scrollCircleContainer = dots.ref();
  container.tryFirstKinds = kTryFirstKinds;
  container.cc = Ref<Component>(&custom);
  custom.shopContainer = Ref<itemShopContainer>(&container);
  holder.setActive(true);
}

}  // namespace tb::scenes::custom
