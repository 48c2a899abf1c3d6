// The bear's skins: base colour for the fur, second colour for belly, muzzle and inner ears.
#include "scenes/art/art.h"

namespace tb::art {
namespace {

BearSkin skin(std::string name, Vec3 fur, Vec3 belly, MaterialPattern pattern = MaterialPattern::None,
              Vec3 patternColor = Vec3(0.0f), float scale = 5.0f) {
  Material m = Material::rgb(fur.r, fur.g, fur.b);
  m.secondColor = Vec4(belly, 1.0f);
  if (pattern != MaterialPattern::None) m.withPattern(pattern, Vec4(patternColor, 1.0f), scale);
  return {std::move(name), m};
}

}  // namespace

const std::vector<BearSkin>& bearSkins() {
  static const std::vector<BearSkin> skins = {
      skin("Polar", {0.96f, 0.95f, 0.92f}, {0.86f, 0.9f, 0.97f}),
      skin("Brown", {0.62f, 0.4f, 0.24f}, {0.9f, 0.76f, 0.58f}),
      skin("Honey", {0.95f, 0.7f, 0.3f}, {1.0f, 0.92f, 0.72f}),
      skin("Panda", {0.97f, 0.97f, 0.96f}, {0.9f, 0.9f, 0.9f}, MaterialPattern::Spots, {0.13f, 0.13f, 0.15f}, 2.2f),
      skin("Grizzly", {0.38f, 0.28f, 0.22f}, {0.62f, 0.5f, 0.4f}),
      skin("Tiger", {0.98f, 0.58f, 0.16f}, {1.0f, 0.93f, 0.82f}, MaterialPattern::Stripes, {0.16f, 0.12f, 0.1f}, 5.0f),
      skin("Pink", {0.98f, 0.66f, 0.78f}, {1.0f, 0.88f, 0.92f}),
      skin("Mint", {0.56f, 0.86f, 0.74f}, {0.9f, 0.98f, 0.92f}),
      skin("Night", {0.22f, 0.24f, 0.4f}, {0.5f, 0.55f, 0.8f}, MaterialPattern::Spots, {0.98f, 0.86f, 0.36f}, 3.5f),
      skin("Robot", {0.7f, 0.74f, 0.8f}, {0.92f, 0.94f, 0.97f}, MaterialPattern::Checker, {0.3f, 0.7f, 0.95f}, 3.0f),
  };
  return skins;
}

Material bearSkinMaterial(int index) {
  const auto& skins = bearSkins();
  if (index < 0 || index >= static_cast<int>(skins.size())) index = 0;
  return skins[static_cast<std::size_t>(index)].material;
}

}  // namespace tb::art
