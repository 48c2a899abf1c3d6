// Trees, rocks, bushes, flowers and clouds. Leaves and stone take the material's base colour so
// each band of the track can recolour them; trunks keep their bark.
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_library.h"
#include "scenes/art/meshes/art_meshes.h"

namespace tb::art::meshes {
namespace {

const Paint kBark = Paint::fixed(0.47f, 0.31f, 0.19f);
const Paint kLeaf = Paint::base();
const Paint kLeafDark = Paint::base(0.82f);
const Paint kSnow = Paint::fixed(0.97f, 0.98f, 1.0f);

MeshData pine(bool snowy) {
  MeshBuilder b;
  b.cylinder(Place::at({0.0f, 0.6f, 0.0f}, {0.38f, 1.2f, 0.38f}), kBark, 7);
  // Centre heights, widths and heights of the tiers from the bottom up. They span 0.85 to 2.55,
  // 1.85 to 3.35 and 2.75 to 4.05, so each tier overlaps the one below and the lowest hides the
  // trunk's top at 1.2.
  const float ys[3] = {1.7f, 2.6f, 3.4f}, ws[3] = {2.3f, 1.8f, 1.2f}, hs[3] = {1.7f, 1.5f, 1.3f};
  for (int i = 0; i < 3; ++i) {
    b.cone(Place::at({0.0f, ys[i], 0.0f}, {ws[i], hs[i], ws[i]}), i == 1 ? kLeafDark : kLeaf, 8);
    // The cap's tip ends a hair above the tier's own tip, and its base is about as wide as the
    // tier at that height (0.45 against 0.445 of the width), so the snow hugs the cone.
    if (snowy)
      b.cone(Place::at({0.0f, ys[i] + hs[i] * 0.28f, 0.0f}, {ws[i] * 0.45f, hs[i] * 0.45f, ws[i] * 0.45f}), kSnow, 8);
  }
  return b.build();
}

MeshData roundTree() {
  return MeshBuilder()
      .cylinder(Place::at({0.0f, 0.8f, 0.0f}, {0.4f, 1.6f, 0.4f}), kBark, 7)
      .sphere(Place::at({0.0f, 2.3f, 0.0f}, {2.3f, 2.0f, 2.3f}), kLeaf, 5, 7)
      .sphere(Place::at({0.55f, 2.9f, 0.3f}, {1.3f, 1.2f, 1.3f}), kLeafDark, 4, 6)
      .sphere(Place::at({-0.6f, 2.6f, -0.3f}, {1.2f, 1.1f, 1.2f}), kLeafDark, 4, 6)
      .build();
}

MeshData palm() {
  MeshBuilder b;
  for (int i = 0; i < 5; ++i) {
    // Segments are 0.8 apart but 0.85 tall, so they overlap. The sideways shift grows with i
    // squared (0, 0.04, 0.16, 0.36, 0.64) and the lean by 4 degrees a step, which bends the trunk.
    const float y = 0.5f + static_cast<float>(i) * 0.8f;
    b.cylinder(
        Place::at({static_cast<float>(i * i) * 0.04f, y, 0.0f}, {0.36f - 0.03f * static_cast<float>(i), 0.85f, 0.36f},
                  {0.0f, 0.0f, -4.0f * static_cast<float>(i)}),
        kBark, 6);
  }
  // Set by hand to sit over the last segment, centred at x 0.64, y 3.7; changing the loop above
  // means moving this point too.
  const Vec3 top(0.65f, 4.3f, 0.0f);
  // Each leaf box is centred on the top, so it reaches 1.3 out to both sides.
  for (int i = 0; i < 6; ++i)
    b.box(Place::at(top + Vec3(0.0f, -0.1f, 0.0f), {2.6f, 0.06f, 0.5f}, {0.0f, static_cast<float>(i) * 60.0f, -18.0f}),
          i % 2 ? kLeaf : kLeafDark);
  b.sphere(Place::at(top + Vec3(0.0f, -0.3f, 0.0f), Vec3(0.35f)), Paint::fixed(0.45f, 0.3f, 0.15f), 3, 5);
  return b.build();
}

// Variants 0 and 1 have their own shapes and any other value gives the tall one. kLeaf serves here
// simply as the material's base colour.
MeshData rock(int variant) {
  MeshBuilder b;
  if (variant == 0) {
    b.sphere(Place::at({0.0f, 0.35f, 0.0f}, {1.3f, 0.8f, 1.1f}, {0.0f, 20.0f, 0.0f}), kLeaf, 3, 5);
  } else if (variant == 1) {
    b.sphere(Place::at({0.0f, 0.5f, 0.0f}, {1.4f, 1.1f, 1.2f}, {10.0f, 0.0f, 8.0f}), kLeaf, 3, 6);
    b.sphere(Place::at({0.7f, 0.25f, 0.3f}, {0.7f, 0.5f, 0.6f}), kLeafDark, 3, 5);
  } else {
    b.sphere(Place::at({0.0f, 0.8f, 0.0f}, {1.6f, 1.7f, 1.4f}, {0.0f, 40.0f, 6.0f}), kLeaf, 3, 5);
    b.sphere(Place::at({-0.7f, 0.3f, 0.4f}, {0.8f, 0.6f, 0.7f}), kLeafDark, 3, 5);
  }
  return b.build();
}

MeshData bush(int variant) {
  MeshBuilder b;
  b.sphere(Place::at({0.0f, 0.45f, 0.0f}, {1.2f, 0.95f, 1.1f}), kLeaf, 4, 6);
  b.sphere(Place::at({0.5f, 0.35f, 0.2f}, {0.8f, 0.7f, 0.8f}), kLeafDark, 4, 6);
  b.sphere(Place::at({-0.45f, 0.3f, -0.2f}, {0.75f, 0.6f, 0.7f}), kLeafDark, 4, 6);
  // The five berries sit on the +z side only, in a row from x -0.4 to 0.4 with alternating heights
  // of 0.75 and 0.83.
  if (variant == 1)
    for (int i = 0; i < 5; ++i)
      b.sphere(Place::at({-0.4f + 0.2f * static_cast<float>(i), 0.75f + 0.08f * static_cast<float>(i % 2), 0.45f},
                         Vec3(0.12f)),
               Paint::fixed(0.9f, 0.2f, 0.25f), 3, 5);
  return b.build();
}

MeshData flowers() {
  MeshBuilder b;
  const Vec3 colours[4] = {{1.0f, 0.85f, 0.2f}, {0.95f, 0.45f, 0.6f}, {0.6f, 0.5f, 0.95f}, {1.0f, 1.0f, 1.0f}};
  for (int i = 0; i < 7; ++i) {
    // The remainder runs 0, 2, 1 and repeats, giving z -0.25, 0.25 and 0, so neighbouring flowers
    // never share a row. Colours repeat every four, out of step with the rows.
    const float x = -0.6f + 0.2f * static_cast<float>(i), z = 0.25f * static_cast<float>((i * 5) % 3) - 0.25f;
    b.cylinder(Place::at({x, 0.15f, z}, {0.03f, 0.3f, 0.03f}), Paint::fixed(0.3f, 0.6f, 0.25f), 4);
    const Vec3& c = colours[i % 4];
    b.sphere(Place::at({x, 0.32f, z}, {0.14f, 0.08f, 0.14f}), Paint::fixed(c.r, c.g, c.b), 3, 5);
  }
  return b.build();
}

// Centred on the origin rather than standing on y = 0, so whoever places it sets the height of its
// middle.
MeshData cloud() {
  const Paint white = Paint::fixed(1.0f, 1.0f, 1.0f);
  return MeshBuilder()
      .sphere(Place::at({0.0f, 0.0f, 0.0f}, {3.0f, 1.6f, 1.8f}), white, 4, 7)
      .sphere(Place::at({1.4f, -0.2f, 0.0f}, {2.0f, 1.2f, 1.5f}), white, 4, 7)
      .sphere(Place::at({-1.5f, -0.25f, 0.1f}, {1.9f, 1.1f, 1.4f}), white, 4, 7)
      .build();
}

}  // namespace

void addNature(MeshLibrary& library) {
  library.add("tree_pine", pine(false));
  library.add("tree_snowy", pine(true));
  library.add("tree_round", roundTree());
  library.add("tree_palm", palm());
  // The number in the key is the variant passed to the builder. Raising this bound alone would
  // only add copies of the last rock, and in the next loop bushes without berries.
  for (int v = 0; v < 3; ++v) library.add("rock_" + std::to_string(v), rock(v));
  for (int v = 0; v < 2; ++v) library.add("bush_" + std::to_string(v), bush(v));
  library.add("flowers", flowers());
  library.add("cloud", cloud());
}

}  // namespace tb::art::meshes
