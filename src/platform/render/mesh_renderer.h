#pragma once
// Draws a mesh of the mesh library with a material at its object's transform. Disabled
// renderers and inactive objects draw nothing; `bounds()` is the world box of what it draws.
#include <string>

#include "platform/core/component.h"
#include "platform/physics/bounds.h"
#include "platform/render/material.h"
#include "platform/render/mesh_data.h"

namespace tb {

class MeshRenderer : public Behaviour<MeshRenderer> {
 public:
  static constexpr std::string_view kTypeName = "MeshRenderer";
  static void reflect(Reflector<MeshRenderer>& r);

  MeshRenderer() = default;
  MeshRenderer(std::string meshName, const Material& mat) : mesh(std::move(meshName)), material(mat) {}

  std::string mesh;  // a name in the world's mesh library
  Material material;
  // Scales the mesh alone, not the object's children: a tile's ground sized to the tile.
  Vec3 meshScale{1.0f};
  // When set, this renderer wears the other one's material: the parts of a bear all follow the
  // skin put on its body renderer.
  Ref<MeshRenderer> materialSource;
  // Puts a soft round shadow on the ground under the renderer's bounds.
  bool castShadow = false;

  const Material& effectiveMaterial() const;
  const MeshData* meshData() const;
  // The object's world matrix with meshScale applied: where the mesh's vertices go.
  Mat4 modelMatrix() const;
  // World-space box around the mesh as placed now; a zero box at the object when the mesh is unknown.
  Bounds bounds() const;
};

}  // namespace tb
