// The animals of the track, the penguin, the whale, the turtle and the chasing enemy.
#include "scenes/art/art.h"
#include "scenes/art/art_parts.h"

namespace tb::art {
namespace {

GameObject& creature(World& world, GameObject& parent, const char* name, const char* mesh,
                     const Material& m = Material()) {
  // meshPart adds the MeshRenderer itself, which is why the component lookup after it is used
  // without a null check.
  GameObject& o = meshPart(world, parent, name, mesh, m);
  o.getComponent<MeshRenderer>()->castShadow = true;
  return o;
}

}  // namespace

GameObject& buildAnimal(World& world, GameObject& parent, AnimalKind kind) {
  switch (kind) {
    case AnimalKind::Deer:
      return creature(world, parent, "Deer", "animal_deer");
    case AnimalKind::Boar:
      return creature(world, parent, "Boar", "animal_boar");
    case AnimalKind::Moose:
      return creature(world, parent, "Moose", "animal_moose");
    case AnimalKind::Rabbit:
      return creature(world, parent, "Rabbit", "animal_rabbit");
    case AnimalKind::Fox:
      return creature(world, parent, "Fox", "animal_fox");
    case AnimalKind::Cow:
      return creature(world, parent, "Cow", "animal_cow");
    case AnimalKind::Sheep:
      return creature(world, parent, "Sheep", "animal_sheep");
  }
  // Reached only with a value outside the enum, since each named kind returns above; such a value
  // gets the deer.
  return creature(world, parent, "Deer", "animal_deer");
}

GameObject& buildPenguin(World& world, GameObject& parent) { return creature(world, parent, "Penguin", "penguin"); }

GameObject& buildWhale(World& world, GameObject& parent) {
  // Goes through meshPart directly, so unlike the creature() models its castShadow keeps the
  // renderer's default.
  GameObject& whale = meshPart(world, parent, "Whale", "whale", Material());
  // The spout, shown by whoever animates the whale.
  Material spray = Material::solid({0.85f, 0.95f, 1.0f, 0.7f});
  spray.unlit = true;
  // A child of the whale, so it moves with it: 3.3 m up and 1.5 m forward of the whale's root. The
  // half turn about x points the cone the other way up.
  GameObject& spout =
      meshPart(world, whale, "Spout", "cone", spray, {0.0f, 3.3f, 1.5f}, {180.0f, 0.0f, 0.0f}, {0.6f, 1.4f, 0.6f});
  spout.setActive(false);
  return whale;
}

GameObject& buildTurtle(World& world, GameObject& parent) {
  Material shell = Material::rgb(0.3f, 0.55f, 0.3f);
  shell.secondColor = {0.85f, 0.78f, 0.5f, 1.0f};
  shell.withPattern(MaterialPattern::Checker, {0.22f, 0.42f, 0.22f, 1.0f}, 3.0f);
  // The shell's colours and pattern are complete before the material is handed to the renderer.
  return creature(world, parent, "Turtle", "turtle", shell);
}

GameObject& buildEnemy(World& world, GameObject& parent) {
  Material body = Material::rgb(0.45f, 0.47f, 0.52f);
  body.secondColor = {0.85f, 0.3f, 0.25f, 1.0f};
  GameObject& enemy = creature(world, parent, "Enemy", "enemy", body);
  return enemy;
}

}  // namespace tb::art
