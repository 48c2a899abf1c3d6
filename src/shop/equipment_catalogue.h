#pragma once
// The equipment catalogue: every object of the resource folder "Equipment" that carries item
// properties. The object's name is the item's name everywhere (keys, record, list, icon); the
// object itself is the model that is worn.
#include <string>
#include <vector>

namespace tb {

class World;
class GameObject;
class itemPropertise;

namespace catalogue {

inline constexpr const char* kFolder = "Equipment";
// Icons are sprites at kIconFolder + name.
inline constexpr const char* kIconFolder = "Equipment/icon/";

// Every object of the folder, in load order.
std::vector<GameObject*> loadFolder(World& world);
// The catalogue items, in load order.
std::vector<itemPropertise*> items(World& world);
std::vector<std::string> itemNames(World& world);

}  // namespace catalogue
}  // namespace tb
