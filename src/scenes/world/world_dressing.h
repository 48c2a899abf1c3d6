#pragma once
// The environment pieces that dress the tiles: one template per kind, shared by the bands.
#include "platform/core/object_ref.h"

namespace tb {
class GameObject;
class World;
}  // namespace tb

namespace tb::scenes::world {

struct Dressing {
  Ref<GameObject> pine, roundTree, snowyPine, palm, bush, flowers, rock, boulder, mist;
};
Dressing buildDressing(World& world);

}  // namespace tb::scenes::world
