// The list of the selected kind (the shop's list of cards) under a header with the slot's name
// between its arrows and the cart button.
#include "platform/core/bound_callback.h"
#include "platform/core/world.h"
#include "platform/ui/button.h"
#include "scenes/common/shop_kit.h"
#include "scenes/common/ui_kit.h"
#include "scenes/custom/custom_parts.h"
#include "scenes/custom/custom_tuning.h"
#include "shop/character_custom.h"
#include "shop/item_shop_container.h"

namespace tb::scenes::custom {

namespace {

using ui::kDark;

// With the default top-left anchor, y = -40 puts the arrow on the same centre line as the slot's
// name and the cart button.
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
  // ChangeEqSlot takes a relative step, -1 or 1, unlike ChangeEqSlotDirect, which the slot buttons
  // call with a slot index.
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
  // Centred near the top-right corner of the 120x60 cart button, the badge covers x from 95 to 133
  // and so overlaps the corner and sticks out past it.
  GameObject& badge = ui::image(
      cart, {.name = "cart", .at = {114, -6}, .size = {38, 38}, .sprite = "circle", .colour = {0.93f, 0.3f, 0.25f, 1}});
  ui::label(badge, {.name = "Count", .text = "0", .at = {19, -19}, .size = {38, 34}, .fontSize = 24});
  // The reference is to the whole button, so showing or hiding it takes the caption and the count
  // badge along. It is still active when this function returns.
  custom.buyIcon = cart.ref();
}

}  // namespace

void buildList(World& world, GameObject& canvas, CharacterCustom& custom, const Ref<GameObject>& panelTemplate,
               const Ref<GameObject>& fixedPanel) {
  GameObject& panel = ui::panel(
      canvas, {.name = "ShopPanel", .at = {0, kListY}, .size = kListPanel, .anchor = {0.5f, 0}, .colour = kListColour});
  const float mid = kListPanel.x * 0.5f;
  header(panel, custom);
  // A page has two rows, so a centre one cell height below -80 puts the viewport's top edge at
  // -80, clear of the header. With cells 182 high the centre is -262 and the page runs from -80 to
  // -444. The dots are measured from the panel's top as well, which places them 20 above its
  // bottom edge.
  itemShopContainer& container = ui::shopList(world, panel,
                                              {.at = {mid, -80 - kCell.y},
                                               .cell = kCell,
                                               .dotsY = -kListPanel.y + 20,
                                               .tryFirstKinds = kTryFirstKinds,
                                               .detailPanel = panelTemplate,
                                               .fixedPanel = fixedPanel});
  // The screen and the list refer to each other, and the link can be made only after shopList()
  // has created the container. Both references are needed: one for the list to reach the screen,
  // one for the screen to reach the list.
  container.cc = Ref<Component>(&custom);
  custom.shopContainer = Ref<itemShopContainer>(&container);
}

}  // namespace tb::scenes::custom
