#pragma once
// itemShopContainer: the customisation scene's list of catalogue items. It makes one entry per
// catalogue item from the entry template, lists the entries of one kind at a time in pages of
// six (two rows of three), and shows a page dot per page.
#include <vector>

#include "platform/core/component.h"
#include "shop/type_item.h"

namespace tb {

class ScrollRect;

class itemShopContainer : public Behaviour<itemShopContainer> {
 public:
  static constexpr std::string_view kTypeName = "itemShopContainer";
  static void reflect(Reflector<itemShopContainer>& r);
  static constexpr int kPerPage = 6;
  static constexpr int kColumns = 3;

  int showIndex = -1;
  int totalItem = 0;
  int totalCircle = 0;
  Ref<GameObject> LeftButton, RightButton;
  int TipeItemActive = static_cast<int>(TypeItem::Hat);
  Ref<GameObject> scrollCircleContainer;
  Ref<GameObject> scrollCircle;  // page-dot template
  Ref<Component> cc;             // the scene's CharacterCustom, when there is one
  Ref<GameObject> itemObect;     // shop-entry template
  std::vector<Ref<GameObject>> loadedEq;
  // Scene data: the scroll view whose content holds the entries, and one entry's cell.
  Ref<ScrollRect> list;
  Vec2 cellSize{200.0f, 230.0f};
  // Scene data: the kinds whose entries try the item on at a tap (ItemShop::TryFirst); the
  // others open the detail panel.
  std::vector<TypeItem> tryFirstKinds;
  // Scene data: the kind listed when the list is made (a CharacterCustom selects its own).
  TypeItem listedFirst = TypeItem::Hat;

  void awake() override;

  void showitem(int index, int curType);
  void showNextItem();
  void showPrevItem();
  void filterEquip(int val);
  void createScrollCircle();

 private:
  GameObject* content() const;
  void layOut();
  std::vector<Ref<GameObject>> entries_;
};

}  // namespace tb
