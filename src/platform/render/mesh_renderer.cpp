/*
 * Resolves a renderer's mesh name, material and placement into what is drawn and the world box
 * around it. The mesh is looked up by name on each call, so changing the name takes effect at
 * once.
 */
#include "platform/render/mesh_renderer.h"

#include "platform/core/game_object.h"
#include "platform/render/mesh_library.h"

namespace tb {

void MeshRenderer::reflect(Reflector<MeshRenderer>& r) {
  r.field("mesh", &MeshRenderer::mesh);
  r.field("castShadow", &MeshRenderer::castShadow);
  r.field("meshScale", &MeshRenderer::meshScale);
  r.property("color", [](const MeshRenderer& m) { return Vec3(m.effectiveMaterial().color); });
}

const Material& MeshRenderer::effectiveMaterial() const {
  // One step only: a chain of sources could loop.
  if (const MeshRenderer* source = materialSource.get(); source && source != this) return source->material;
  return material;
}

const MeshData* MeshRenderer::meshData() const { return meshLibrary(world()).find(mesh); }

// The scale is multiplied on the right, so it acts along the mesh's own axes before the object's
// transform.
Mat4 MeshRenderer::modelMatrix() const { return glm::scale(transform().localToWorld(), meshScale); }

Bounds MeshRenderer::bounds() const {
  const MeshData* data = meshData();
  const Mat4 m = modelMatrix();
  if (!data || data->vertices.empty()) return Bounds(Vec3(m[3]), Vec3(0.0f));
  const Vec3 lo = data->bounds.min(), hi = data->bounds.max();
  Bounds out(Vec3(m * Vec4(lo, 1.0f)), Vec3(0.0f));
  for (int corner = 0; corner < 8; ++corner) {
    // Bits 0, 1 and 2 pick x, y and z: corner 5 is (hi.x, lo.y, hi.z).
    const Vec3 p((corner & 1) ? hi.x : lo.x, (corner & 2) ? hi.y : lo.y, (corner & 4) ? hi.z : lo.z);
    out.encapsulate(Vec3(m * Vec4(p, 1.0f)));
  }
  return out;
}

}  // namespace tb
