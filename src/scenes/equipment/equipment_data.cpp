// The catalogue: names, kinds, prices, descriptions, icons and hat offsets. Prices climb within
// each kind from a first item a new player can buy with the 1000 starting coins to a showpiece
// worth several long runs; consumables cost about one run's coins. Six hats make the hat list
// page (two page dots); the other kinds have four or five.
#include "scenes/equipment/equipment_data.h"

#include <string>

#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "scenes/art/art.h"
#include "shop/equipment_catalogue.h"
#include "shop/item_propertise.h"

namespace tb::scenes {

namespace {

using M = art::EquipmentModel;

struct ItemData {
  const char* name;
  TypeItem kind;
  int price;
  const char* desc;
  const char* iconShape;  // the interface sprite its icon is drawn as
  Vec4 iconColour;
  art::EquipmentModel model;
  Vec3 hatOffset{0.0f};  // added to a worn hat's position: tall hats sit a little back
};

const ItemData kItems[] = {
    {"Cap", TypeItem::Hat, 300, "A red cap for sunny runs.", "hat", {0.86f, 0.2f, 0.2f, 1}, M::Cap},
    {"Beanie", TypeItem::Hat, 450, "Keeps the ears warm in the snow.", "hat", {0.2f, 0.5f, 0.85f, 1}, M::Beanie},
    {"StrawHat", TypeItem::Hat, 600, "Wide brim, cool head.", "hat", {0.93f, 0.8f, 0.45f, 1}, M::StrawHat},
    {"PartyHat", TypeItem::Hat, 800, "Every run is a party.", "hat", {0.95f, 0.45f, 0.75f, 1}, M::PartyHat},
    {"TopHat",
     TypeItem::Hat,
     1200,
     "Very proper. Very tall.",
     "hat",
     {0.15f, 0.15f, 0.18f, 1},
     M::TopHat,
     {0.0f, 0.0f, -0.03f}},
    {"Crown", TypeItem::Hat, 3000, "For the king of the track.", "hat", {0.98f, 0.8f, 0.2f, 1}, M::Crown},
    {"Scarf", TypeItem::Cloth, 250, "A cosy red scarf.", "shirt", {0.85f, 0.18f, 0.2f, 1}, M::Scarf},
    {"Tshirt", TypeItem::Cloth, 400, "Sunny yellow and light.", "shirt", {0.98f, 0.84f, 0.22f, 1}, M::Tshirt},
    {"Jersey", TypeItem::Cloth, 700, "Number one runner.", "shirt", {0.18f, 0.62f, 0.36f, 1}, M::Jersey},
    {"Hoodie", TypeItem::Cloth, 900, "Hood up, head down, run.", "shirt", {0.45f, 0.5f, 0.58f, 1}, M::Hoodie},
    {"RainCoat", TypeItem::Cloth, 1100, "Puddles are no excuse.", "shirt", {0.98f, 0.9f, 0.2f, 1}, M::RainCoat},
    {"Satchel", TypeItem::Bag, 350, "Room for a snack.", "bag", {0.55f, 0.35f, 0.2f, 1}, M::Satchel},
    {"Backpack", TypeItem::Bag, 600, "Ready for a long trip.", "bag", {0.25f, 0.45f, 0.8f, 1}, M::Backpack},
    {"HoneyPot", TypeItem::Bag, 900, "Sweet fuel for the road.", "bag", {0.86f, 0.6f, 0.25f, 1}, M::HoneyPot},
    {"Jetpack", TypeItem::Bag, 2500, "Looks fast. Is not a jetpack.", "bag", {0.72f, 0.75f, 0.8f, 1}, M::Jetpack},
    {"Sandals", TypeItem::Shoes, 200, "Light feet, happy feet.", "shoe", {0.65f, 0.45f, 0.25f, 1}, M::Sandals},
    // White sneakers: the icon a shade darker, so it shows on the white card.
    {"Sneakers", TypeItem::Shoes, 500, "Made for running.", "shoe", {0.78f, 0.8f, 0.86f, 1}, M::Sneakers},
    {"Boots", TypeItem::Shoes, 800, "Sturdy for rough ground.", "shoe", {0.45f, 0.3f, 0.18f, 1}, M::Boots},
    {"Skates", TypeItem::Shoes, 1500, "Roll with style.", "shoe", {0.6f, 0.3f, 0.75f, 1}, M::Skates},
    // The tape roll drawn a shade darker than the tape, to show on the white card.
    {"Tape", TypeItem::Consumable, 100, "Saves you from one slip.", "tape", {0.76f, 0.68f, 0.52f, 1}, M::Tape},
    {"Vitamin",
     TypeItem::Consumable,
     150,
     "A boost of energy for the run.",
     "pill",
     {0.98f, 0.55f, 0.15f, 1},
     M::Vitamin},
    {"Potion", TypeItem::Consumable, 250, "A shield against one hit.", "potion", {0.45f, 0.85f, 1.0f, 1}, M::Potion},
};

}  // namespace

void registerEquipment(World& world) {
  Resources* resources = world.system<Resources>();
  if (!resources) return;
  for (const ItemData& item : kItems) {
    const std::string path = std::string(catalogue::kFolder) + "/" + item.name;
    resources->addObject(path, [item](World& w) -> GameObject& {
      GameObject& o = w.createTemplate(item.name);
      auto& p = o.addComponent<itemPropertise>();
      p.typeItem = item.kind;
      p.Price = item.price;
      p.Desc = item.desc;
      p.Image = std::string(catalogue::kIconFolder) + item.name;
      p.PositionOffest = item.hatOffset;
      art::buildEquipment(w, o, item.model);
      return o;
    });
    resources->addSprite(std::string(catalogue::kIconFolder) + item.name, {item.iconShape, item.iconColour});
  }
}

}  // namespace tb::scenes
