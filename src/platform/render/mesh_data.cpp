/*
 * Fits a mesh's local box around its vertices, starting from the first so the origin isn't forced
 * in.
 */
#include "platform/render/mesh_data.h"

namespace tb {

void MeshData::finish() {
  if (vertices.empty()) {
    bounds = Bounds();
    return;
  }
  Vec3 lo = vertices.front().position, hi = lo;
  for (const auto& v : vertices) {
    lo = glm::min(lo, v.position);
    hi = glm::max(hi, v.position);
  }
  bounds = Bounds::fromMinMax(lo, hi);
}

}  // namespace tb
