// The animals: four-legged ones from one parametric body, and the penguin, whale and turtle.
// All face +z and stand on y = 0; coats are fixed colours (each kind is recognisable by its
// own), and the base colour tints nothing unless a kind says so.
#include <cmath>

#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_library.h"
#include "scenes/art/meshes/art_meshes.h"

namespace tb::art::meshes {
namespace {

const Paint kDark = Paint::fixed(0.08f, 0.07f, 0.07f);
const Paint kWhite = Paint::fixed(1.0f, 1.0f, 1.0f);

Paint rgb(float r, float g, float b) { return Paint::fixed(r, g, b); }

// The proportions and colours that set one four-legged kind apart. A kind overrides what it needs
// and inherits the rest; only the fox replaces the hoof colour, for example.
struct Quadruped {
  Vec3 body{1.4f, 0.8f, 2.0f};  // x wide, y tall, z long
  float legLength = 0.9f;
  float legThickness = 0.2f;
  float headSize = 0.6f;
  float neckRise = 0.5f;
  Paint coat = rgb(0.6f, 0.4f, 0.25f);
  Paint belly = rgb(0.9f, 0.85f, 0.75f);
  Paint hoof = rgb(0.2f, 0.15f, 0.12f);
  Paint snout = rgb(0.3f, 0.22f, 0.18f);
};

// Returns the head centre so kinds can add ears, antlers or horns.
Vec3 quadruped(MeshBuilder& b, const Quadruped& q) {
  // Using 0.4 of the body's height rather than half sinks the underside below the leg tops, so the
  // legs join without a gap. For the deer the centre is 1.0 + 0.75 * 0.4 = 1.3, which puts the
  // underside at 0.925 while the legs end at 1.0.
  const float bodyY = q.legLength + q.body.y * 0.4f;
  b.smoothSphere(Place::at({0.0f, bodyY, 0.0f}, q.body), q.coat, 8, 12);
  // Narrower and shorter than the body but lowered, the belly reaches 0.53 of the body's height
  // below its centre against the body's own 0.5. It therefore shows only underneath.
  b.smoothSphere(Place::at({0.0f, bodyY - q.body.y * 0.18f, 0.0f}, q.body * Vec3(0.8f, 0.7f, 0.85f)), q.belly, 6, 10);
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f}) {
      const Vec3 foot(sx * q.body.x * 0.3f, 0.0f, sz * q.body.z * 0.32f);
      // The leg covers 0.1 to 1.0 of legLength, leaving the lowest part to the hoof.
      b.cylinder(
          Place::at(foot + Vec3(0.0f, q.legLength * 0.55f, 0.0f), {q.legThickness, q.legLength * 0.9f, q.legThickness}),
          q.coat, 6);
      // The hoof runs from the ground to 0.12 of legLength, so it overlaps the leg's lower end at
      // 0.1, and its extra tenth of width hides the join.
      b.cylinder(Place::at(foot + Vec3(0.0f, q.legLength * 0.06f, 0.0f),
                           {q.legThickness * 1.1f, q.legLength * 0.12f, q.legThickness * 1.1f}),
                 q.hoof, 6);
    }
  const Vec3 neckBase(0.0f, bodyY + q.body.y * 0.2f, q.body.z * 0.4f);
  // Half a head size forward keeps the head in front of the neck. For the deer the neck starts at
  // y 1.45, z 0.64 and the head centre lands at y 2.15, z 0.865.
  const Vec3 head = neckBase + Vec3(0.0f, q.neckRise, q.headSize * 0.5f);
  // Centred between neck base and head, and 0.1 longer than that distance so both ends are buried.
  // The 35 degree tilt is the same for each kind and does not follow neckRise.
  b.cylinder(
      Place::at((neckBase + head) * 0.5f, {q.headSize * 0.5f, glm::length(head - neckBase) + 0.1f, q.headSize * 0.5f},
                {35.0f, 0.0f, 0.0f}),
      q.coat, 6);
  b.smoothSphere(Place::at(head, Vec3(q.headSize)), q.coat, 7, 10);
  b.smoothSphere(
      Place::at(head + Vec3(0.0f, -q.headSize * 0.12f, q.headSize * 0.45f), q.headSize * Vec3(0.55f, 0.45f, 0.5f)),
      q.snout, 5, 8);
  // All offsets are fractions of headSize, so the eyes stay on the head at any scale. Their
  // centres lie about 0.476 head sizes from the head's centre, just within its radius of 0.5, and
  // so they bulge out.
  for (float sx : {-1.0f, 1.0f})
    b.smoothSphere(Place::at(head + Vec3(sx * q.headSize * 0.26f, q.headSize * 0.12f, q.headSize * 0.38f),
                             Vec3(q.headSize * 0.12f)),
                   kDark, 4, 6);
  b.sphere(Place::at({0.0f, bodyY + q.body.y * 0.15f, -q.body.z * 0.52f}, Vec3(q.body.x * 0.2f)), q.belly, 3, 5);
  return head;
}

