// Pieces of the track, 1 m in x and z from the origin towards +z, so a renderer's meshScale
// sizes them to any tile (the tile's own transform keeps scale 1 for what stands on it).
#include <cmath>

#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_library.h"
#include "scenes/art/meshes/art_meshes.h"

namespace tb::art::meshes {
namespace {

// Ground with a little depth, so tiles that drop into place look solid.
MeshData ground() {
  return MeshBuilder().box(Place::at({0.0f, -0.5f, 0.5f}, {1.0f, 1.0f, 1.0f}), Paint::base()).build();
}

MeshData lane() {
  return MeshBuilder().plane(Place::at({0.0f, 0.02f, 0.5f}, {1.0f, 1.0f, 1.0f}), Paint::base()).build();
}

// Low bumps along one side of the track: grass tufts or snow drifts, by material.
MeshData verge() {
  MeshBuilder b;
  for (int i = 0; i < 5; ++i)
    b.sphere(Place::at({0.0f, 0.0f, 0.1f + 0.2f * static_cast<float>(i)}, {0.9f, 0.5f, 0.28f}),
             Paint::base(i % 2 ? 0.9f : 1.0f), 3, 5);
  return b.build();
}

// An arched tunnel over a 6 m lane, 1 m deep along z.
MeshData tunnel() {
  MeshBuilder b;
  const Paint stone = Paint::base(), shade = Paint::base(0.8f);
  for (float sx : {-1.0f, 1.0f}) b.box(Place::at({sx * 3.6f, 1.8f, 0.5f}, {1.2f, 3.6f, 1.0f}), stone);
  const int pieces = 7;
  for (int i = 0; i < pieces; ++i) {
    const float a = 3.14159265f * (static_cast<float>(i) + 0.5f) / static_cast<float>(pieces);
    b.box(Place::at({3.6f * std::cos(a), 3.6f + 2.2f * std::sin(a), 0.5f}, {1.8f, 1.0f, 1.0f},
                    {0.0f, 0.0f, glm::degrees(a) - 90.0f}),
          i % 2 ? shade : stone);
  }
  return b.build();
}

MeshData water() { return MeshBuilder().plane(Place::at({0.0f, 0.0f, 0.5f}, Vec3(1.0f)), Paint::base()).build(); }

}  // namespace

void addTiles(MeshLibrary& library) {
  library.add("tile_ground", ground());
  library.add("tile_lane", lane());
  library.add("tile_verge", verge());
  library.add("tile_tunnel", tunnel());
  library.add("tile_water", water());
}

}  // namespace tb::art::meshes
