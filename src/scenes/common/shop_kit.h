#pragma once
// The shop's interface pieces, shared by the customisation screen and the run's shop: the detail
// panel (opened over the screen, or its children on a panel shown in place) and the scrolling
// list of catalogue entries on cards with its page dots.
#include <vector>

#include "platform/core/math.h"
#include "platform/core/object_ref.h"
#include "shop/type_item.h"

namespace tb {
class GameObject;
class World;
class itemShopContainer;
}  // namespace tb

namespace tb::scenes::ui {

// "DetailPanel": a dimmed screen with the card "Panel" holding "UiTitle", "Image",
// "UiDescription", "backPrice", "CoinIcon", "UiPrice", "backIcon", "buyIcon", "ButtonClose".
Ref<GameObject> shopDetailPanelTemplate(World& world);
// The same children laid out on `card` of `size`, for a panel shown in place.
void shopDetailChildren(GameObject& card, Vec2 size);

struct ShopListOptions {
  Vec2 at{0.0f};              // the list's viewport centre in `parent`
  Vec2 cell{210.0f, 182.0f};  // one entry's cell; pages of two rows of three
  float dotsY = 0.0f;         // the page dots' centre in `parent`
  TypeItem listedFirst = TypeItem::Hat;
  std::vector<TypeItem> tryFirstKinds{};
  Ref<GameObject> detailPanel{};  // template the entries open
  Ref<GameObject> fixedPanel{};   // the panel shown in place, for entries that try on first
};
// "Viewport" (scrolling "Content" with one card per catalogue item), "PageDots" and "List",
// the holder of the itemShopContainer, under `parent`.
itemShopContainer& shopList(World& world, GameObject& parent, const ShopListOptions& options);

}  // namespace tb::scenes::ui
