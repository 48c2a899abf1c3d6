// The catalogue's worn models, made of the plain shapes and fitted to the bear's bones: the head
// sphere's crown lies 0.62 m above the head bone, the body's front 0.5 m ahead of the chest bone
// and its back 0.5 m behind, and the foot 0.08 m ahead of the foot bone.
#include <cmath>

#include "scenes/art/art.h"
#include "scenes/art/art_parts.h"

namespace tb::art {
namespace {

using M = EquipmentModel;

Material tint(float r, float g, float b) { return Material::rgb(r, g, b); }

// The mesh name fills both string arguments of meshPart. Size comes before the rotation here but
// after it in meshPart, so an unrotated part can simply leave the angles out; mind the swap when
// calling meshPart directly.
GameObject& part(World& w, GameObject& parent, const char* mesh, const Material& m, Vec3 at, Vec3 size,
                 Vec3 euler = Vec3(0.0f)) {
  return meshPart(w, parent, mesh, mesh, m, at, euler, size);
}

// A brimmed hat: a disc brim and a crown on it.
void brimmedHat(World& w, GameObject& p, const Material& brim, const Material& crown, float brimSize, float height) {
  part(w, p, "cylinder", brim, {0.0f, 0.6f, 0.0f}, {brimSize, 0.04f, brimSize});
  // Raising the centre by half the height keeps the crown's lower end at 0.6, in the middle of the
  // brim, whatever the height. The top hat's 0.46 gives a centre at 0.83 and a top at 1.06.
  part(w, p, "cylinder", crown, {0.0f, 0.6f + height * 0.5f, 0.0f}, {0.5f, height, 0.5f});
}

void hats(World& w, GameObject& p, M model) {
  switch (model) {
    case M::Cap:
      part(w, p, "sphere", tint(0.86f, 0.2f, 0.2f), {0.0f, 0.6f, 0.0f}, {0.66f, 0.36f, 0.66f});
      part(w, p, "cylinder", tint(0.86f, 0.2f, 0.2f), {0.0f, 0.56f, 0.34f}, {0.5f, 0.03f, 0.36f});
      part(w, p, "sphere", tint(1.0f, 1.0f, 1.0f), {0.0f, 0.78f, 0.0f}, {0.08f, 0.08f, 0.08f});
      break;
    case M::TopHat:
      brimmedHat(w, p, tint(0.1f, 0.1f, 0.12f), tint(0.12f, 0.12f, 0.14f), 0.78f, 0.46f);
      // The band is 0.02 wider than the 0.5 crown, so it shows as a ring around it. It starts at
      // 0.64, just above the brim's upper face at 0.62.
      part(w, p, "cylinder", tint(0.75f, 0.12f, 0.18f), {0.0f, 0.68f, 0.0f}, {0.52f, 0.08f, 0.52f});
      break;
    case M::Beanie:
      part(w, p, "sphere", tint(0.2f, 0.5f, 0.85f), {0.0f, 0.6f, 0.0f}, {0.72f, 0.5f, 0.72f});
      part(w, p, "cylinder", tint(0.95f, 0.95f, 0.95f), {0.0f, 0.5f, 0.0f}, {0.74f, 0.12f, 0.74f});
      part(w, p, "sphere", tint(0.95f, 0.95f, 0.95f), {0.0f, 0.9f, 0.0f}, {0.18f, 0.18f, 0.18f});
      break;
    case M::Crown: {
      const Material gold = tint(0.98f, 0.8f, 0.2f);
      part(w, p, "cylinder", gold, {0.0f, 0.66f, 0.0f}, {0.48f, 0.16f, 0.48f});
      for (int i = 0; i < 5; ++i) {
        // 1.2566 radians is a fifth of a turn, so the five points stand evenly on a circle of
        // radius 0.2, inside the band's radius of 0.24. Point 0 lies toward +z, above the jewel.
        const float a = static_cast<float>(i) * 1.2566f;
        part(w, p, "cone", gold, {0.2f * std::sin(a), 0.82f, 0.2f * std::cos(a)}, {0.12f, 0.18f, 0.12f});
      }
      part(w, p, "sphere", tint(0.85f, 0.1f, 0.25f), {0.0f, 0.67f, 0.24f}, {0.08f, 0.08f, 0.05f});
      break;
    }
    case M::StrawHat:
      brimmedHat(w, p, tint(0.93f, 0.8f, 0.45f), tint(0.9f, 0.76f, 0.4f), 1.05f, 0.2f);
      part(w, p, "cylinder", tint(0.85f, 0.25f, 0.2f), {0.0f, 0.66f, 0.0f}, {0.52f, 0.06f, 0.52f});
      break;
    // The default also catches a value with no case above, so a hat added to the enum without its
    // own case appears as a party hat. The other groups end in the same way.
    default:  // PartyHat
      part(w, p, "cone", tint(0.95f, 0.45f, 0.75f), {0.0f, 0.84f, 0.0f}, {0.42f, 0.52f, 0.42f});
      part(w, p, "sphere", tint(1.0f, 0.92f, 0.3f), {0.0f, 1.12f, 0.0f}, {0.12f, 0.12f, 0.12f});
      break;
  }
}

// A shell over the body's upper half, in the body's proportions.
void shirt(World& w, GameObject& p, const Material& m, float length) {
  // Wider and deeper than the bear's body mesh (1.15 by 1.0), so the cloth covers the fur. Length
  // is the full height around -0.1: 0.9 spans -0.55 to 0.35, and a longer garment grows equally up
  // and down.
  part(w, p, "sphere", m, {0.0f, -0.1f, 0.0f}, {1.2f, length, 1.06f});
  for (float side : {-1.0f, 1.0f}) part(w, p, "sphere", m, {side * 0.5f, 0.1f, 0.0f}, {0.34f, 0.3f, 0.34f});
}

void cloths(World& w, GameObject& p, M model) {
  switch (model) {
    case M::Scarf: {
      const Material red = tint(0.85f, 0.18f, 0.2f);
      part(w, p, "cylinder", red, {0.0f, 0.3f, 0.02f}, {0.68f, 0.14f, 0.62f});
      part(w, p, "cube", red, {0.18f, 0.1f, 0.32f}, {0.14f, 0.34f, 0.05f}, {8.0f, 0.0f, -8.0f});
      break;
    }
    case M::Tshirt:
      shirt(w, p, tint(0.98f, 0.84f, 0.22f), 0.9f);
      break;
    case M::Hoodie:
      shirt(w, p, tint(0.45f, 0.5f, 0.58f), 1.0f);
      part(w, p, "sphere", tint(0.4f, 0.45f, 0.52f), {0.0f, 0.3f, -0.3f}, {0.6f, 0.34f, 0.3f});
      break;
    case M::Jersey:
      shirt(w, p, tint(0.18f, 0.62f, 0.36f), 0.95f);
      // Half the shirt's depth of 1.06 is 0.53, so the panel is centred at the foremost point of
      // the cloth and its 0.02 thickness keeps it visible. The rain coat's dark strip uses the
      // same depth.
      part(w, p, "cube", tint(1.0f, 1.0f, 1.0f), {0.0f, 0.0f, 0.53f}, {0.22f, 0.28f, 0.02f});
      break;
    default:  // RainCoat
      shirt(w, p, tint(0.98f, 0.9f, 0.2f), 1.15f);
      part(w, p, "cube", tint(0.2f, 0.2f, 0.2f), {0.0f, -0.05f, 0.53f}, {0.03f, 0.6f, 0.02f});
      break;
  }
}

void straps(World& w, GameObject& p, const Material& m) {
  // Each strap is one flat slab that passes right through the body. Its depth of 1.04 against the
  // body's 1.0 makes the edges show at the front and back without any bent shape.
  for (float side : {-1.0f, 1.0f}) part(w, p, "cube", m, {side * 0.26f, 0.0f, 0.0f}, {0.07f, 0.9f, 1.04f});
}

void bags(World& w, GameObject& p, M model) {
  switch (model) {
    case M::Backpack:
      // The pack spans z -0.47 to -0.73, so it sinks 0.03 into the back at -0.5 and leaves no gap.
      // The pocket below spans -0.71 to -0.79 and overlaps the pack in the same way.
      part(w, p, "cube", tint(0.25f, 0.45f, 0.8f), {0.0f, -0.05f, -0.6f}, {0.62f, 0.66f, 0.26f});
      part(w, p, "cube", tint(0.2f, 0.36f, 0.66f), {0.0f, -0.18f, -0.75f}, {0.44f, 0.28f, 0.08f});
      straps(w, p, tint(0.18f, 0.3f, 0.55f));
      break;
    case M::Satchel:
      part(w, p, "cube", tint(0.55f, 0.35f, 0.2f), {0.42f, -0.42f, 0.1f}, {0.16f, 0.36f, 0.46f});
      // Turning the slab 35 degrees about z makes it cross the body diagonally.
      part(w, p, "cube", tint(0.45f, 0.28f, 0.16f), {0.0f, -0.02f, 0.0f}, {1.02f, 0.06f, 1.04f}, {0.0f, 0.0f, -35.0f});
      break;
    case M::Jetpack: {
      const Material metal = tint(0.72f, 0.75f, 0.8f);
      for (float side : {-1.0f, 1.0f}) {
        part(w, p, "cylinder", metal, {side * 0.17f, -0.02f, -0.62f}, {0.26f, 0.66f, 0.26f});
        // Half a turn about x points the cone downward. It starts at -0.34, just inside the tank's
        // lower end at -0.35.
        part(w, p, "cone", tint(0.95f, 0.45f, 0.15f), {side * 0.17f, -0.42f, -0.62f}, {0.2f, 0.16f, 0.2f},
             {180.0f, 0.0f, 0.0f});
      }
      straps(w, p, tint(0.3f, 0.3f, 0.32f));
      break;
    }
    default:  // HoneyPot
      part(w, p, "sphere", tint(0.86f, 0.6f, 0.25f), {0.0f, -0.1f, -0.66f}, {0.56f, 0.52f, 0.46f});
      part(w, p, "cylinder", tint(0.98f, 0.78f, 0.2f), {0.0f, 0.18f, -0.66f}, {0.34f, 0.08f, 0.3f});
      straps(w, p, tint(0.5f, 0.32f, 0.18f));
      break;
  }
}

void shoe(World& w, GameObject& p, const Material& upper, const Material& sole, float height) {
  // Height lifts the centre and also stretches the sphere, so most of the growth goes upward. With
  // 0 the upper spans -0.12 to 0.12; with the boots' 0.14 it spans about -0.15 to 0.23.
  part(w, p, "sphere", upper, {0.0f, 0.0f + height * 0.3f, 0.09f}, {0.37f, 0.24f + height, 0.5f});
  part(w, p, "cube", sole, {0.0f, -0.1f, 0.09f}, {0.38f, 0.06f, 0.52f});
}

void shoes(World& w, GameObject& p, M model) {
  switch (model) {
    case M::Sneakers:
      shoe(w, p, tint(0.95f, 0.95f, 0.96f), tint(0.85f, 0.2f, 0.2f), 0.0f);
      break;
    case M::Boots:
      shoe(w, p, tint(0.45f, 0.3f, 0.18f), tint(0.2f, 0.14f, 0.1f), 0.14f);
      break;
    case M::Sandals:
      part(w, p, "cube", tint(0.65f, 0.45f, 0.25f), {0.0f, -0.1f, 0.09f}, {0.36f, 0.05f, 0.5f});
      part(w, p, "cube", tint(0.3f, 0.6f, 0.85f), {0.0f, -0.02f, 0.12f}, {0.36f, 0.04f, 0.08f});
      break;
    default: {  // Skates
      shoe(w, p, tint(0.6f, 0.3f, 0.75f), tint(0.3f, 0.3f, 0.32f), 0.1f);
      // A quarter turn about z lays each cylinder across the foot, so its 0.3 height becomes the
      // roller's width. With a radius of 0.05 its top reaches -0.12, just inside the sole, whose
      // underside is at -0.13.
      for (float z : {-0.08f, 0.26f})
        part(w, p, "cylinder", tint(0.95f, 0.85f, 0.2f), {0.0f, -0.17f, z}, {0.1f, 0.3f, 0.1f}, {0.0f, 0.0f, 90.0f});
      break;
    }
  }
}

void consumables(World& w, GameObject& p, M model) {
  switch (model) {
    case M::Tape:
      part(w, p, "cylinder", tint(0.92f, 0.9f, 0.84f), {0.0f, 0.0f, 0.0f}, {0.4f, 0.16f, 0.4f});
      // The core is 0.01 taller than the roll, so its end faces stand clear of the roll's faces
      // instead of sharing their plane.
      part(w, p, "cylinder", tint(0.65f, 0.5f, 0.35f), {0.0f, 0.0f, 0.0f}, {0.2f, 0.17f, 0.2f});
      break;
    case M::Vitamin:
      part(w, p, "capsule", tint(0.98f, 0.55f, 0.15f), {0.0f, 0.0f, 0.0f}, {0.3f, 0.5f, 0.3f}, {0.0f, 0.0f, 60.0f});
      break;
    default:  // Potion
      part(w, p, "sphere", tint(0.45f, 0.85f, 1.0f), {0.0f, 0.0f, 0.0f}, {0.4f, 0.4f, 0.4f});
      part(w, p, "cylinder", tint(0.55f, 0.38f, 0.25f), {0.0f, 0.26f, 0.0f}, {0.12f, 0.14f, 0.12f});
      break;
  }
}

}  // namespace

// Depends on the enum's order: hats, clothes, bags, shoes, then consumables, each group ending at
// the value compared here. A hat inserted after PartyHat would go to cloths and come out as a rain
// coat through its default case, so new models belong before their group's last value, or the
// comparison must change.
void buildEquipment(World& world, GameObject& parent, EquipmentModel model) {
  if (model <= M::PartyHat)
    hats(world, parent, model);
  else if (model <= M::RainCoat)
    cloths(world, parent, model);
  else if (model <= M::HoneyPot)
    bags(world, parent, model);
  else if (model <= M::Skates)
    shoes(world, parent, model);
  else
    consumables(world, parent, model);
}

}  // namespace tb::art
