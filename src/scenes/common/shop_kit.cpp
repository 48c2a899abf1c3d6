/*
 * Builds the pieces of a shop: a sideways scrolling list of item cards with page dots, and the
 * detail card with its price and its buy and back buttons. shopList makes a template for one entry
 * and one for a dot, then hands both to an itemShopContainer along with the scroll view. Each
 * entry carries an ItemShop on its icon, which receives the labels it works with and the detail
 * panel to use. The container must stay inactive until all its references are set. Both card
 * layouts shrink with the height they are given.
 */
#include "scenes/common/shop_kit.h"

#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_mask.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "scenes/common/ui_kit.h"
#include "shop/item_propertise.h"
#include "shop/item_shop.h"
#include "shop/item_shop_container.h"

namespace tb::scenes::ui {

namespace {

// The detail layout is designed at this size; shopDetailChildren measures other heights against
// 660.
const Vec2 kDetailCard{600.0f, 660.0f};
const Vec4 kCard{0.98f, 0.97f, 0.94f, 1.0f};
const Vec4 kBuyColour{0.36f, 0.78f, 0.36f, 1.0f};
const Vec4 kPriceColour{0.55f, 0.35f, 0.1f, 1};

// One entry: a card (its button) with the icon, name and price; the item's properties fill it
// in, and the shop behaviour on the icon answers the card's taps.
GameObject& entryTemplate(World& world, Vec2 cell, const Ref<GameObject>& panelTemplate,
                          const Ref<GameObject>& fixedPanel) {
  // Everything below is built on a template, so the texts left empty here belong to no item yet.
  GameObject& t = world.createTemplate("ItemEntry");
  auto& rect = t.addComponent<RectTransform>();
  // The card is 14 units smaller than its cell each way, which leaves a gap between neighbours: a
  // cell 200 wide holds a card 186 wide.
  rect.sizeDelta = cell - Vec2(14.0f);
  auto& card = t.addComponent<Image>();
  card.sprite = "panel";
  card.color = {1, 1, 1, 0.96f};
  t.addComponent<Button>();
  const Vec2 size = rect.sizeDelta;
  const float mid = size.x * 0.5f;
  // A cell 182 high gives a card of 168 and k = 1. A cell 140 high gives 126 and k = 0.75, so the
  // icon shrinks from 88 to 66 and its centre moves from -56 to -42. The price is placed from the
  // bottom edge instead and keeps its size.
  const float k = size.y / 168.0f;  // a shorter card keeps the same order, closer together
  GameObject& icon = image(t, {.name = "Image", .at = {mid, -56 * k}, .size = Vec2(88 * k), .sprite = "panel"});
  GameObject& name =
      label(t, {.name = "ItemName", .at = {mid, -114 * k}, .size = {size.x - 12, 32}, .fontSize = 25, .colour = kDark});
  // The price on its pill ("Price"), which turns grey once the item is owned.
  GameObject& priceBack = image(
      t,
      {.name = "Price", .at = {mid, -size.y + 20}, .size = {150, 34}, .sprite = "bar", .colour = {1, 0.93f, 0.7f, 1}});
  image(priceBack,
        {.name = "CoinIcon", .at = {18, -17}, .size = {24, 24}, .sprite = "coin", .colour = {1, 0.8f, 0.2f, 1}});
  // The price text is a child of the pill, so its position is measured inside the 150 by 34 pill
  // and not on the card.
  GameObject& price =
      label(priceBack, {.name = "Text", .at = {84, -17}, .size = {110, 30}, .fontSize = 23, .colour = kPriceColour});
  // A worn hat or bag carries a tick in the corner.
  GameObject& bought = image(t, {.name = "BuyedIcon",
                                 .at = {size.x - 26, -26},
                                 .size = {34, 34},
                                 .sprite = "circle",
                                 .colour = {0.36f, 0.78f, 0.36f, 1}});
  label(bought, {.name = "Tick", .text = "ON", .at = {17, -17}, .size = {34, 30}, .fontSize = 15});
  // A fresh copy shows no tick; ItemShop receives the object below as BuyedIcon.
  bought.setActive(false);
  button(t, {.name = "Info",
             .caption = "i",
             .at = {24, -24},
             .size = {36, 36},
             .colour = {0.35f, 0.62f, 0.95f, 1},
             .sprite = "circle",
             .fontSize = 24});
  // Consumables show how many the player holds.
  label(t, {.name = "Count",
            .at = {size.x - 30, -26},
            .size = {50, 30},
            .fontSize = 22,
            .alignment = TextAnchor::MiddleRight,
            .colour = {0.35f, 0.35f, 0.4f, 1}});
  t.addComponent<itemPropertise>();
  // The shop behaviour sits on the icon, not on the card's root, so code that starts from the card
  // has to go down to "Image" to reach it.
  auto& shop = icon.addComponent<ItemShop>();
  shop.UIiconImage = icon.ref();
  shop.UIitemName = name.ref();
  shop.UIprice = price.ref();
  shop.BuyedIcon = bought.ref();
  shop.DetailPanel = panelTemplate;
  shop.FixedDetailPanel = fixedPanel;
  return t;
}

}  // namespace

// Fills any card of the given size, which must be the card's real size because every position is
// worked out from it. The buttons get no click handler here.
void shopDetailChildren(GameObject& card, Vec2 size) {
  const float mid = size.x * 0.5f;
  // A card 495 high gives k = 0.75, so the price moves from -410 to -307.5. Only heights and
  // vertical places shrink; font sizes stay as they are, so a very low card runs out of room for
  // its text.
  const float k = size.y / kDetailCard.y;  // a shorter card keeps the same order, closer together
  label(card, {.name = "UiTitle", .at = {mid, -62 * k}, .size = {size.x - 120, 64}, .fontSize = 44, .colour = kDark});
  image(card, {.name = "Image", .at = {mid, -190 * k}, .size = Vec2(150 * k), .sprite = "panel"});
  label(card, {.name = "UiDescription",
               .at = {mid, -318 * k},
               .size = {size.x - 60, 90 * k},
               .fontSize = 28,
               .colour = {0.3f, 0.3f, 0.35f, 1}});
  image(card,
        {.name = "backPrice", .at = {mid, -410 * k}, .size = {240, 66}, .sprite = "bar", .colour = {1, 0.9f, 0.6f, 1}});
  image(card, {.name = "CoinIcon",
               .at = {mid - 80, -410 * k},
               .size = {46, 46},
               .sprite = "coin",
               .colour = {1, 0.8f, 0.2f, 1}});
  label(card,
        {.name = "UiPrice", .at = {mid + 20, -410 * k}, .size = {150, 56}, .fontSize = 38, .colour = kPriceColour});
  // Measured from the bottom edge and not scaled, so the buttons stay 70 units above it at any
  // height: -590 on the 660 high card, -425 on one 495 high.
  const float buttonsY = -size.y + 70;
  button(card, {.name = "backIcon",
                .caption = "[Back]",
                .at = {mid - 140, buttonsY},
                .size = {240, 96},
                .colour = {0.85f, 0.86f, 0.9f, 1},
                .fontSize = 34});
  button(card, {.name = "buyIcon",
                .caption = ItemShop::kBuyLabel,
                .at = {mid + 140, buttonsY},
                .size = {240, 96},
                .colour = kBuyColour,
                .fontSize = 38});
  button(card, {.name = "ButtonClose",
                .caption = "X",
                .at = {size.x - 42, -42},
                .size = {64, 64},
                .colour = {0.93f, 0.42f, 0.32f, 1},
                .sprite = "circle",
                .fontSize = 34});
}

Ref<GameObject> shopDetailPanelTemplate(World& world) {
  GameObject& t = world.createTemplate("DetailPanel");
  t.addComponent<RectTransform>().stretchToParent();
  // The dimmed screen behind the card swallows taps meant for the shop under it.
  image(t, {.name = "Dim", .at = {360, -640}, .size = {2400, 2400}, .colour = {0, 0, 0, 0.55f}, .catchesTaps = true});
  // Added after the dimmed screen, so it is the later sibling and lies in front of it.
  GameObject& card = panel(t, {.name = "Panel", .at = {360, -640}, .size = kDetailCard, .colour = kCard});
  shopDetailChildren(card, kDetailCard);
  return t.ref();
}

itemShopContainer& shopList(World& world, GameObject& parent, const ShopListOptions& o) {
  // The window shows three columns and two rows at a time: cells of 200 by 240 give a view of 600
  // by 480, and the mask cuts off the rest.
  const Vec2 view{3 * o.cell.x, 2 * o.cell.y};
  GameObject& viewport = element(parent, {.name = "Viewport", .at = o.at, .size = view});
  viewport.addComponent<RectMask>();
  GameObject& content = element(viewport, {.name = "Content", .size = view});
  auto* contentRect = content.getComponent<RectTransform>();
  // With the pivot in its top-left corner the content starts flush with the viewport, and any
  // extra width reaches out to the right, the way the list scrolls.
  contentRect->pivot = {0.0f, 1.0f};
  contentRect->anchoredPosition = {0.0f, 0.0f};
  auto& scroll = viewport.addComponent<ScrollRect>();
  scroll.content = Ref<RectTransform>(contentRect);
  scroll.horizontal = true;
  scroll.vertical = false;

  // The dots share the list's x but have their own height on the parent, so they lie outside the
  // mask and do not scroll along.
  GameObject& dots = element(parent, {.name = "PageDots", .at = {o.at.x, o.dotsY}, .size = {300, 26}});
  GameObject& dot = world.createTemplate("Dot");
  dot.addComponent<RectTransform>().sizeDelta = {20, 20};
  auto& dotImage = dot.addComponent<Image>();
  dotImage.sprite = "circle";
  dotImage.color = {1, 1, 1, 0.85f};

  // The container wakes as it is added: every reference it builds the list from is set first.
  GameObject& holder = element(parent, {.name = "List", .at = o.at, .size = view});
  holder.setActive(false);
  auto& container = holder.addComponent<itemShopContainer>();
  container.list = Ref<ScrollRect>(&scroll);
  container.cellSize = o.cell;
  // The entry template is built for this list's cell size, so lists with different cells do not
  // share one.
  container.itemObect = entryTemplate(world, o.cell, o.detailPanel, o.fixedPanel).ref();
  container.scrollCircle = dot.ref();
  container.scrollCircleContainer = dots.ref();
  container.tryFirstKinds = o.tryFirstKinds;
  container.listedFirst = o.listedFirst;
  // The container wakes here, so any new reference or option it reads on waking has to be set
  // above this line.
  holder.setActive(true);
  return container;
}

}  // namespace tb::scenes::ui
