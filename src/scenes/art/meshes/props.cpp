// Things on and beside the track: coins, signs, obstacles, the finish arch and the enemy.
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_library.h"
#include "scenes/art/meshes/art_meshes.h"

namespace tb::art::meshes {
namespace {

const Paint kWood = Paint::fixed(0.62f, 0.42f, 0.24f);
const Paint kWoodDark = Paint::fixed(0.48f, 0.31f, 0.17f);
const Paint kDark = Paint::fixed(0.08f, 0.07f, 0.07f);

// The cylinders are tipped 90 degrees about x, so the coin stands upright with its flat faces
// towards -z and +z. The gold disc is narrower than the rim but 0.16 thick against 0.12, so it
// stands 0.02 proud on either face and leaves a ring of rim showing. The box is 0.19 deep and
// comes out a further 0.015, which keeps the mark visible from both sides.
MeshData coin() {
  const Paint gold = Paint::fixed(1.0f, 0.8f, 0.18f), rim = Paint::fixed(0.93f, 0.66f, 0.1f);
  return MeshBuilder()
      .cylinder(Place::at({}, {0.8f, 0.12f, 0.8f}, {90.0f, 0.0f, 0.0f}), rim, 16)
      .cylinder(Place::at({}, {0.62f, 0.16f, 0.62f}, {90.0f, 0.0f, 0.0f}), gold, 16)
      .box(Place::at({}, {0.12f, 0.36f, 0.19f}), rim)
      .build();
}

// Centred at half its height, so the post runs from y = 0 to 1.8. buildSign hangs the board at
// 1.7, where it hides the top of the post.
MeshData signPost() {
  return MeshBuilder().cylinder(Place::at({0.0f, 0.9f, 0.0f}, {0.14f, 1.8f, 0.14f}), kWoodDark, 6).build();
}

// The board faces -z (towards the approaching bear) and is centred on the origin.
MeshData signBoard() {
  // The board's front is at z = -0.05 and the pale panel spans -0.065 to -0.045, so no two faces
  // lie in the same plane and flicker. Text has to sit beyond -0.065 to be seen; buildSign uses
  // -0.08.
  return MeshBuilder()
      .box(Place::at({}, {1.8f, 0.8f, 0.1f}), kWood)
      .box(Place::at({0.0f, 0.0f, -0.055f}, {1.6f, 0.62f, 0.02f}), Paint::fixed(0.86f, 0.7f, 0.48f))
      .build();
}

MeshData log() {
  MeshBuilder b;
  // Turned about z, the 4 m cylinder lies across the track along x, and half its 0.7 thickness
  // lifts it to rest on y = 0.
  b.cylinder(Place::at({0.0f, 0.35f, 0.0f}, {0.7f, 4.0f, 0.7f}, {0.0f, 0.0f, 90.0f}), kWood, 9);
  // The pale discs are centred on the ends, so half of their 0.03 thickness shows. Being narrower
  // than the log, they leave a ring of bark around the cut wood.
  for (float sx : {-1.0f, 1.0f})
    b.cylinder(Place::at({sx * 2.0f, 0.35f, 0.0f}, {0.56f, 0.03f, 0.56f}, {0.0f, 0.0f, 90.0f}),
               Paint::fixed(0.9f, 0.76f, 0.52f), 9);
  return b.build();
}

MeshData fence() {
  MeshBuilder b;
  // Posts stand at x = -1.8, -0.6, 0.6 and 1.8. The 4 m rails run 0.2 past the outer post centres
  // and are thinner than the posts, so the posts show on both sides.
  for (int i = 0; i < 4; ++i)
    b.box(Place::at({-1.8f + 1.2f * static_cast<float>(i), 0.5f, 0.0f}, {0.16f, 1.0f, 0.16f}), kWoodDark);
  b.box(Place::at({0.0f, 0.75f, 0.0f}, {4.0f, 0.16f, 0.08f}), Paint::base());
  b.box(Place::at({0.0f, 0.4f, 0.0f}, {4.0f, 0.16f, 0.08f}), Paint::base());
  return b.build();
}

MeshData arch() {
  MeshBuilder b;
  // The inner faces of the pillars are at x = -2.8 and 2.8. They reach y = 4.0 while the beam
  // starts at 3.65, so the parts overlap and leave no gap.
  for (float sx : {-1.0f, 1.0f}) b.box(Place::at({sx * 3.0f, 2.0f, 0.0f}, {0.4f, 4.0f, 0.4f}), Paint::base(0.85f));
  b.box(Place::at({0.0f, 4.1f, 0.0f}, {6.8f, 0.9f, 0.3f}), Paint::base());
  // The panel's front is at z = -0.17, just ahead of the beam's at -0.15. buildArch puts its text
  // at -0.2, so a thicker panel would need the text moved too.
  b.box(Place::at({0.0f, 4.1f, -0.16f}, {6.2f, 0.7f, 0.02f}), Paint::second());
  return b.build();
}

// Eyes and mouth are on the +z side, so unlike the sign board this model faces +z.
MeshData enemy() {
  MeshBuilder b;
  const Paint metal = Paint::base(), trim = Paint::second(), glow = Paint::fixed(1.0f, 0.25f, 0.2f);
  b.smoothSphere(Place::at({0.0f, 1.2f, 0.0f}, {1.3f, 1.4f, 1.2f}), metal, 8, 12);
  b.cylinder(Place::at({0.0f, 0.5f, 0.0f}, {1.0f, 0.5f, 1.0f}), trim, 10);
  // Wheels, eyes and arms are made in mirrored pairs; sx also flips the arms' roll so that they
  // lean symmetrically.
  for (float sx : {-1.0f, 1.0f}) {
    b.cylinder(Place::at({sx * 0.55f, 0.35f, 0.0f}, {0.7f, 0.25f, 0.7f}, {0.0f, 0.0f, 90.0f}),
               Paint::fixed(0.2f, 0.2f, 0.22f), 10);
    b.smoothSphere(Place::at({sx * 0.25f, 1.45f, 0.52f}, {0.22f, 0.16f, 0.12f}), glow, 4, 6);
    b.capsule(Place::at({sx * 0.8f, 1.2f, 0.2f}, {0.2f, 0.8f, 0.2f}, {-40.0f, 0.0f, sx * 20.0f}), trim, 6);
  }
  b.box(Place::at({0.0f, 1.15f, 0.58f}, {0.5f, 0.08f, 0.05f}), kDark);
  b.cylinder(Place::at({0.0f, 2.0f, 0.0f}, {0.06f, 0.4f, 0.06f}), trim, 4);
  b.smoothSphere(Place::at({0.0f, 2.22f, 0.0f}, Vec3(0.14f)), glow, 4, 6);
  return b.build();
}

// A round white speech bubble behind a text, facing -z.
MeshData bubble() {
  // After the 90 degree turn about x the z scale becomes the height, giving an oval 1.0 wide, 0.6
  // high and 0.04 deep. The cone is turned upside down to form the tail and overlaps the oval's
  // lower edge.
  return MeshBuilder()
      .cylinder(Place::at({}, {1.0f, 0.04f, 0.6f}, {90.0f, 0.0f, 0.0f}), Paint::base(), 20)
      .cone(Place::at({-0.2f, -0.34f, 0.0f}, {0.2f, 0.2f, 0.04f}, {0.0f, 0.0f, 180.0f}), Paint::base(), 4)
      .build();
}

}  // namespace

// These names are the keys that the builders pass to meshPart as plain strings, so a renamed mesh
// must be renamed there as well.
void addProps(MeshLibrary& library) {
  library.add("coin", coin());
  library.add("sign_post", signPost());
  library.add("sign_board", signBoard());
  library.add("log", log());
  library.add("fence", fence());
  library.add("arch", arch());
  library.add("enemy", enemy());
  library.add("bubble", bubble());
}

}  // namespace tb::art::meshes
