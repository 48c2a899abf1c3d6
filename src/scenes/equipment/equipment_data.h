#pragma once
// The equipment catalogue as game data: the resource folder "Equipment" with one object per
// item (its properties and worn model) and the icons under "Equipment/icon/".
namespace tb {
class World;
}

namespace tb::scenes {

// Adds every catalogue object and icon to the world's resources.
void registerEquipment(World& world);

}  // namespace tb::scenes
