/*
 * Turns a sprite name into the number of the shape drawn for it, by searching the lower-cased name
 * for known words. The table is built once and scanned from the top, so the order of its rows
 * settles names that hold several words.
 */
#include "frontend/render/sprite_shapes.h"

#include <cctype>
#include <string>

#include "frontend/gl/shaders.h"

namespace tb::render {

int shapeForSprite(std::string_view sprite) {
  using namespace gl::shaders;
  if (sprite.empty()) return kShapeRect;
  std::string name(sprite);
  // The cast to unsigned char matters: tolower is undefined for negative values, which bytes
  // outside ASCII can be where char is signed.
  for (auto& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  // Most specific words first: "arrowleft" before "left", "coinbutton" reads as a coin.
  static const std::pair<const char*, int> words[] = {
      {"bearhead", kShapeBearHead},  // the skins' icons
      {"rect", kShapeRect},
      {"white", kShapeRect},
      {"fill", kShapeRect},
      {"coin", kShapeCoin},
      {"heart", kShapeHeart},
      {"star", kShapeStar},
      {"arrowleft", kShapeArrowLeft},
      {"arrowright", kShapeArrowRight},
      {"left", kShapeArrowLeft},
      {"right", kShapeArrowRight},
      {"pause", kShapePause},
      {"play", kShapePlay},
      {"lock", kShapeLock},
      {"chest", kShapeChest},
      {"finger", kShapeTap},
      {"ring", kShapeRing},
      {"bar", kShapePill},
      {"pill", kShapePill},
      {"bubble", kShapeBubble},
      {"balloon", kShapeBubble},
      {"trophy", kShapeTrophy},
      {"leaderboard", kShapeTrophy},
      {"achievement", kShapeStar},
      {"gear", kShapeGear},
      {"setting", kShapeGear},
      {"share", kShapeShare},
      {"hat", kShapeHat},
      {"shirt", kShapeShirt},
      {"bag", kShapeBag},
      {"shoe", kShapeShoe},
      {"tape", kShapeTape},
      {"potion", kShapePotion},
      {"button", kShapeButton},
      {"btn", kShapeButton},
      {"circle", kShapeCircle},
      {"dot", kShapeCircle},
      {"panel", kShapeRounded},
  };
  // The first row that matches wins, wherever its word stands in the name: "ProgressBarFill" holds
  // both "fill" and "bar" and becomes a rectangle, since "fill" comes earlier.
  for (const auto& [word, shape] : words)
    if (name.find(word) != std::string::npos) return shape;
  return kShapeRounded;
}

}  // namespace tb::render
