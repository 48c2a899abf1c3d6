// The plain shapes, each fitting a 1 m box centred on the origin (the plane and disc lie flat),
// all tinted by the material so scene data can colour them freely.
#include "platform/render/mesh_builder.h"
#include "platform/render/mesh_library.h"

namespace tb::meshes {

void addPrimitives(MeshLibrary& library) {
  const Paint p = Paint::base();
  const Place unit;
  library.add("cube", MeshBuilder().box(unit, p).build());
  library.add("sphere", MeshBuilder().smoothSphere(unit, p, 10, 16).build());
  library.add("lowpoly_sphere", MeshBuilder().sphere(unit, p, 5, 7).build());
  library.add("capsule", MeshBuilder().capsule(Place::at({}, {0.5f, 1.0f, 0.5f}), p, 12).build());
  library.add("cylinder", MeshBuilder().cylinder(unit, p, 16).build());
  library.add("cone", MeshBuilder().cone(unit, p, 16).build());
  library.add("plane", MeshBuilder().plane(unit, p, 1).build());
  library.add("disc", MeshBuilder().disc(unit, p, 24).build());
  // A square standing up, facing -z (towards a camera behind it): signs and billboards.
  library.add("quad", MeshBuilder().plane(Place::at({}, Vec3(1.0f), {-90.0f, 0.0f, 0.0f}), p).build());
}

}  // namespace tb::meshes
