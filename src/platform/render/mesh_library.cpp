#include "platform/render/mesh_library.h"

#include <mutex>
#include <set>

#include "platform/core/log.h"

namespace tb {

const MeshLibrary& MeshLibrary::shared() {
  static const MeshLibrary library = [] {
    MeshLibrary l;
    meshes::addPrimitives(l);
    meshes::addBearParts(l);
    meshes::addNature(l);
    meshes::addAnimals(l);
    meshes::addProps(l);
    meshes::addTiles(l);
    return l;
  }();
  return library;
}

const MeshData* MeshLibrary::find(std::string_view name) const {
  auto it = meshes_.find(name);
  if (it != meshes_.end()) return &it->second;
  static std::mutex mutex;
  static std::set<std::string, std::less<>> reported;
  std::lock_guard lock(mutex);
  if (!name.empty() && reported.emplace(name).second) log("render: no mesh named \"" + std::string(name) + "\"");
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
  mesh.finish();
  meshes_.insert_or_assign(std::move(name), std::move(mesh));
}

}  // namespace tb