// Size is the head's size and height the ear's own length. The sign of sx mirrors both the offset
// and the lean, so the tips spread outward while the lower ends move inward, into the head.
void ears(MeshBuilder& b, const Vec3& head, float size, float height, const Paint& p) {
  for (float sx : {-1.0f, 1.0f})
    b.smoothSphere(Place::at(head + Vec3(sx * size * 0.35f, size * 0.5f + height * 0.3f, -size * 0.05f),
                             {size * 0.2f, height, size * 0.1f}, {0.0f, 0.0f, sx * -20.0f}),
                   p, 4, 6);
}

MeshData deer() {
  MeshBuilder b;
  Quadruped q;
  q.body = {0.8f, 0.75f, 1.6f};
  q.legLength = 1.0f;
  q.legThickness = 0.13f;
  q.headSize = 0.45f;
  q.neckRise = 0.7f;
  q.coat = rgb(0.72f, 0.46f, 0.26f);
  q.belly = rgb(0.95f, 0.9f, 0.82f);
  q.snout = rgb(0.9f, 0.84f, 0.76f);
  // The returned centre already includes leg length, body and neck, so ears and antlers placed
  // relative to it follow any change to those values.
  const Vec3 h = quadruped(b, q);
  ears(b, h, q.headSize, 0.3f, q.coat);
  const Paint antler = rgb(0.85f, 0.78f, 0.62f);
  // Each antler is a beam leaning 25 degrees outward and a shorter branch leaning 60 degrees,
  // mirrored by sx.
  for (float sx : {-1.0f, 1.0f}) {
    b.cylinder(Place::at(h + Vec3(sx * 0.14f, 0.45f, 0.0f), {0.06f, 0.55f, 0.06f}, {0.0f, 0.0f, sx * -25.0f}), antler,
               4);
    b.cylinder(Place::at(h + Vec3(sx * 0.3f, 0.65f, 0.05f), {0.05f, 0.35f, 0.05f}, {20.0f, 0.0f, sx * -60.0f}), antler,
               4);
  }
  return b.build();
}

MeshData boar() {
  MeshBuilder b;
  Quadruped q;
  q.body = {0.9f, 0.8f, 1.5f};
  q.legLength = 0.4f;
  q.legThickness = 0.18f;
  q.headSize = 0.6f;
  // Without a rise the head stays level with the neck base. The body centre is 0.4 + 0.8 * 0.4 =
  // 0.72, so the head centre is only 0.88 above the ground.
  q.neckRise = 0.0f;
  q.coat = rgb(0.42f, 0.3f, 0.24f);
  q.belly = rgb(0.52f, 0.4f, 0.32f);
  q.snout = rgb(0.85f, 0.6f, 0.58f);
  const Vec3 h = quadruped(b, q);
  ears(b, h, q.headSize, 0.22f, q.coat);
  for (float sx : {-1.0f, 1.0f})
    b.cone(Place::at(h + Vec3(sx * 0.2f, -0.05f, 0.42f), {0.07f, 0.22f, 0.07f}, {-30.0f, 0.0f, sx * 20.0f}), kWhite, 5);
  return b.build();
}

