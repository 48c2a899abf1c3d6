/*
 * Stores meshes by name for one world, filled with the plain shapes on construction and looked up
 * by string.
 */
#include "platform/render/mesh_library.h"

#include "platform/core/log.h"
#include "platform/core/world.h"

namespace tb {

MeshLibrary::MeshLibrary() { meshes::addPrimitives(*this); }

const MeshData* MeshLibrary::find(std::string_view name) const {
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return &it->second;
  // The insert succeeds only the first time a name is missing, so a lookup repeated every frame
  // logs once.
  if (!name.empty() && reported_.emplace(name).second)
    logWarning("render: no mesh named \"" + std::string(name) + "\"");
  return nullptr;
}

bool MeshLibrary::contains(std::string_view name) const { return meshes_.find(name) != meshes_.end(); }

std::vector<std::string> MeshLibrary::names() const {
  std::vector<std::string> out;
  out.reserve(meshes_.size());
  for (const auto& [name, mesh] : meshes_) out.push_back(name);
  return out;
}

void MeshLibrary::add(std::string name, MeshData mesh) {
  // Bounds are computed before storing, so callers needn't call finish() themselves.
  mesh.finish();
  meshes_.insert_or_assign(std::move(name), std::move(mesh));
}

MeshLibrary& meshLibrary(World& world) { return world.local<MeshLibrary>(); }

}  // namespace tb
