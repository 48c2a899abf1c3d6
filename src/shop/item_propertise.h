#pragma once
// itemPropertise: what a catalogue item is (kind, price, description, icon, hat offset). Every
// object of the resource folder "Equipment" that carries one is a catalogue item, and the same
// component on a shop entry shows that item in the list.
#include <string>

#include "platform/core/component.h"
#include "shop/type_item.h"

namespace tb {

class itemPropertise : public Behaviour<itemPropertise> {
 public:
  static constexpr std::string_view kTypeName = "itemPropertise";
  static void reflect(Reflector<itemPropertise>& r);

  TypeItem typeItem = TypeItem::Consumable;
  std::string ItemName = "unamed";
  int Price = 0;
  std::string Desc;
  std::string Image;  // the icon's resource path ("Equipment/icon/" + name)
  Vec3 PositionOffest{0.0f};
  Ref<Component> itshop;  // the shop-button behaviour of a shop entry

  // A shop entry (it has a "Price" child) shows its item and takes the item's name.
  void awake() override;
};

}  // namespace tb