MeshData moose() {
  MeshBuilder b;
  Quadruped q;
  q.body = {1.1f, 1.1f, 2.1f};
  q.legLength = 1.2f;
  q.legThickness = 0.18f;
  q.headSize = 0.65f;
  q.neckRise = 0.55f;
  q.coat = rgb(0.36f, 0.24f, 0.16f);
  q.belly = rgb(0.45f, 0.32f, 0.22f);
  q.snout = rgb(0.3f, 0.2f, 0.14f);
  const Vec3 h = quadruped(b, q);
  ears(b, h, q.headSize, 0.25f, q.coat);
  const Paint antler = rgb(0.88f, 0.8f, 0.64f);
  // Each antler is a flat slab. The angle's sign is the opposite of the one used for ears, because
  // here it has to lift the outer edge of a wide shape rather than lean a tall one outward.
  for (float sx : {-1.0f, 1.0f})
    b.box(Place::at(h + Vec3(sx * 0.55f, 0.45f, -0.05f), {0.7f, 0.08f, 0.45f}, {0.0f, 0.0f, sx * 25.0f}), antler);
  return b.build();
}

// Every position is written out in model space instead of coming from quadruped, so moving the
// head at y 0.55 means moving the ears, eyes and nose with it.
MeshData rabbit() {
  MeshBuilder b;
  const Paint fur = rgb(0.86f, 0.8f, 0.74f);
  b.smoothSphere(Place::at({0.0f, 0.28f, 0.0f}, {0.42f, 0.45f, 0.55f}), fur, 6, 10);
  b.smoothSphere(Place::at({0.0f, 0.55f, 0.22f}, Vec3(0.32f)), fur, 6, 10);
  for (float sx : {-1.0f, 1.0f}) {
    b.smoothSphere(Place::at({sx * 0.07f, 0.85f, 0.18f}, {0.08f, 0.4f, 0.06f}, {0.0f, 0.0f, sx * -10.0f}), fur, 4, 6);
    b.smoothSphere(Place::at({sx * 0.08f, 0.6f, 0.36f}, Vec3(0.05f)), kDark, 3, 5);
  }
  b.smoothSphere(Place::at({0.0f, 0.3f, -0.3f}, Vec3(0.16f)), kWhite, 4, 6);
  b.smoothSphere(Place::at({0.0f, 0.55f, 0.38f}, Vec3(0.05f)), rgb(0.95f, 0.55f, 0.6f), 3, 5);
  return b.build();
}

MeshData fox() {
  MeshBuilder b;
  Quadruped q;
  q.body = {0.5f, 0.45f, 1.0f};
  q.legLength = 0.38f;
  q.legThickness = 0.09f;
  q.headSize = 0.38f;
  q.neckRise = 0.25f;
  q.coat = rgb(0.93f, 0.5f, 0.16f);
  q.belly = rgb(1.0f, 0.95f, 0.9f);
  q.snout = rgb(1.0f, 0.95f, 0.9f);
  q.hoof = kDark;
  const Vec3 h = quadruped(b, q);
  ears(b, h, q.headSize, 0.22f, q.coat);
  // Placed in model space, not from q. The body centre is at y 0.38 + 0.45 * 0.4 = 0.56 and its
  // rear at z -0.5, so new leg or body sizes do not carry the tail along.
  b.smoothSphere(Place::at({0.0f, 0.7f, -0.7f}, {0.25f, 0.25f, 0.6f}, {-30.0f, 0.0f, 0.0f}), q.coat, 5, 8);
  b.smoothSphere(Place::at({0.0f, 0.87f, -0.95f}, Vec3(0.18f)), kWhite, 4, 6);
  return b.build();
}

