// The bear's skins: base colour for the fur, second colour for belly, muzzle and inner ears.
// Prices climb from a skin a few runs buy to the patterned showpieces; "Polar" is free and
// always owned.
#include "scenes/art/art.h"

namespace tb::art {
namespace {

// Turns the fur into the material's base colour and the belly into its second colour. A plain skin
// leaves out the last three arguments, and they are read only when a pattern is given.
BearSkin skin(std::string name, int price, std::string description, Vec3 fur, Vec3 belly,
              MaterialPattern pattern = MaterialPattern::None, Vec3 patternColor = Vec3(0.0f), float scale = 5.0f) {
  Material m = Material::rgb(fur.r, fur.g, fur.b);
  m.secondColor = Vec4(belly, 1.0f);
  if (pattern != MaterialPattern::None) m.withPattern(pattern, Vec4(patternColor, 1.0f), scale);
  // The path has to be joined while name still holds its text, because the return below moves name
  // into the entry.
  std::string image = kBearSkinIconFolder + name;
  return {std::move(name), m, price, std::move(description), std::move(image)};
}

}  // namespace

const std::vector<BearSkin>& bearSkins() {
  // Built on the first call and kept until the program ends, so the returned reference stays
  // valid. Order matters: bearSkinMaterial selects by position and falls back on the first entry.
  static const std::vector<BearSkin> skins = {
      skin("Polar", 0, "White as fresh snow. Every bear starts here.", {0.96f, 0.95f, 0.92f}, {0.86f, 0.9f, 0.97f}),
      skin("Brown", 800, "The classic forest bear.", {0.62f, 0.4f, 0.24f}, {0.9f, 0.76f, 0.58f}),
      skin("Honey", 1200, "Golden fur, sweet tooth.", {0.95f, 0.7f, 0.3f}, {1.0f, 0.92f, 0.72f}),
      skin("Panda", 2000, "Black patches, big appetite.", {0.97f, 0.97f, 0.96f}, {0.9f, 0.9f, 0.9f},
           MaterialPattern::Spots, {0.13f, 0.13f, 0.15f}, 2.2f),
      skin("Grizzly", 1500, "Dark, shaggy and tough.", {0.38f, 0.28f, 0.22f}, {0.62f, 0.5f, 0.4f}),
      skin("Tiger", 3000, "Is it a bear? Is it a tiger?", {0.98f, 0.58f, 0.16f}, {1.0f, 0.93f, 0.82f},
           MaterialPattern::Stripes, {0.16f, 0.12f, 0.1f}, 5.0f),
      skin("Pink", 1800, "Soft as candyfloss.", {0.98f, 0.66f, 0.78f}, {1.0f, 0.88f, 0.92f}),
      skin("Mint", 1800, "Fresh and cool.", {0.56f, 0.86f, 0.74f}, {0.9f, 0.98f, 0.92f}),
      skin("Night", 4000, "A starry sky in fur.", {0.22f, 0.24f, 0.4f}, {0.5f, 0.55f, 0.8f}, MaterialPattern::Spots,
           {0.98f, 0.86f, 0.36f}, 3.5f),
      skin("Robot", 5000, "Beep boop. Runs on honey.", {0.7f, 0.74f, 0.8f}, {0.92f, 0.94f, 0.97f},
           MaterialPattern::Checker, {0.3f, 0.7f, 0.95f}, 3.0f),
  };
  return skins;
}

Material bearSkinMaterial(int index) {
  const auto& skins = bearSkins();
  // With ten skins, an index of -1 or 10 selects entry 0, Polar. This relies on the list never
  // being empty.
  if (index < 0 || index >= static_cast<int>(skins.size())) index = 0;
  return skins[static_cast<std::size_t>(index)].material;
}

// Copies the names in catalogue order, so position i here belongs to index i of bearSkinMaterial
// and to position i of bearSkinMaterials.
std::vector<std::string> bearSkinNames() {
  std::vector<std::string> out;
  for (const BearSkin& s : bearSkins()) out.push_back(s.name);
  return out;
}

std::vector<Material> bearSkinMaterials() {
  std::vector<Material> out;
  for (const BearSkin& s : bearSkins()) out.push_back(s.material);
  return out;
}

}  // namespace tb::art
