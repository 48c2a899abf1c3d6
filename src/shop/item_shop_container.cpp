/*
 * Builds the shop list once, then shows one kind of item at a time. On waking it fills a template
 * from each catalogue item and copies it into the scroll content; the copies stay for good and are
 * only switched on or off. Every change of kind goes through showitem, which sets the active flags
 * first because the page layout and the item count both read them.
 */
#include "shop/item_shop_container.h"

#include <algorithm>

#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/world.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "shop/character_custom.h"
#include "shop/equipment_catalogue.h"
#include "shop/item_propertise.h"
#include "shop/item_shop.h"

namespace tb {

void itemShopContainer::reflect(Reflector<itemShopContainer>& r) {
  r.field("showIndex", &itemShopContainer::showIndex)
      .field("totalItem", &itemShopContainer::totalItem)
      .field("totalCircle", &itemShopContainer::totalCircle)
      .field("TipeItemActive", &itemShopContainer::TipeItemActive)
      .reference("scrollCircleContainer", &itemShopContainer::scrollCircleContainer)
      .op("showitem", &itemShopContainer::showitem)
      .op("showNextItem", &itemShopContainer::showNextItem)
      .op("showPrevItem", &itemShopContainer::showPrevItem)
      .op("filterEquip", &itemShopContainer::filterEquip)
      .op("createScrollCircle", &itemShopContainer::createScrollCircle);
}

// Falls back to this object when there is no scroll list or it has no content, so callers need no
// null check.
GameObject* itemShopContainer::content() const {
  ScrollRect* scroll = list.get();
  RectTransform* c = scroll ? scroll->content.get() : nullptr;
  return c ? &c->gameObject() : &gameObject();
}

void itemShopContainer::awake() {
  const std::vector<GameObject*> folder = catalogue::loadFolder(world());
  for (GameObject* o : folder) loadedEq.push_back(o->ref());
  log("Equip Found " + std::to_string(loadedEq.size()));
  GameObject* entryTemplate = itemObect.get();
  auto* templateProps = entryTemplate ? entryTemplate->getComponent<itemPropertise>() : nullptr;
  if (templateProps) {
    for (GameObject* o : folder) {
      const auto* item = o->getComponent<itemPropertise>();
      // Folder objects without item properties remain in loadedEq but get no entry.
      if (!item) continue;
      // Filled in on the template, so the copy's properties are right when it wakes.
      templateProps->ItemName = o->name();
      templateProps->Price = item->Price;
      templateProps->Desc = item->Desc;
      templateProps->typeItem = item->typeItem;
      templateProps->Image = std::string(catalogue::kIconFolder) + o->name();
      // TryFirst has to be on the template before the copy is made, since ItemShop wires its
      // button by it when it starts.
      if (GameObject* icon = entryTemplate->find("Image"))
        if (auto* shop = icon->getComponent<ItemShop>())
          shop->TryFirst = std::find(tryFirstKinds.begin(), tryFirstKinds.end(), item->typeItem) != tryFirstKinds.end();
      entries_.push_back(world().instantiate(*entryTemplate, content()).ref());
    }
  }
  // The scene's CharacterCustom selects its first slot, which lists the hats; without one the
  // list starts on the kind the scene chose.
  showitem(0, static_cast<int>(listedFirst));
  if (GameObject* bear = world().findWithTag("Player"))
    if (auto* custom = bear->getComponent<CharacterCustom>()) {
      cc = Ref<Component>(custom);
      custom->ChangeEqSlotDirect(0);
    }
}

void itemShopContainer::showitem(int, int curType) {
  TipeItemActive = curType;
  for (const Ref<GameObject>& e : entries_) {
    GameObject* entry = e.get();
    const auto* p = entry ? entry->getComponent<itemPropertise>() : nullptr;
    if (p) entry->setActive(static_cast<int>(p->typeItem) == curType);
  }
  layOut();
  // Back to the first page, as the new kind may have fewer pages than the one scrolled through
  // before.
  if (ScrollRect* scroll = list.get()) scroll->setHorizontalNormalizedPosition(0.0f);
  createScrollCircle();
}

// Pages of two rows of three, side by side: the content is as wide as its pages.
void itemShopContainer::layOut() {
  // Counts visible entries only, so hidden ones leave no gaps in the grid.
  int i = 0;
  for (const Ref<GameObject>& e : entries_) {
    GameObject* entry = e.get();
    if (!entry || !entry->activeSelf()) continue;
    auto* rect = entry->getComponent<RectTransform>();
    if (!rect) continue;
    const int page = i / kPerPage, cell = i % kPerPage;
    // Anchored to the content's top left corner, so x grows to the right and rows go down with
    // negative y.
    rect->anchorMin = rect->anchorMax = Vec2(0.0f, 1.0f);
    // The half centres the position in its cell. Entry 4 is cell 4 of page 0, at 1.5 cells across
    // and 1.5 down; entry 7 is cell 1 of page 1, so column 3 + 1 = 4, at 4.5 across and 0.5 down.
    rect->anchoredPosition = {(static_cast<float>(page * kColumns + cell % kColumns) + 0.5f) * cellSize.x,
                              -(static_cast<float>(cell / kColumns) + 0.5f) * cellSize.y};
    ++i;
  }
  if (auto* rect = content()->getComponent<RectTransform>()) {
    // Rounds up: 6 entries make 11 / 6 = 1 page and 7 make 12 / 6 = 2. An empty list still gets
    // one page, or the content would have no width.
    const int pages = i == 0 ? 1 : (i + kPerPage - 1) / kPerPage;
    rect->sizeDelta.x = static_cast<float>(pages * kColumns) * cellSize.x;
  }
}

void itemShopContainer::showNextItem() {
  ++showIndex;
  showitem(0, TipeItemActive);
}

void itemShopContainer::showPrevItem() {
  --showIndex;
  showitem(0, TipeItemActive);
}

// The filter's values start one below the kinds: 0 lists kind 1.
void itemShopContainer::filterEquip(int val) { showitem(0, val + 1); }

void itemShopContainer::createScrollCircle() {
  GameObject* dots = scrollCircleContainer.get();
  if (dots)
    for (const auto& dot : dots->children())
      if (!dot->isDestroyed()) world().destroy(*dot);
  totalItem = 0;
  for (const Ref<GameObject>& e : entries_)
    if (GameObject* entry = e.get(); entry && entry->activeSelf()) ++totalItem;
  totalCircle = totalItem / kPerPage;
  GameObject* dot = scrollCircle.get();
  // The items are counted before this exit, so totalItem is kept up even in a scene without dots.
  if (!dots || !dot) return;
  for (int i = 0; i <= totalCircle; ++i) world().instantiate(*dot, dots);
}

}  // namespace tb