MeshData cow() {
  MeshBuilder b;
  Quadruped q;
  q.body = {1.1f, 1.0f, 2.0f};
  q.legLength = 0.8f;
  q.legThickness = 0.2f;
  q.headSize = 0.6f;
  q.neckRise = 0.2f;
  q.coat = rgb(0.97f, 0.96f, 0.94f);
  q.belly = rgb(0.97f, 0.85f, 0.85f);
  q.snout = rgb(0.96f, 0.72f, 0.72f);
  const Vec3 h = quadruped(b, q);
  ears(b, h, q.headSize, 0.18f, rgb(0.15f, 0.13f, 0.12f));
  const Paint spot = rgb(0.15f, 0.13f, 0.12f);
  // The patches are ellipsoids sunk into the body, and only what pokes through the coat is seen.
  // The body's half width is 0.55 and this patch reaches x 0.6. Both patches use model
  // coordinates, so they must be moved by hand if the cow's proportions change.
  b.smoothSphere(Place::at({0.45f, 1.3f, 0.3f}, {0.3f, 0.45f, 0.6f}), spot, 4, 6);
  b.smoothSphere(Place::at({-0.4f, 1.2f, -0.4f}, {0.35f, 0.5f, 0.5f}), spot, 4, 6);
  for (float sx : {-1.0f, 1.0f})
    b.cone(Place::at(h + Vec3(sx * 0.22f, 0.38f, 0.0f), {0.08f, 0.22f, 0.08f}, {0.0f, 0.0f, sx * -30.0f}),
           rgb(0.95f, 0.9f, 0.75f), 5);
  return b.build();
}

MeshData sheep() {
  MeshBuilder b;
  const Paint wool = rgb(0.98f, 0.97f, 0.93f);
  for (int i = 0; i < 6; ++i) {
    // 1.047 radians is a sixth of a turn, which spreads the six puffs over an oval. The doubled
    // angle makes their heights uneven: puffs 0 to 3 sit at about 0.85, 0.94, 0.76 and 0.85.
    const float a = static_cast<float>(i) * 1.047f;
    b.sphere(Place::at({0.3f * std::cos(a), 0.85f + 0.1f * std::sin(a * 2.0f), 0.45f * std::sin(a)}, Vec3(0.6f)), wool,
             4, 6);
  }
  // The smooth core fills the middle of the ring of puffs, which would otherwise show gaps.
  b.smoothSphere(Place::at({0.0f, 0.85f, 0.0f}, {0.9f, 0.75f, 1.2f}), wool, 6, 10);
  for (float sx : {-1.0f, 1.0f})
    for (float sz : {-1.0f, 1.0f})
      b.cylinder(Place::at({sx * 0.25f, 0.25f, sz * 0.35f}, {0.12f, 0.5f, 0.12f}), kDark, 5);
  b.smoothSphere(Place::at({0.0f, 1.0f, 0.7f}, {0.38f, 0.42f, 0.45f}), rgb(0.2f, 0.18f, 0.17f), 6, 8);
  for (float sx : {-1.0f, 1.0f}) b.smoothSphere(Place::at({sx * 0.1f, 1.08f, 0.9f}, Vec3(0.07f)), kWhite, 3, 5);
  return b.build();
}

MeshData penguin() {
  MeshBuilder b;
  const Paint back = rgb(0.12f, 0.14f, 0.2f), orange = rgb(1.0f, 0.62f, 0.12f);
  b.smoothSphere(Place::at({0.0f, 0.5f, 0.0f}, {0.62f, 0.95f, 0.56f}), back, 8, 12);
  // Slimmer than the back but shifted forward, the white front reaches z 0.31 against the back's
  // 0.28, so it appears only on the chest. The white face below works the same way.
  b.smoothSphere(Place::at({0.0f, 0.45f, 0.12f}, {0.48f, 0.75f, 0.38f}), kWhite, 7, 10);
  b.smoothSphere(Place::at({0.0f, 1.05f, 0.02f}, Vec3(0.42f)), back, 7, 10);
  b.smoothSphere(Place::at({0.0f, 1.02f, 0.12f}, {0.3f, 0.28f, 0.25f}), kWhite, 5, 8);
  for (float sx : {-1.0f, 1.0f}) {
    b.smoothSphere(Place::at({sx * 0.08f, 1.1f, 0.2f}, Vec3(0.06f)), kDark, 3, 5);
    b.smoothSphere(Place::at({sx * 0.33f, 0.55f, 0.0f}, {0.1f, 0.5f, 0.25f}, {0.0f, 0.0f, sx * 15.0f}), back, 4, 6);
    b.smoothSphere(Place::at({sx * 0.14f, 0.03f, 0.12f}, {0.18f, 0.06f, 0.26f}), orange, 3, 6);
  }
  // A quarter turn about x swings the cone's tip from up to forward, along +z.
  b.cone(Place::at({0.0f, 1.0f, 0.28f}, {0.1f, 0.18f, 0.1f}, {90.0f, 0.0f, 0.0f}), orange, 6);
  return b.build();
}

