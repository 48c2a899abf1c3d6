// The bear's body parts, each modelled around the origin of the bone that carries it. Fur takes
// the skin's base colour, belly, muzzle and inner ears its second colour; eyes and nose stay dark.
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_library.h"
#include "scenes/art/meshes/art_meshes.h"

namespace tb::art::meshes {
namespace {

const Paint kFur = Paint::base();
// Still follows the skin's base colour, scaled by 0.9, so the tail differs a little from the body
// it touches.
const Paint kFurShade = Paint::base(0.9f);
const Paint kBelly = Paint::second();
const Paint kDark = Paint::fixed(0.09f, 0.07f, 0.07f);
const Paint kWhite = Paint::fixed(1.0f, 1.0f, 1.0f);
const Paint kBlush = Paint::fixed(0.98f, 0.62f, 0.62f);

MeshData body() {
  // The belly reaches z 0.52 against the body's 0.5 and is smaller in the other directions, so it
  // surfaces only as a patch on the front.
  return MeshBuilder()
      .smoothSphere(Place::at({0.0f, 0.22f, 0.0f}, {1.15f, 1.22f, 1.0f}), kFur, 10, 16)
      .smoothSphere(Place::at({0.0f, 0.14f, 0.27f}, {0.8f, 0.88f, 0.5f}), kBelly, 8, 14)
      .smoothSphere(Place::at({0.0f, -0.12f, -0.5f}, {0.26f, 0.26f, 0.24f}), kFurShade, 5, 8)
      .build();
}

MeshData head() {
  MeshBuilder b;
  b.smoothSphere(Place::at({0.0f, 0.32f, 0.0f}, {0.8f, 0.72f, 0.74f}), kFur, 10, 16);
  for (float side : {-1.0f, 1.0f}) {
    b.smoothSphere(Place::at({side * 0.28f, 0.63f, -0.02f}, {0.25f, 0.25f, 0.14f}), kFur, 6, 10);
    // The inner ear's front lies at z 0.065, 0.015 ahead of the outer ear's 0.05; pushed further
    // back it would vanish.
    b.smoothSphere(Place::at({side * 0.28f, 0.63f, 0.035f}, {0.14f, 0.14f, 0.06f}), kBelly, 5, 8);
    b.smoothSphere(Place::at({side * 0.15f, 0.42f, 0.315f}, {0.1f, 0.12f, 0.07f}), kDark, 5, 8);
    // The glint's front at z 0.355 just clears the eye's 0.35.
    b.smoothSphere(Place::at({side * 0.13f, 0.45f, 0.345f}, {0.035f, 0.035f, 0.02f}), kWhite, 3, 6);
    b.smoothSphere(Place::at({side * 0.25f, 0.29f, 0.29f}, {0.11f, 0.06f, 0.04f}), kBlush, 4, 8);
  }
  b.smoothSphere(Place::at({0.0f, 0.22f, 0.32f}, {0.37f, 0.27f, 0.26f}), kBelly, 7, 12);
  b.smoothSphere(Place::at({0.0f, 0.28f, 0.45f}, {0.14f, 0.095f, 0.08f}), kDark, 5, 8);
  b.box(Place::at({0.0f, 0.16f, 0.44f}, {0.1f, 0.018f, 0.02f}), kDark);
  return b.build();
}

// The limb hangs from its bone's origin and runs a quarter of its thickness past both ends, so
// neighbouring parts overlap when a joint bends. The upper leg (0.34, 0.36) is 0.52 tall and spans
// y 0.09 to -0.43.
MeshData limb(float length, float thickness) {
  return MeshBuilder()
      .capsule(Place::at({0.0f, -length * 0.5f, 0.0f}, {thickness, length + thickness * 0.5f, thickness}), kFur, 10)
      .build();
}

MeshData foot() {
  return MeshBuilder()
      .smoothSphere(Place::at({0.0f, 0.0f, 0.08f}, {0.32f, 0.2f, 0.44f}), kFur, 6, 10)
      .smoothSphere(Place::at({0.0f, -0.05f, 0.1f}, {0.22f, 0.1f, 0.3f}), kBelly, 4, 8)
      .build();
}

MeshData hand() {
  return MeshBuilder().smoothSphere(Place::at({0.0f, -0.02f, 0.0f}, {0.25f, 0.25f, 0.25f}), kFur, 6, 10).build();
}

}  // namespace

// No key names a side: the parts are symmetric about x = 0, so one limb mesh fits left or right.
void addBearParts(MeshLibrary& library) {
  library.add("bear_body", body());
  library.add("bear_head", head());
  library.add("bear_upper_leg", limb(0.34f, 0.36f));
  library.add("bear_lower_leg", limb(0.28f, 0.3f));
  library.add("bear_foot", foot());
  library.add("bear_upper_arm", limb(0.38f, 0.27f));
  library.add("bear_hand", hand());
}

}  // namespace tb::art::meshes
