#include "scenes/equipment/skin_icons.h"

#include "platform/core/resources.h"
#include "platform/core/world.h"
#include "scenes/art/art.h"

namespace tb::scenes {

void registerSkinIcons(World& world) {
  Resources* resources = world.system<Resources>();
  if (!resources) return;
  // A bear's head in the skin's fur colour.
  for (const art::BearSkin& skin : art::bearSkins())
    resources->addSprite(skin.image, {"bearhead", skin.material.color});
}

}  // namespace tb::scenes
