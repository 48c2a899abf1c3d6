#include "battle/net/rooms_scene_sync.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace tb {

RoomsSceneSync::RoomsSceneSync(World& world, RoomsService& rooms) : world_(world), rooms_(rooms) {
  rooms_.addListener(this);
}

RoomsSceneSync::~RoomsSceneSync() { rooms_.removeListener(this); }

// A name the game has no scene for comes from another build of the game: it is refused in the
// log, and this client stays where it is.
void RoomsSceneSync::onSceneLoadRequested(const std::string& scene) {
  if (!world_.loadScene(scene)) logWarning("rooms: no scene named '" + scene + "' to load");
}

}  // namespace tb
