#pragma once
// A triangle mesh on the CPU side: what the renderer uploads once per mesh and what renderer
// bounds are computed from. Vertex colour alpha marks tintable vertices (see material.h).
#include <cstdint>
#include <vector>

#include "platform/core/math.h"
#include "platform/physics/bounds.h"

namespace tb {

struct MeshVertex {
  Vec3 position{0.0f};
  Vec3 normal{0.0f, 1.0f, 0.0f};
  Vec4 color{1.0f};
};

struct MeshData {
  std::vector<MeshVertex> vertices;
  std::vector<std::uint32_t> indices;  // triangles, counter-clockwise seen from outside
  Bounds bounds;                       // local space, set by finish()

  std::size_t triangleCount() const { return indices.size() / 3; }
  bool empty() const { return indices.empty(); }
  // Recomputes the local bounds from the vertices.
  void finish();
};

}  // namespace tb
