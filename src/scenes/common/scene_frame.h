#pragma once
// What every scene between the start and the run is made of: an interface canvas that fits any
// window, the scene loader with its loading screen, a sky camera and a sun.
#include <string>

#include "platform/core/math.h"

namespace tb {
class GameObject;
class World;
class levelLoader;
}  // namespace tb

namespace tb::scenes {

// "Canvas": the screen-space root at the 720x1280 reference, kept large enough for the window.
GameObject& sceneCanvas(World& world, const std::string& name = "Canvas", int sortOrder = 0);
// "Loader": the levelLoader, with a full-screen loading screen on `canvas` (hidden) whose bar
// empties as the next scene loads.
levelLoader& sceneLoader(World& world, GameObject& canvas);
// "Main Camera" at `position` looking at `target`, and "Sun".
GameObject& sceneCamera(World& world, Vec3 position, Vec3 target, float fieldOfView, Vec4 sky);

}  // namespace tb::scenes
