/*
 * Turns an object with item properties into a visible shop entry as it wakes: name, price and icon
 * go to its child widgets, description and kind to the ItemShop on its "Image" child.
 */
#include "shop/item_propertise.h"

#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "platform/ui/image.h"
#include "run/widgets.h"
#include "shop/item_shop.h"

namespace tb {

void itemPropertise::reflect(Reflector<itemPropertise>& r) {
  // The kind travels as its enum number, so renumbering TypeItem changes what a given value means
  // here.
  r.property(
       "typeItem", [](const itemPropertise& p) { return static_cast<int>(p.typeItem); },
       [](itemPropertise& p, int v) { p.typeItem = static_cast<TypeItem>(v); })
      .field("ItemName", &itemPropertise::ItemName)
      .field("Price", &itemPropertise::Price)
      .field("Desc", &itemPropertise::Desc)
      .field("Image", &itemPropertise::Image)
      .field("PositionOffest", &itemPropertise::PositionOffest);
}

void itemPropertise::awake() {
  GameObject* price = gameObject().find("Price");
  if (!price) return;
  widgets::setText(price, std::to_string(Price));
  widgets::setText(gameObject().find("ItemName"), ItemName);
  if (GameObject* icon = gameObject().find("Image")) {
    if (auto* image = icon->getComponent<tb::Image>()) {
      const Resources* resources = world().system<Resources>();
      if (const SpriteAsset* sprite = resources ? resources->sprite(Image) : nullptr) {
        image->sprite = sprite->sprite;
        image->color = sprite->colour;
      }
    }
    // ItemShop picks its profile keys and tap behaviour by its own typeItem, so it must match the
    // kind held here.
    if (auto* shop = icon->getComponent<ItemShop>()) {
      shop->ItemDescription = Desc;
      shop->typeItem = typeItem;
    }
  }
  gameObject().setName(ItemName);
}

}  // namespace tb
