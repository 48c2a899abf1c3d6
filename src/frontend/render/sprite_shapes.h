#pragma once
// Which drawn shape an interface image's sprite name stands for (see gl/shaders.h).
#include <string_view>

namespace tb::render {

// "" is a plain rectangle; names containing a known word ("coin", "button", "pause", ...) get
// that shape; anything else a rounded panel.
int shapeForSprite(std::string_view sprite);

}  // namespace tb::render
