#pragma once
// The skins' icons for the shop's detail panel: a round badge in the skin's fur colour.
namespace tb {
class World;
}

namespace tb::scenes {

void registerSkinIcons(World& world);

}  // namespace tb::scenes
