// Trees, rocks, bushes, flowers and clouds beside the track.
#include "scenes/art/art.h"
#include "scenes/art/art_parts.h"

namespace tb::art {
namespace {

// Used for trees, rocks and bushes, which cast shadows; flowers and clouds call meshPart directly.
// The renderer is used without a null check, so this relies on meshPart having added one.
GameObject& standing(World& world, GameObject& parent, const char* name, const char* mesh, const Material& m) {
  GameObject& o = meshPart(world, parent, name, mesh, m);
  o.getComponent<MeshRenderer>()->castShadow = true;
  return o;
}

}  // namespace

GameObject& buildTree(World& world, GameObject& parent, TreeKind kind) {
  switch (kind) {
    case TreeKind::Round:
      return standing(world, parent, "Tree", "tree_round", Material::rgb(0.42f, 0.72f, 0.3f));
    case TreeKind::Snowy:
      return standing(world, parent, "Tree", "tree_snowy", Material::rgb(0.22f, 0.5f, 0.38f));
    case TreeKind::Palm:
      return standing(world, parent, "Tree", "tree_palm", Material::rgb(0.35f, 0.72f, 0.28f));
    case TreeKind::Pine:
      // Pine leaves the switch for the return below it, which also covers a value outside the
      // listed kinds.
      break;
  }
  return standing(world, parent, "Tree", "tree_pine", Material::rgb(0.24f, 0.58f, 0.3f));
}

GameObject& buildRock(World& world, GameObject& parent, int variant) {
  // In C++ the remainder keeps the sign of the variant, so 3 is added before the second remainder.
  // For example -1 gives -1, then 2, then 2, and 3 gives 0; the result is 0, 1 or 2.
  const int v = ((variant % 3) + 3) % 3;
  // The temporary string lives until the whole call has returned, so the pointer from c_str is
  // valid inside standing but must not be kept after it.
  return standing(world, parent, "Rock", ("rock_" + std::to_string(v)).c_str(), Material::rgb(0.6f, 0.6f, 0.62f));
}

GameObject& buildBush(World& world, GameObject& parent, int variant) {
  const int v = ((variant % 2) + 2) % 2;
  return standing(world, parent, "Bush", ("bush_" + std::to_string(v)).c_str(), Material::rgb(0.33f, 0.66f, 0.28f));
}

GameObject& buildFlowers(World& world, GameObject& parent) {
  return meshPart(world, parent, "Flowers", "flowers", Material());
}

GameObject& buildCloud(World& world, GameObject& parent) {
  Material m;
  // Unlit keeps the cloud evenly white whatever the sun's direction.
  m.unlit = true;
  m.color = {1.0f, 1.0f, 1.0f, 0.92f};
  return meshPart(world, parent, "Cloud", "cloud", m);
}

}  // namespace tb::art
