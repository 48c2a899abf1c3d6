/*
 * Narrows the equipment folder in steps: all its objects, then the properties of those that carry
 * them, then the names of their objects. Each step builds on the one before and keeps its order.
 */
#include "shop/equipment_catalogue.h"

#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "shop/item_propertise.h"

namespace tb::catalogue {

std::vector<GameObject*> loadFolder(World& world) {
  // Without a Resources system the folder counts as empty.
  Resources* resources = world.system<Resources>();
  return resources ? resources->loadAll(world, kFolder) : std::vector<GameObject*>{};
}

std::vector<itemPropertise*> items(World& world) {
  std::vector<itemPropertise*> out;
  for (GameObject* o : loadFolder(world))
    if (auto* p = o->getComponent<itemPropertise>()) out.push_back(p);
  return out;
}

std::vector<std::string> itemNames(World& world) {
  std::vector<std::string> out;
  for (itemPropertise* p : items(world)) out.push_back(p->gameObject().name());
  return out;
}

}  // namespace tb::catalogue
