#include "scenes/world/world_dressing.h"

#include "platform/core/world.h"
#include "platform/render/mesh_renderer.h"
#include "scenes/art/art.h"

namespace tb::scenes::world {

namespace {

template <class Build>
Ref<GameObject> piece(World& world, const char* name, Build build) {
  GameObject& t = world.createTemplate(name);
  build(t);
  return t.ref();
}

// A piece drawn by its own renderer and nothing else: it has no children, so it also dresses
// battle tracks, which drop every piece made of parts.
Ref<GameObject> solidPiece(World& world, const char* name, const char* mesh, const Material& material, Vec3 scale) {
  GameObject& t = world.createTemplate(name);
  auto& r = t.addComponent<MeshRenderer>(mesh, material);
  r.meshScale = scale;
  r.castShadow = true;
  return t.ref();
}

}  // namespace

Dressing buildDressing(World& world) {
  Dressing d;
  d.pine = piece(world, "Pine", [&](GameObject& t) { art::buildTree(world, t, art::TreeKind::Pine); });
  d.roundTree = piece(world, "RoundTree", [&](GameObject& t) { art::buildTree(world, t, art::TreeKind::Round); });
  d.snowyPine = piece(world, "SnowyPine", [&](GameObject& t) { art::buildTree(world, t, art::TreeKind::Snowy); });
  d.palm = piece(world, "Palm", [&](GameObject& t) { art::buildTree(world, t, art::TreeKind::Palm); });
  d.bush = piece(world, "Bush", [&](GameObject& t) { art::buildBush(world, t, 0); });
  d.flowers = piece(world, "Flowers", [&](GameObject& t) { art::buildFlowers(world, t); });
  d.rock = solidPiece(world, "Rock", "rock_0", Material::rgb(0.55f, 0.54f, 0.52f), Vec3(1.0f));
  d.boulder = solidPiece(world, "Boulder", "rock_2", Material::rgb(0.72f, 0.55f, 0.38f), Vec3(2.2f));
  // Mist: pale clouds sitting on the ground.
  Material fog = Material::solid({0.85f, 0.88f, 0.92f, 0.55f});
  fog.unlit = true;
  d.mist = solidPiece(world, "Mist", "cloud", fog, {3.0f, 1.2f, 3.0f});
  return d;
}

}  // namespace tb::scenes::world