MeshData whale() {
  MeshBuilder b;
  const Paint blue = rgb(0.28f, 0.45f, 0.72f), pale = rgb(0.85f, 0.9f, 0.95f);
  b.smoothSphere(Place::at({0.0f, 1.2f, 0.0f}, {3.2f, 2.6f, 7.0f}), blue, 10, 16);
  b.smoothSphere(Place::at({0.0f, 0.75f, 0.6f}, {2.6f, 1.6f, 5.4f}), pale, 8, 12);
  b.smoothSphere(Place::at({0.0f, 1.6f, -4.2f}, {0.9f, 0.9f, 2.4f}, {-15.0f, 0.0f, 0.0f}), blue, 6, 8);
  b.box(Place::at({0.0f, 2.0f, -5.4f}, {3.0f, 0.15f, 1.0f}, {-10.0f, 0.0f, 0.0f}), blue);
  for (float sx : {-1.0f, 1.0f}) {
    // The eye centres lie almost exactly on the body's surface: measured against its half sizes,
    // the squared offsets 0.39 + 0.09 + 0.51 add up to about 1. About half of each eye therefore
    // shows, and resizing the body would bury or detach them.
    b.smoothSphere(Place::at({sx * 1.0f, 1.6f, 2.5f}, Vec3(0.3f)), kDark, 4, 6);
    b.smoothSphere(Place::at({sx * 1.7f, 0.7f, 1.0f}, {1.4f, 0.15f, 0.7f}, {0.0f, 30.0f, sx * 20.0f}), blue, 4, 8);
  }
  return b.build();
}

MeshData turtle() {
  MeshBuilder b;
  const Paint skin = rgb(0.55f, 0.75f, 0.4f);
  // The shell takes the material's base colour and the rim its second colour, so a material can
  // recolour these two parts while skin and eyes stay fixed.
  b.smoothSphere(Place::at({0.0f, 0.3f, 0.0f}, {1.0f, 0.55f, 1.2f}), Paint::base(), 6, 10);
  // The rim is 0.05 wider and longer than the shell, so it stands out all around.
  b.cylinder(Place::at({0.0f, 0.12f, 0.0f}, {1.05f, 0.12f, 1.25f}), Paint::second(), 12);
  b.smoothSphere(Place::at({0.0f, 0.25f, 0.75f}, {0.32f, 0.28f, 0.38f}), skin, 5, 8);
  for (float sx : {-1.0f, 1.0f}) {
    b.smoothSphere(Place::at({sx * 0.08f, 0.32f, 0.9f}, Vec3(0.05f)), kDark, 3, 5);
    for (float sz : {-1.0f, 1.0f})
      b.smoothSphere(Place::at({sx * 0.45f, 0.08f, sz * 0.4f}, {0.26f, 0.14f, 0.22f}), skin, 4, 6);
  }
  return b.build();
}

}  // namespace

// Builds each animal and stores it under its key. Deer to sheep carry the "animal_" prefix while
// the penguin, whale and turtle do not, so a lookup has to use the exact form.
void addAnimals(MeshLibrary& library) {
  library.add("animal_deer", deer());
  library.add("animal_boar", boar());
  library.add("animal_moose", moose());
  library.add("animal_rabbit", rabbit());
  library.add("animal_fox", fox());
  library.add("animal_cow", cow());
  library.add("animal_sheep", sheep());
  library.add("penguin", penguin());
  library.add("whale", whale());
  library.add("turtle", turtle());
}

}  // namespace tb::art::meshes
